// How closely the pixel model follows the continuous sheet: a bend, a step
// in width and a square with corner contacts, drawn w pixels across for
// growing w, analysed through AnalysePicture and set against the closed
// forms of bench/closed_forms.h. Prints Markdown tables; --data FILE also
// writes the relative errors for the plot.
//   vellumox_pixel_model [--data FILE] [WIDTH...]   (default 4 8 ... 512)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/closed_forms.h"
#include "bench/model_pictures.h"
#include "headless/picture_analysis.h"

namespace {

struct Measurement {
  int w = 0;
  int nodes = 0;
  double value = 0.0;   // what the pixel model gives, in squares
  double closed = 0.0;  // what the continuous sheet gives
  double rounding = 0.0;  // relative uncertainty from potentials stored as floats
  double RelativeError() const { return (value - closed) / closed; }
};

struct Study {
  const char* title;
  const char* quantity;
  std::vector<Measurement> rows;
};

// Exits on failure: a study with a missing row would misstate where the
// error falls below a bound.
PictureAnalysis Analyse(ImageSurface& picture, const char* what, int w) {
  if (picture.bits == nullptr) {
    std::fprintf(stderr, "%s, w = %d: no memory for the picture\n", what, w);
    std::exit(1);
  }
  AnalysisRequest request;
  request.engine = ENGINE_AUTO;  // the exact engine up to 10 000 squares, the sparse one beyond
  request.threads = 1;           // the results are the same bits on any count; the machine is shared
  PictureAnalysis analysis = AnalysePicture(picture, request);
  DestroySurface(picture);
  if (analysis.status != ANALYSIS_DONE) {
    std::fprintf(stderr, "%s, w = %d: analysis failed (%s)\n", what, w, analysis.statusText.c_str());
    std::exit(1);
  }
  return analysis;
}

// The resistance between the terminals less the squares of the straight
// parts: what the corner or the step adds.
Measurement Excess(double (*draw)(ImageSurface&, int), const char* what, int w, double closed) {
  ImageSurface picture;
  const double straight = draw(picture, w);
  PictureAnalysis analysis = Analyse(picture, what, w);
  Measurement m{w, analysis.nodeCount, 1.0 / analysis.unroundedConductance - straight, closed};
  ReleasePictureAnalysis(analysis);
  return m;
}

float PotentialAt(const PictureAnalysis& analysis, int x, int y) {
  const std::int32_t node = analysis.grid->cells[y * analysis.grid->width + x];
  if (node < 0) {
    std::fprintf(stderr, "pixel (%d, %d) is not a conducting square\n", x, y);
    std::exit(1);
  }
  return analysis.nodes[node].potential;
}

// The voltage between the bottom corners per unit of the current that the
// top corners carry; one volt between the terminals drives the conductance.
Measurement Transresistance(int w) {
  ImageSurface picture;
  DrawCornerContacts(picture, w);
  PictureAnalysis analysis = Analyse(picture, "corner contacts", w);
  const double voltage = static_cast<double>(PotentialAt(analysis, 0, w - 1)) - PotentialAt(analysis, w - 1, w - 1);
  // Each potential between 1 and 2 is within half a float step, 2^-24, of its value.
  const double rounding = 2.0 * std::ldexp(1.0, -24) / voltage;
  Measurement m{w, analysis.nodeCount, voltage / analysis.unroundedConductance, VanDerPauwSquare(), rounding};
  ReleasePictureAnalysis(analysis);
  return m;
}

// The smallest width from which every larger one measured stays within the
// bound; 0 when the widest does not.
int WidthWithin(const Study& study, double bound) {
  int from = 0;
  for (const Measurement& m : study.rows) {
    if (std::fabs(m.RelativeError()) >= bound) {
      from = 0;
    } else if (from == 0) {
      from = m.w;
    }
  }
  return from;
}

std::string Within(const Study& study, double bound) {
  const int from = WidthWithin(study, bound);
  if (from == 0) return "not reached up to w = " + std::to_string(study.rows.back().w);
  return "from w = " + std::to_string(from);
}

void PrintStudy(const Study& study) {
  std::printf("### %s\n\n", study.title);
  std::printf("| w | squares | pixel model | closed form | relative error |\n");
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (const Measurement& m : study.rows) {
    std::printf("| %d | %d | %.7f | %.7f | %+.2e |\n", m.w, m.nodes, m.value, m.closed, m.RelativeError());
  }
  std::printf("\n%s: within 1 %% %s, within 0.1 %% %s.\n", study.quantity, Within(study, 1e-2).c_str(),
              Within(study, 1e-3).c_str());
  const Measurement& widest = study.rows.back();
  if (widest.rounding > 0.0) {
    std::printf("The voltage comes from the node table's float potentials: at w = %d they round it by %.1e relative at most.\n",
                widest.w, widest.rounding);
  }
  std::printf("\n");
}

bool WriteData(const char* path, const std::vector<Study>& studies) {
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return false;
  std::fprintf(f, "# w");
  for (const Study& s : studies) std::fprintf(f, " \"%s\"", s.quantity);
  std::fprintf(f, "\n");
  for (std::size_t i = 0; i < studies[0].rows.size(); ++i) {
    std::fprintf(f, "%d", studies[0].rows[i].w);
    for (const Study& s : studies) std::fprintf(f, " %.6e", std::fabs(s.rows[i].RelativeError()));
    std::fprintf(f, "\n");
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dataPath = nullptr;
  std::vector<int> widths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      dataPath = argv[++i];
    } else if (std::atoi(argv[i]) >= 2) {
      widths.push_back(std::atoi(argv[i]));
    } else {
      std::fprintf(stderr, "usage: vellumox_pixel_model [--data FILE] [WIDTH >= 2 ...]\n");
      return 64;
    }
  }
  if (widths.empty()) widths = {4, 8, 16, 32, 64, 128, 256, 512};

  Study bend{"90-degree bend: the corner square, in squares", "bend", {}};
  Study step{"Step from w to 2w on one side: the extra resistance, in squares", "step", {}};
  Study square{"Square w x w, one-pixel contacts at the corners: transresistance, in squares", "van der Pauw", {}};
  for (int w : widths) {
    bend.rows.push_back(Excess(DrawBend, "bend", w, BendCornerSquares()));
    step.rows.push_back(Excess(DrawStep, "step", w, OneSidedStepSquares(0.5)));
    square.rows.push_back(Transresistance(w));
    std::fprintf(stderr, "w = %d done\n", w);
  }
  const std::vector<Study> studies = {bend, step, square};
  for (const Study& s : studies) PrintStudy(s);
  if (dataPath != nullptr && !WriteData(dataPath, studies)) {
    std::fprintf(stderr, "could not write %s\n", dataPath);
    return 1;
  }
  return 0;
}
