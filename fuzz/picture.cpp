// Picture file bytes through everything a loaded picture goes through: the
// header check, the decoder, the views, the grid, the engine the analysis
// picks (and the other one), the evaluation, both maps and every status
// text.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/grid_analysis.h"
#include "analysis/potential_scale.h"
#include "analysis/solver_heap.h"
#include "analysis/thread/shared_state.h"
#include "display/current_density.h"
#include "display/potential_animation.h"
#include "display/status_text.h"
#include "fuzz/require.h"
#include "host/host_window.h"
#include "image/image_surface.h"
#include "image/picture_header.h"
#include "image/view_images.h"

namespace {

// Larger pictures are refused before decoding: the exact engine's cost
// grows with the width squared, and an execution has to stay quick.
constexpr long long kMaxWidth = 64;
constexpr long long kMaxPixels = 4096;

bool WithinCap(long long width, long long height) {
  return width <= kMaxWidth && height <= kMaxPixels && width * height <= kMaxPixels;
}

// The header check reads a file: the input is written to an anonymous
// in-memory file, reached through its /proc path.
struct PictureFile {
  int fd = memfd_create("picture", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
};

const char* WritePictureFile(const std::uint8_t* data, std::size_t size) {
  static PictureFile file;
  Require(file.fd >= 0, "memfd_create");
  Require(ftruncate(file.fd, 0) == 0 && pwrite(file.fd, data, size, 0) == static_cast<ssize_t>(size),
          "writing the picture file");
  return file.path.c_str();
}

// The characters before the first number: what kind of text it is.
std::string Kind(const std::string& text) {
  const std::size_t end = text.find_first_of("-0123456789");
  return text.substr(0, end);
}

struct StatusLine {
  HWND window = CreateHostWindow();
  std::vector<std::string> widest;

  ~StatusLine() {
    g_hStatus = nullptr;
    DestroyHostWindow(window);
  }
  // The text just shown fits the widest text of its kind.
  void Check() const {
    const std::string text = HostWindowText(window);
    std::size_t limit = 0;
    for (const std::string& w : widest) {
      if (Kind(w) == Kind(text) && w.size() > limit) limit = w.size();
    }
    if (limit == 0 || text.size() > limit) std::fprintf(stderr, "status text \"%s\"\n", text.c_str());
    Require(limit > 0, "a status text of no known kind");
    Require(text.size() <= limit, "a status text wider than the widest of its kind");
  }
};

StatusLine* g_line = nullptr;

// What the window's timer does while the engine runs, on every value.
void ShowProgress(void*, float value) {
  Require(value >= 0.0f && value <= 1.0f, "progress outside 0..1");
  StoreProgress(value);
  UpdateProgressText();
  g_line->Check();
}

void CheckSolved(const GridAnalysis& analysis, std::int32_t nodeCount) {
  Require(analysis.outcome == OUTCOME_SOLVED, "a small picture not solved");
  Require(std::isfinite(analysis.conductance) && analysis.conductance >= 0.0f,
          "conductance not finite or negative");
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    const float p = analysis.nodes[k].potential;
    Require(p == POTENTIAL_SEPARATE || (p >= POTENTIAL_WINDOW_LOW && p <= POTENTIAL_WINDOW_HIGH),
            "a potential neither separate nor inside the window");
  }
}

void PaintAndProbe(StatusLine& line) {
  PaintCurrentDensity();
  for (std::int32_t k = 0; k < g_nodeCount; ++k) {
    Require(std::isfinite(g_nodes[k].current) && g_nodes[k].current >= 0.0f, "current not finite or negative");
  }
  for (const double t : {0.0, 0.7, 12345.678, 1e9}) {
    g_animTime = t;
    AnimatePotentials();
  }
  const int width = g_grid->width, height = g_grid->height;
  // Every pixel of the left view, a row of the right one, outside both,
  // and the resistance text.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      UpdateProbeText(x, y);
      line.Check();
    }
  }
  for (int x = width; x < 2 * width; ++x) {
    UpdateProbeText(x, height - 1);
    line.Check();
  }
  for (const int x : {-1, 2 * width}) {
    UpdateProbeText(x, 0);
    line.Check();
  }
  UpdateProbeText(0, height);
  line.Check();
  UpdateProbeText(-1, -1);
  line.Check();
}

void Analyse(StatusLine& line) {
  g_grid = BuildConductorGrid();
  if (g_grid == nullptr) return;  // nothing conducts
  const std::int32_t n = g_grid->nodeCount;
  line.widest = WidestStatusTexts(g_grid->width, g_grid->height, n);
  const SolverControl control{nullptr, &g_solverPhase, ShowProgress, nullptr};
  // The picture is small enough for the exact engine; the sparse engine,
  // which larger pictures take, must meet the same bounds on it.
  const GridAnalysis sparse = AnalyseGrid(g_grid, ENGINE_SPARSE, 2, SolverControl{});
  CheckSolved(sparse, n);
  ReleaseSolverBlock(sparse.nodes);
  const GridAnalysis analysis = AnalyseGrid(g_grid, ENGINE_AUTO, 1, control);
  CheckSolved(analysis, n);
  g_nodes = analysis.nodes;
  g_nodeCount = n;
  g_conductance = analysis.conductance;
  g_solverPhase.store(3, std::memory_order_relaxed);
  UpdateProgressText();
  line.Check();
  PaintAndProbe(line);
}

void Release(ImageSurface& picture) {
  ReleaseSolverBlock(g_nodes);
  g_nodes = nullptr;
  g_nodeCount = 0;
  std::free(g_grid);
  g_grid = nullptr;
  g_conductance = -1.0f;
  g_solverPhase.store(0, std::memory_order_relaxed);
  DestroySurface(g_leftImage);
  DestroySurface(g_rightImage);
  DestroySurface(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* path = WritePictureFile(data, size);
  long long headerWidth = -1, headerHeight = -1;
  const bool headerRead = ReadPictureSize(path, &headerWidth, &headerHeight);
  if (!PictureFileFitsGrid(path, &headerWidth, &headerHeight)) return 0;
  if (headerRead && !WithinCap(headerWidth, headerHeight)) return 0;

  ImageSurface picture;
  const char* reason = nullptr;
  if (!LoadSurfaceFromMemory(picture, data, size, &reason)) {
    Require(reason != nullptr && *reason != '\0', "a picture refused without a reason");
    Require(picture.bits == nullptr && picture.width == 0, "a refused picture left a surface");
    return 0;
  }
  // The header check stands in for the decoder before anything is
  // allocated: what the decoder reads, the header check must have measured.
  Require(headerRead, "a picture decoded whose header was not read");
  Require(picture.width == headerWidth && picture.height == headerHeight,
          "the decoded size differs from the header's");

  StatusLine line;
  g_line = &line;
  g_hStatus = line.window;
  Require(CopyIntoBothViews(picture), "views of a small picture not created");
  Analyse(line);
  Release(picture);
  g_line = nullptr;
  return 0;
}
