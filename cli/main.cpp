// vellumox-cli: the resistance of conductor pictures, headless.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/analysis_session.h"
#include "cli/box_text.h"
#include "cli/map_output.h"
#include "cli/options.h"
#include "cli/picture_input.h"
#include "cli/summary.h"
#include "cli/terminal.h"
#include "display/potential_animation.h"
#include "display/status_text.h"
#include "host/host_window.h"
#include "image/image_surface.h"
#include "image/view_images.h"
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

// The error box's text, its lines joined by `lineBreak`.
std::string OutOfMemoryText(std::uint32_t nodeCount, const char* lineBreak) {
  char text[256];
  FormatOutOfMemoryText(text, sizeof text, nodeCount);
  return BoxText(text, lineBreak);
}

bool LoadInput(const char* picture, ImageSurface& surface, std::string* reason) {
  if (picture != nullptr) return LoadPicture(picture, surface, reason);
  const char* decoderReason = nullptr;
  if (LoadSurfaceFromMemory(surface, g_sampleBitmap, g_sampleBitmapSize, &decoderReason)) return true;
  *reason = decoderReason != nullptr ? decoderReason : "not decoded";
  return false;
}

// Loads and analyses one picture, writes its maps and prints its summary.
// A failure is said on stderr here; what goes to stdout for it is the
// caller's.
PictureOutcome AnalysePicture(const CliOptions& options, const char* picture, HWND window) {
  const char* name = picture != nullptr ? picture : "built-in sample";
  auto fail = [name](int code, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", name, reason.c_str());
    return PictureOutcome{code, reason};
  };
  ImageSurface surface;
  std::string reason;
  if (!LoadInput(picture, surface, &reason)) return fail(EXIT_UNREADABLE, reason);
  const bool shown = CopyIntoBothViews(surface);
  DestroySurface(surface);
  if (!shown) return fail(EXIT_NO_MEMORY, "not enough memory for the picture");

  const AnalysisSession session = RunAnalysis(window, StderrIsTerminal());
  if (session.outcome == ANALYSIS_NO_CONDUCTOR) {
    return fail(EXIT_NO_CONDUCTOR, "no conducting pixel, nothing to analyse");
  }
  if (session.outcome == ANALYSIS_NO_MEMORY) {
    // The error box's two lines, as the window program shows them.
    std::fprintf(stderr, "%s\n", OutOfMemoryText(session.nodeCount, "\n").c_str());
    return {EXIT_NO_MEMORY, OutOfMemoryText(session.nodeCount, " ")};
  }
  std::vector<MapFile> maps;
  if (options.currentMap != nullptr) maps.push_back({&g_leftImage, MapFileName(options.currentMap, picture)});
  if (options.potentialMap != nullptr) {
    g_animTime = options.time;
    AnimatePotentials();
    maps.push_back({&g_rightImage, MapFileName(options.potentialMap, picture)});
  }
  if (!WriteMaps(maps, &reason)) return fail(EXIT_UNREADABLE, reason);
  const AnalysisSummary summary = Summarise(HostWindowText(window), session.seconds);
  if (options.json) {
    PrintSummaryJson(summary, picture);
  } else {
    PrintSummaryText(summary);
  }
  return {};
}

int Run(const CliOptions& options) {
  g_solverEngine = options.solver;
  g_solverThreads = options.threads;
  HWND window = CreateHostWindow();
  g_hStatus = window;
  std::vector<const char*> pictures = options.pictures;
  if (pictures.empty()) pictures.push_back(nullptr);
  const bool headed = pictures.size() > 1 && !options.json;
  int worst = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (headed) std::printf("%s%s:\n", i > 0 ? "\n" : "", pictures[i]);
    const PictureOutcome outcome = AnalysePicture(options, pictures[i], window);
    if (outcome.code != 0 && options.json) PrintErrorJson(pictures[i], outcome.error);
    if (outcome.code != 0 && headed) std::printf("error: %s\n", outcome.error.c_str());
    std::fflush(stdout);
    worst = Graver(worst, outcome.code);
  }
  g_hStatus = nullptr;
  DestroyHostWindow(window);
  return worst;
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
  return Run(options);
}
