// vellumox-cli: the resistance of conductor pictures, headless.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/analysis_session.h"
#include "cli/box_text.h"
#include "cli/interrupts.h"
#include "cli/map_output.h"
#include "cli/options.h"
#include "cli/picture_input.h"
#include "cli/summary.h"
#include "cli/terminal.h"
#include "headless/picture_analysis.h"
#include "image/image_surface.h"
#include "res/sample_bitmap.h"

namespace {

constexpr int EXIT_UNREADABLE = 1;
constexpr int EXIT_NO_CONDUCTOR = 2;
constexpr int EXIT_NO_MEMORY = 3;
constexpr int EXIT_USAGE = 64;

// The exit code of several pictures is the gravest of theirs: a machine
// short of memory before a file that could not be used, before a picture
// with nothing to analyse.
int Graver(int a, int b) {
  auto rank = [](int code) {
    switch (code) {
      case EXIT_NO_MEMORY: return 3;
      case EXIT_UNREADABLE: return 2;
      case EXIT_NO_CONDUCTOR: return 1;
      default: return 0;
    }
  };
  return rank(b) > rank(a) ? b : a;
}

struct PictureOutcome {
  int code = 0;
  std::string error;  // why, in one line, when code is not 0
};

bool LoadInput(const char* picture, ImageSurface& surface, std::string* reason) {
  if (picture != nullptr) return LoadPicture(picture, surface, reason);
  const char* decoderReason = nullptr;
  if (LoadSurfaceFromMemory(surface, g_sampleBitmap, g_sampleBitmapSize, &decoderReason)) return true;
  *reason = decoderReason != nullptr ? decoderReason : "not decoded";
  return false;
}

// The maps the options ask for, written whole or not at all; false with
// `reason` naming the map and why.
bool WriteRequestedMaps(const CliOptions& options, const char* picture, const PictureAnalysis& analysis,
                        std::string* reason) {
  std::vector<MapFile> maps;
  if (options.currentMap != nullptr) {
    maps.push_back({&analysis.currentMap, MapFileName(options.currentMap, picture)});
  }
  ImageSurface potentialMap;
  if (options.potentialMap != nullptr) {
    const std::string path = MapFileName(options.potentialMap, picture);
    if (!PaintPotentialMap(analysis, options.time, potentialMap)) {
      *reason = path + ": not enough memory for the map";
      return false;
    }
    maps.push_back({&potentialMap, path});
  }
  const bool written = WriteMaps(maps, reason);
  DestroySurface(potentialMap);
  return written;
}

// Loads and analyses one picture, writes its maps and prints its summary.
// A failure is said on stderr here; what goes to stdout for it is the
// caller's.
PictureOutcome AnalyseOnePicture(const CliOptions& options, const char* picture) {
  const char* name = picture != nullptr ? picture : "built-in sample";
  auto fail = [name](int code, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", name, reason.c_str());
    return PictureOutcome{code, reason};
  };
  ImageSurface surface;
  std::string reason;
  if (!LoadInput(picture, surface, &reason)) return fail(EXIT_UNREADABLE, reason);
  PictureAnalysis analysis = RunAnalysis(surface, options.solver, options.threads, StderrIsTerminal());
  DestroySurface(surface);
  PictureOutcome outcome;
  switch (analysis.status) {
    case ANALYSIS_NO_CONDUCTOR:
      outcome = fail(EXIT_NO_CONDUCTOR, "no conducting pixel, nothing to analyse");
      break;
    case ANALYSIS_NO_MEMORY:
      // The error box's two lines, as the window program shows them.
      std::fprintf(stderr, "%s\n", BoxText(analysis.statusText.c_str(), "\n").c_str());
      outcome = {EXIT_NO_MEMORY, BoxText(analysis.statusText.c_str(), " ")};
      break;
    case ANALYSIS_ABANDONED:
      outcome = fail(InterruptExitCode(), "interrupted");
      break;
    case ANALYSIS_DONE:
      if (!WriteRequestedMaps(options, picture, analysis, &reason)) {
        outcome = fail(EXIT_UNREADABLE, reason);
      } else if (options.json) {
        PrintSummaryJson(analysis, picture, options.sheetResistance);
      } else {
        PrintSummaryText(analysis, options.sheetResistance);
      }
      break;
  }
  ReleasePictureAnalysis(analysis);
  return outcome;
}

int Run(const CliOptions& options) {
  std::vector<const char*> pictures = options.pictures;
  if (pictures.empty()) pictures.push_back(nullptr);
  const bool headed = pictures.size() > 1 && !options.json;
  int worst = 0;
  for (std::size_t i = 0; i < pictures.size() && InterruptExitCode() == 0; ++i) {
    if (headed) std::printf("%s%s:\n", i > 0 ? "\n" : "", pictures[i]);
    const PictureOutcome outcome = AnalyseOnePicture(options, pictures[i]);
    if (outcome.code != 0 && options.json) PrintErrorJson(pictures[i], outcome.error);
    if (outcome.code != 0 && headed) std::printf("error: %s\n", outcome.error.c_str());
    std::fflush(stdout);
    worst = Graver(worst, outcome.code);
  }
  return InterruptExitCode() != 0 ? InterruptExitCode() : worst;
}

}  // namespace

int main(int argc, char** argv) {
  CliOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "vellumox-cli: %s (--help shows the usage)\n", error.c_str());
    return EXIT_USAGE;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  InstallInterruptHandlers();
  return Run(options);
}
