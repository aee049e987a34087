// vellumox-cli: the resistance of a conductor picture, headless.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "cli/analysis_session.h"
#include "cli/host.h"
#include "cli/map_output.h"
#include "cli/options.h"
#include "cli/picture_input.h"
#include "cli/summary.h"
#include "display/potential_animation.h"
#include "display/status_text.h"
#include "image/image_surface.h"
#include "res/sample_bitmap.h"

namespace {

constexpr int EXIT_UNREADABLE = 1;
constexpr int EXIT_NO_CONDUCTOR = 2;
constexpr int EXIT_NO_MEMORY = 3;
constexpr int EXIT_USAGE = 64;

// As the window program does on a load: both view images become 24-bit
// copies of the picture.
bool ShowInBothViews(const ImageSurface& picture) {
  for (ImageSurface* view : {&g_leftImage, &g_rightImage}) {
    DestroySurface(*view);
    if (!CreateSurface(*view, picture.width, picture.height)) return false;
    CopySurface(picture, *view);
  }
  return true;
}

// The error box's text, as lines on the console.
void PrintOutOfMemory(std::uint32_t nodeCount) {
  char text[256];
  FormatOutOfMemoryText(text, sizeof text, nodeCount);
  std::string lines = text;
  for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at)) {
    lines.erase(at, 1);
  }
  std::fprintf(stderr, "%s\n", lines.c_str());
}

bool WriteMap(const ImageSurface& view, const char* path) {
  if (WritePng(view, path)) return true;
  std::fprintf(stderr, "%s: the map could not be written\n", path);
  return false;
}

int Run(const CliOptions& options) {
  g_solverEngine = options.solver;
  g_solverThreads = options.threads;
  const char* name = options.picture != nullptr ? options.picture : "built-in sample";
  ImageSurface picture;
  std::string reason;
  if (options.picture != nullptr) {
    if (!LoadPicture(options.picture, picture, &reason)) {
      std::fprintf(stderr, "%s: %s\n", name, reason.c_str());
      return EXIT_UNREADABLE;
    }
  } else {
    const char* decoderReason = nullptr;
    if (!LoadSurfaceFromMemory(picture, g_sampleBitmap, g_sampleBitmapSize, &decoderReason)) {
      std::fprintf(stderr, "%s: %s\n", name, decoderReason != nullptr ? decoderReason : "not decoded");
      return EXIT_UNREADABLE;
    }
  }
  const bool shown = ShowInBothViews(picture);
  DestroySurface(picture);
  if (!shown) {
    std::fprintf(stderr, "%s: not enough memory for the picture\n", name);
    return EXIT_NO_MEMORY;
  }

  HWND window = CreateHostWindow();
  g_hStatus = window;
  const AnalysisSession session = RunAnalysis(window, StderrIsTerminal());
  int code = 0;
  if (session.outcome == ANALYSIS_NO_CONDUCTOR) {
    std::fprintf(stderr, "%s: no conducting pixel, nothing to analyse\n", name);
    code = EXIT_NO_CONDUCTOR;
  } else if (session.outcome == ANALYSIS_NO_MEMORY) {
    PrintOutOfMemory(session.nodeCount);
    code = EXIT_NO_MEMORY;
  } else if (options.currentMap != nullptr && !WriteMap(g_leftImage, options.currentMap)) {
    code = EXIT_UNREADABLE;
  } else {
    if (options.potentialMap != nullptr) {
      g_animTime = options.time;
      AnimatePotentials();
      if (!WriteMap(g_rightImage, options.potentialMap)) code = EXIT_UNREADABLE;
    }
    if (code == 0) {
      const AnalysisSummary summary = Summarise(HostWindowText(window), session.seconds);
      if (options.json) {
        PrintSummaryJson(summary, options.picture);
      } else {
        PrintSummaryText(summary);
      }
    }
  }
  g_hStatus = nullptr;
  DestroyHostWindow(window);
  return code;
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
