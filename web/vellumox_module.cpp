// The page's WebAssembly module, one picture at a time, called from a Web
// Worker. The analysis, the probe and the saved maps go through the
// headless entry point as in the CLI; the views are fitted and animated by
// the window's own display code, which reads the window's globals, so the
// results are lent to those for as long as the picture is shown.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/sparse_engine.h"
#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "display/ohms_text.h"
#include "display/potential_animation.h"
#include "display/shown_views.h"
#include "display/status_text.h"
#include "display/view_layout.h"
#include "headless/picture_analysis.h"
#include "host/host_window.h"
#include "image/image_surface.h"
#include "image/picture_header.h"
#include "image/png_encoding.h"
#include "image/view_images.h"
#include "res/sample_bitmap.h"

// Posts a status text to the page while the analysis holds the worker.
EM_JS(void, PostProgressText, (const char* text), { postMessage({type: 'progress', text: UTF8ToString(text)}); });

namespace {

std::string g_text;                   // the last text handed to JavaScript
std::vector<unsigned char> g_bytes;   // the last pixels or file handed to JavaScript
double g_lastProgressMs = -1e9;
PictureAnalysis g_analysis;           // the shown picture's results, once done
std::int32_t g_openedNodeCount = 0;   // the analysis's grid replaces the open step's

const char* Hand(std::string text) {
  g_text = std::move(text);
  return g_text.c_str();
}

// The window's timer writes the progress text every 50 ms; so does this.
void ReportProgress(void*, signed char phase, float value) {
  g_solverPhase.store(phase, std::memory_order_relaxed);
  StoreProgress(value);
  const double now = emscripten_get_now();
  if (now - g_lastProgressMs < 50.0) return;
  g_lastProgressMs = now;
  UpdateProgressText();
  PostProgressText(HostWindowText(g_hStatus).c_str());
}

const ImageSurface& ShownView(int which) {
  const bool reduced = IsReduced(g_shownViews.layout);
  if (which == 0) return reduced ? g_shownViews.left : g_leftImage;
  return reduced ? g_shownViews.right : g_rightImage;
}

// Refusals in the CLI's words, from the bytes alone.
bool Decode(const unsigned char* bytes, std::size_t size, ImageSurface& picture, std::string* reason) {
  if (size == 0) {
    *reason = "empty file";
    return false;
  }
  long long width = 0, height = 0;
  if (ReadPictureSizeFromBytes(bytes, size < PICTURE_HEADER_BYTES ? size : PICTURE_HEADER_BYTES, &width, &height) &&
      !PictureFitsGrid(width, height)) {
    char text[256];
    FormatPictureTooLargeText(text, sizeof text, width, height);
    *reason = text;
    return false;
  }
  const char* decoderReason = nullptr;
  if (!LoadSurfaceFromMemory(picture, bytes, size, &decoderReason)) {
    *reason = decoderReason != nullptr ? decoderReason : "not a picture the decoder reads";
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

// Room for a file of `size` bytes, for JavaScript to fill.
EMSCRIPTEN_KEEPALIVE unsigned char* vx_buffer(int size) {
  g_bytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
  return g_bytes.data();
}

// Decodes the file in vx_buffer (the built-in sample when `sample`) into
// both views and builds its grid. On a refusal returns false and leaves
// everything as it was; vx_text() says why.
EMSCRIPTEN_KEEPALIVE bool vx_open(bool sample) {
  if (g_hStatus == nullptr) g_hStatus = CreateHostWindow();
  ImageSurface picture;
  std::string reason;
  const bool decoded = sample ? LoadSurfaceFromMemory(picture, g_sampleBitmap, g_sampleBitmapSize, nullptr)
                              : Decode(g_bytes.data(), g_bytes.size(), picture, &reason);
  g_bytes = {};
  if (!decoded) {
    Hand(reason);
    return false;
  }
  const bool copied = CopyIntoBothViews(picture);
  DestroySurface(picture);
  if (!copied) {
    Hand("out of memory");
    return false;
  }
  PrepareAnalysis();
  g_openedNodeCount = g_grid != nullptr ? g_grid->nodeCount : 0;
  return true;
}

EMSCRIPTEN_KEEPALIVE int vx_picture_width() { return g_leftImage.width; }
EMSCRIPTEN_KEEPALIVE int vx_picture_height() { return g_leftImage.height; }
EMSCRIPTEN_KEEPALIVE int vx_node_count() { return g_openedNodeCount; }

// The status line's widest texts for this picture, one a line, to be
// measured in the page's font.
EMSCRIPTEN_KEEPALIVE const char* vx_widest_texts() {
  std::string lines;
  for (const std::string& text : WidestStatusTexts(g_leftImage.width, g_leftImage.height, vx_node_count())) {
    lines += text + "\n";
  }
  return Hand(lines);
}

// Fits the views as the window does; the page gives its room.
EMSCRIPTEN_KEEPALIVE void vx_fit(int textWidth, int maxWidth, int maxHeight) {
  ShowPictures(FitViews(g_leftImage.width, g_leftImage.height, textWidth, maxWidth, maxHeight));
}

EMSCRIPTEN_KEEPALIVE int vx_view_width() { return g_shownViews.layout.viewWidth; }
EMSCRIPTEN_KEEPALIVE int vx_view_height() { return g_shownViews.layout.viewHeight; }
EMSCRIPTEN_KEEPALIVE int vx_client_width() { return g_shownViews.layout.clientWidth; }
EMSCRIPTEN_KEEPALIVE bool vx_reduced() { return IsReduced(g_shownViews.layout); }

// The shown view (0 left, 1 right) as top-down RGBA for a canvas, at the
// size vx_rgba_width() x vx_rgba_height(): the picture's own where the
// layout shows it whole, the reduced copy's otherwise.
static std::int32_t g_rgbaWidth = 0, g_rgbaHeight = 0;
EMSCRIPTEN_KEEPALIVE int vx_rgba_width() { return g_rgbaWidth; }
EMSCRIPTEN_KEEPALIVE int vx_rgba_height() { return g_rgbaHeight; }
EMSCRIPTEN_KEEPALIVE unsigned char* vx_view_rgba(int which) {
  const ImageSurface& view = ShownView(which);
  g_rgbaWidth = view.width;
  g_rgbaHeight = view.height;
  g_bytes.resize(static_cast<std::size_t>(view.width) * view.height * 4);
  unsigned char* p = g_bytes.data();
  for (std::int32_t y = 0; y < view.height; ++y) {
    for (std::int32_t x = 0; x < view.width; ++x) {
      const std::uint32_t colour = ReadPixel(view, x, y);
      *p++ = static_cast<unsigned char>(colour);
      *p++ = static_cast<unsigned char>(colour >> 8);
      *p++ = static_cast<unsigned char>(colour >> 16);
      *p++ = 255;
    }
  }
  return g_bytes.data();
}

// The error box's text for this picture's system.
EMSCRIPTEN_KEEPALIVE const char* vx_no_memory_text() {
  char text[256];
  FormatOutOfMemoryText(text, sizeof text, static_cast<std::uint32_t>(vx_node_count()));
  return Hand(text);
}

// The analysis, on this thread: 0 solved (maps painted, first frame
// drawn, resistance text set), 1 nothing conducts, 2 out of memory
// (vx_text() holds the error box's text).
EMSCRIPTEN_KEEPALIVE int vx_analyse(int engine) {
  if (g_grid == nullptr) return 1;
  // The grid of the open step only counted the squares; the analysis
  // builds its own.
  std::free(g_grid);
  g_grid = nullptr;
  g_lastProgressMs = -1e9;
  AnalysisRequest request;
  request.engine = static_cast<SolverEngine>(engine);
  request.threads = 1;
  request.progress = ReportProgress;
  g_analysis = AnalysePicture(g_leftImage, request);
  if (g_analysis.status != ANALYSIS_DONE) {
    g_solverPhase.store(0, std::memory_order_relaxed);
    vx_no_memory_text();
    return g_analysis.status == ANALYSIS_NO_CONDUCTOR ? 1 : 2;
  }
  g_grid = g_analysis.grid;
  g_nodes = g_analysis.nodes;
  g_nodeCount = g_analysis.nodeCount;
  g_conductance = g_analysis.conductance;
  g_solverPhase.store(3, std::memory_order_relaxed);
  CopySurface(g_analysis.currentMap, g_leftImage);
  g_animTime = 0.0;
  ShowResults();
  SetWindowTextA(g_hStatus, g_analysis.statusText.c_str());
  AdvanceAnimation();
  return 0;
}

// The progress text the window's timer would show now.
EMSCRIPTEN_KEEPALIVE const char* vx_progress_text() {
  UpdateProgressText();
  return Hand(HostWindowText(g_hStatus));
}

// One tick: the frame for the animation time, then the clock 0.01 on.
// Returns the time of the frame painted.
EMSCRIPTEN_KEEPALIVE double vx_tick() {
  const double time = g_animTime;
  AdvanceAnimation();
  return time;
}

// The status text for the mouse at (x, y) over the views as shown;
// outside them, the resistance.
EMSCRIPTEN_KEEPALIVE const char* vx_probe(int x, int y) {
  std::int32_t px = -1, py = -1;
  ProbePoint(g_shownViews.layout, x, y, &px, &py);
  return Hand(ProbeText(g_analysis, px, py));
}

// From the grid to the evaluated potentials, as the CLI reports it.
EMSCRIPTEN_KEEPALIVE double vx_seconds() { return g_analysis.seconds; }

// The conductance every digit of which is true, for the ohms.
EMSCRIPTEN_KEEPALIVE double vx_conductance() { return g_analysis.unroundedConductance; }

EMSCRIPTEN_KEEPALIVE const char* vx_ohms_text(double ohmsPerSquare) {
  return Hand(OhmsText(ohmsPerSquare / g_analysis.unroundedConductance));
}

// A full-resolution map as a PNG file, as the CLI writes it: 0 the current
// density, 1 the potentials at `time`. Its length is vx_bytes_size().
EMSCRIPTEN_KEEPALIVE unsigned char* vx_map_png(int which, double time) {
  g_bytes = {};
  if (which == 0) {
    g_bytes = EncodePng(g_analysis.currentMap);
  } else {
    ImageSurface map;
    if (PaintPotentialMap(g_analysis, time, map)) g_bytes = EncodePng(map);
    DestroySurface(map);
  }
  return g_bytes.data();
}

EMSCRIPTEN_KEEPALIVE int vx_bytes_size() { return static_cast<int>(g_bytes.size()); }

EMSCRIPTEN_KEEPALIVE const char* vx_text() { return g_text.c_str(); }

// FNV-1a over the bits of the sparse engine's unrounded potentials of the
// picture's grid, one thread: the fingerprint the native tests commit. 0
// when it does not solve.
EMSCRIPTEN_KEEPALIVE const char* vx_sparse_fingerprint() {
  const ConductorGrid* grid = g_grid;
  if (grid == nullptr) return Hand("0");
  const std::int32_t n = grid->nodeCount;
  NodeRecord* table = BuildNodeTable(grid);
  // As the tests do: what the engine leaves unwritten (separate
  // conductors) stays NaN and is part of the fingerprint.
  std::vector<double> unrounded(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
  const EngineOutcome outcome = table != nullptr ? SolveSparse(grid, table, n, 1, SolverControl{}, unrounded.data())
                                                 : OUTCOME_NO_MEMORY;
  ReleaseSolverBlock(table);
  if (outcome != OUTCOME_SOLVED) return Hand("0");
  std::uint64_t hash = 14695981039346656037u;
  for (const double value : unrounded) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value, "a double is 64 bits");
    __builtin_memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (bits >> (8 * byte)) & 0xFF;
      hash *= 1099511628211u;
    }
  }
  return Hand(std::to_string(hash));
}

}  // extern "C"
