/*
 * Runs the program's own loading, analysis and drawing code inside the driver, giving the tests
 * pictures and texts to compare with those of the separate process. AnalyseReference has to
 * succeed first: it loads a picture, copies it into both views, solves it and paints the result.
 * Apart from ReferenceDecodes, the public functions after it read the globals of that analysis.
 * Those globals serve one picture at a time, so a new analysis replaces the last.
 */
#include "tests/e2e/reference.h"

#include <cstdio>

#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "display/current_density.h"
#include "display/potential_animation.h"
#include "display/status_text.h"
#include "display/view_reduction.h"
#include "host/host_window.h"
#include "image/image_surface.h"
#include "image/view_images.h"
#include "res/sample_bitmap.h"

namespace {

Raster FromSurface(const ImageSurface& surface) {
  Raster raster = MakeRaster(surface.width, surface.height, 0);
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      raster.pixels[static_cast<std::size_t>(y) * surface.width + x] = ReadPixel(surface, x, y);
    }
  }
  return raster;
}

// The solver posts its result here; the same hidden control is the status
// line whose text the probe writes.
HWND ReferenceWindow() {
  // Created on the first call and reused by every later analysis.
  static HWND window = CreateHostWindow();
  return window;
}

// The path and the file's bytes: a file written anew under the same name
// is analysed anew.
std::string FileVersion(const std::string& path) {
  // The newline keeps the version of the sample, whose path is empty, different from the empty
  // string that means nothing analysed, so the sample is not taken for already done.
  std::string version = path + '\n';
  if (path.empty()) return version;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
      version.append(buffer, got);
    }
    std::fclose(file);
  }
  return version;
}

}  // namespace

bool AnalyseReference(const std::string& path, std::string* error) {
  static std::string analysed;  // nothing yet
  const std::string version = FileVersion(path);
  if (version == analysed) return true;
  // Cleared before any global changes, so after a failure part way the next call analyses again,
  // even for the picture that was ready before.
  analysed.clear();
  ImageSurface picture;
  const char* reason = "";
  const bool loaded = path.empty()
                          ? LoadSurfaceFromMemory(picture, g_sampleBitmap, g_sampleBitmapSize, &reason)
                          : LoadSurfaceFromFile(picture, path.c_str(), &reason);
  if (!loaded) {
    *error = "reference cannot load " + (path.empty() ? std::string("the sample") : path) + ": " +
             reason;
    return false;
  }
  const bool copied = CopyIntoBothViews(picture);
  // Released before the result of the copy is tested, so the failing path frees it too.
  DestroySurface(picture);
  if (!copied) {
    *error = "reference: no memory for the views";
    return false;
  }

  const HWND window = ReferenceWindow();
  g_hStatus = window;
  PrepareAnalysis();
  if (g_grid == nullptr) {
    *error = "reference: the picture has no conductor";
    return false;
  }
  // The solver works on its own thread and answers with a message to the window. The && and ||
  // below pass the message's parameters to AcceptSolverResult only once WM_SOLVER_DONE has arrived
  // within 120 s.
  LaunchSolverThread(window);
  MSG message{};
  if (!WaitPostedMessage(window, &message, 120000) || message.message != WM_SOLVER_DONE ||
      !AcceptSolverResult(message.wParam, message.lParam)) {
    *error = "reference analysis gave no result";
    return false;
  }
  // Painting needs the accepted result, and the version is recorded only after both, when the
  // analysis is complete.
  PaintCurrentDensity();
  analysed = version;
  return true;
}

// Loads into a surface of its own and leaves the record of the last analysis alone. The surface is
// destroyed whether or not loading worked.
bool ReferenceDecodes(const std::string& path) {
  ImageSurface picture;
  const bool loaded = LoadSurfaceFromFile(picture, path.c_str(), nullptr);
  DestroySurface(picture);
  return loaded;
}

Raster ReferenceLeftImage() { return FromSurface(g_leftImage); }

Raster ReferenceReducedLeftImage(int viewWidth, int viewHeight) {
  ImageSurface reduced;
  // Without memory for the surface the result is a 0 x 0 raster, which a comparison sees as a size
  // mismatch.
  if (!CreateSurface(reduced, viewWidth, viewHeight)) return Raster{};
  ReduceSurface(g_leftImage, reduced);
  Raster raster = FromSurface(reduced);
  DestroySurface(reduced);
  return raster;
}

// Returns the first frame in the range that equals `right` in every pixel, or -1. After -1,
// *fewestDiffering tells how close the nearest frame came; it is the full pixel count when the
// sizes differ.
int MatchAnimationFrame(const Raster& right, int firstFrame, int lastFrame, int* fewestDiffering) {
  *fewestDiffering = right.width * right.height;
  if (right.width != g_rightImage.width || right.height != g_rightImage.height) return -1;
  g_animTime = 0.0;
  // Added step by step, not multiplied, so the rounding is that of a clock advanced once a frame:
  // ten steps give slightly less than 0.1.
  for (int frame = 0; frame < firstFrame; ++frame) g_animTime += 0.01;
  for (int frame = firstFrame; frame <= lastFrame; ++frame) {
    // Drawn before the time advances, so frame 0 is the picture at time 0.
    AnimatePotentials();
    g_animTime += 0.01;
    int differing = 0;
    for (int y = 0; y < right.height; ++y) {
      for (int x = 0; x < right.width; ++x) {
        differing += PixelAt(right, x, y) != ReadPixel(g_rightImage, x, y);
      }
    }
    if (differing == 0) return frame;
    if (differing < *fewestDiffering) *fewestDiffering = differing;
  }
  return -1;
}

bool FindReferenceCell(std::int32_t code, int* x, int* y) {
  if (g_grid == nullptr) return false;
  // Cells are stored row by row, so with a width of 10 index 25 is x = 5, y = 2. The first match
  // in that order wins; without one, *x and *y keep their values.
  for (int i = 0; i < g_grid->width * g_grid->height; ++i) {
    if (g_grid->cells[i] == code) {
      *x = i % g_grid->width;
      *y = i / g_grid->width;
      return true;
    }
  }
  return false;
}

std::string ReferenceProbeText(int x, int y) {
  // The text goes to the hidden control that AnalyseReference put into g_hStatus and is read back
  // from there.
  UpdateProbeText(x, y);
  return HostWindowText(g_hStatus);
}
