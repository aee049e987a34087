#include "display/status_text.h"

#include <cmath>
#include <cstdio>

#include "analysis/potential_scale.h"
#include "analysis/thread/shared_state.h"
#include "display/current_density.h"

HWND g_hStatus = nullptr;

unsigned DecimalsFor(double value) {
  const double a = std::fabs(value);
  if (a >= 100.0) return 0;
  if (a >= 10.0) return 1;
  if (a >= 1.0) return 2;
  if (a >= 0.1) return 3;
  if (a >= 0.01) return 4;
  if (a >= 0.001) return 5;
  return 6;
}

void FormatProgressText(char* text, std::size_t size, signed char phase, float progress) {
  const double percent = progress * 100.0f;
  if (phase == 0) {
    std::snprintf(text, size, "Create Matrix");
  } else if (phase == 1) {
    std::snprintf(text, size, "Gaussian elimination, Progress %.1f%% of rows", percent);
  } else if (phase == 2) {
    std::snprintf(text, size, "backward substitution, Progress %.1f%% of rows", percent);
  } else {
    std::snprintf(text, size, "Done");
  }
}

void UpdateProgressText() {
  char text[128];
  const signed char phase = g_solverPhase.load(std::memory_order_relaxed);
  const float progress = g_progress.load(std::memory_order_relaxed);
  FormatProgressText(text, sizeof text, phase, progress);
  SetWindowTextA(g_hStatus, text);
}

std::vector<std::string> WidestStatusTexts(std::int32_t width, std::int32_t height,
                                           std::int32_t nodeCount) {
  // Six decimals are the most DecimalsFor gives, below 0.001; no current or
  // conductance reaches as many digits before the point. A resistance
  // stays below the count of squares in series plus one.
  const double smallest = 0.000999;
  const int x = width > 0 ? width - 1 : 0, y = height > 0 ? height - 1 : 0;
  const char* const probes[] = {"U=%.3f I=%.6f at (%i,%i)", "Red Terminal U=1 I=%.6f at (%i,%i)",
                                "Blue Terminal U=0 I=%.6f at (%i,%i)"};
  std::vector<std::string> texts = {"Create Matrix", "Done", "Resistance: infinite",
                                    "Resistance: unknown"};
  char text[256];
  std::snprintf(text, sizeof text, "Gaussian elimination, Progress %.1f%% of rows", 100.0);
  texts.push_back(text);
  std::snprintf(text, sizeof text, "backward substitution, Progress %.1f%% of rows", 100.0);
  texts.push_back(text);
  std::snprintf(text, sizeof text, "Resistance: %.6f", smallest);
  texts.push_back(text);
  std::snprintf(text, sizeof text, "Resistance: %.0f", static_cast<double>(nodeCount) + 1.0);
  texts.push_back(text);
  // The lowest voltage a valid potential shows has the most characters.
  std::snprintf(text, sizeof text, probes[0], POTENTIAL_WINDOW_LOW - POTENTIAL_BLUE, smallest, x, y);
  texts.push_back(text);
  for (int k = 1; k < 3; ++k) {
    std::snprintf(text, sizeof text, probes[k], smallest, x, y);
    texts.push_back(text);
  }
  std::snprintf(text, sizeof text, "Separate Conductor at (%i,%i)", x, y);
  texts.push_back(text);
  return texts;
}

// Zero conductance means no current at all: the resistance reads as a word
// rather than whatever the run-time makes of an infinity. A conductance that
// is not a number has no resistance to show either.
void FormatResistanceText(char* text, std::size_t size, float conductance) {
  const float r = 1.0f / conductance;
  if (std::isinf(r)) {
    std::snprintf(text, size, "Resistance: infinite");
  } else if (std::isnan(r)) {
    std::snprintf(text, size, "Resistance: unknown");
  } else {
    std::snprintf(text, size, "Resistance: %.*f", DecimalsFor(r), static_cast<double>(r));
  }
}

// The text for picture pixel (x, y); false for an insulator pixel.
static bool FormatPixelText(char* text, std::size_t size, const ConductorGrid& grid,
                            const NodeRecord* nodes, float conductance, int x, int y) {
  const std::int32_t code = grid.cells[static_cast<std::int64_t>(y) * grid.width + x];
  if (code >= 0) {
    const NodeRecord& node = nodes[code];
    if (!IsSeparateConductor(node.potential)) {
      const float current = NodeInflowCurrent(node, nodes);
      std::snprintf(text, size, "U=%.3f I=%.*f at (%i,%i)",
                    static_cast<double>(node.potential) - POTENTIAL_BLUE, DecimalsFor(current),
                    static_cast<double>(current), x, y);
    } else {
      std::snprintf(text, size, "Separate Conductor at (%i,%i)", x, y);
    }
  } else if (code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL) {
    // The terminals carry the whole current, which at U = 1 is the conductance.
    // glibc writes a NaN with its sign bit set as "-nan", MinGW-w64 as "nan";
    // without the sign both write "nan".
    double total = conductance;
    if (std::isnan(total)) total = std::fabs(total);
    std::snprintf(text, size,
                  code == CELL_RED_TERMINAL ? "Red Terminal U=1 I=%.*f at (%i,%i)"
                                            : "Blue Terminal U=0 I=%.*f at (%i,%i)",
                  DecimalsFor(total), total, x, y);
  } else {
    return false;
  }
  return true;
}

bool FormatProbeText(char* text, std::size_t size, const ConductorGrid& grid, const NodeRecord* nodes,
                     float conductance, int x, int y) {
  if (x < 0 || x >= 2 * static_cast<std::int64_t>(grid.width) || y < 0 || y >= grid.height) return false;
  // Both halves show the same picture: the text names the picture's pixel.
  const int column = x >= grid.width ? x - grid.width : x;
  return FormatPixelText(text, size, grid, nodes, conductance, column, y);
}

void UpdateProbeText(int x, int y) {
  if (g_nodes == nullptr) return;
  char text[256];
  if (g_grid == nullptr || !FormatProbeText(text, sizeof text, *g_grid, g_nodes, g_conductance, x, y)) {
    FormatResistanceText(text, sizeof text, g_conductance);
  }
  SetWindowTextA(g_hStatus, text);
}

int FormatOutOfMemoryText(char* buffer, std::size_t size, std::uint32_t n) {
  const double gigabytes = ((static_cast<double>(n) * 0x1p-30) * static_cast<double>(n)) * 8.0;
  return std::snprintf(buffer, size,
                       "Not enough memory for %ux%u matrix. (%.2fGB)\r\n"
                       "Please reduce conductor surface..",
                       n, n, gigabytes);
}

void ShowOutOfMemory(HWND owner, std::uint32_t n) {
  char text[256];
  FormatOutOfMemoryText(text, sizeof text, n);
  MessageBoxA(owner, text, "ERROR", MB_ICONERROR | MB_OK);
}

int FormatPictureTooLargeText(char* buffer, std::size_t size, std::int64_t width, std::int64_t height) {
  return std::snprintf(buffer, size,
                       "Picture too large: %lldx%lld pixels.\r\n"
                       "Please use a picture of at most 2147483647 pixels..",
                       static_cast<long long>(width), static_cast<long long>(height));
}

void ShowPictureTooLarge(HWND owner, std::int64_t width, std::int64_t height) {
  char text[256];
  FormatPictureTooLargeText(text, sizeof text, width, height);
  MessageBoxA(owner, text, "ERROR", MB_ICONERROR | MB_OK);
}
