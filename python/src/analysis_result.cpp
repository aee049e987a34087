/*
 * Runs a picture analysis for Python and turns its outcome into numpy arrays, text or a Python
 * exception. Analyse does the calculation without the GIL, then takes the GIL back to raise an
 * error or to lay the node table out as three pixel planes. The maps and the probe later work from
 * the analysis kept in that result, so they need one that Analyse has returned. Each map is
 * painted or read as a surface first and then copied into a new array.
 */
#include "python/src/analysis_result.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "analysis/potential_scale.h"
#include "cli/box_text.h"
#include "image/owned_surface.h"

namespace py = pybind11;

namespace {

// Sets Python's error indicator, which error_already_set then picks up and carries through the C++
// frames to pybind11. The caller must hold the GIL.
[[noreturn]] void Raise(PyObject* type, const std::string& text) {
  PyErr_SetString(type, text.c_str());
  throw py::error_already_set();
}

template <typename T>
py::array_t<T> NotANumberPlane(const PictureAnalysis& a) {
  // Height comes first, so the rows lie one after another and a flat index y * width + x reaches
  // pixel (x, y). Pixels that FillPlanes skips keep the NaN written here.
  py::array_t<T> plane({static_cast<py::ssize_t>(a.height), static_cast<py::ssize_t>(a.width)});
  std::fill_n(plane.mutable_data(), plane.size(), std::numeric_limits<T>::quiet_NaN());
  return plane;
}

// One copy serves every read: none may change it for the next.
template <typename T>
py::array_t<T> ReadOnly(py::array_t<T> plane) {
  plane.attr("setflags")(py::arg("write") = false);
  return plane;
}

// Shown voltages: the stored potential minus the blue terminal's. Exact in
// either precision for every potential the evaluation keeps, so the stored
// bits come back by adding 1.
void FillPlanes(AnalysisResult& r) {
  const PictureAnalysis& a = r.analysis;
  py::array_t<float> potential = NotANumberPlane<float>(a);
  py::array_t<float> current = NotANumberPlane<float>(a);
  py::array_t<double> unrounded = NotANumberPlane<double>(a);
  float* u = potential.mutable_data();
  float* i = current.mutable_data();
  double* exact = unrounded.mutable_data();
  // Widened before multiplying: 46341 x 46341 is 2147488281, already past the largest 32-bit int.
  const std::int64_t pixels = static_cast<std::int64_t>(a.width) * a.height;
  for (std::int64_t p = 0; p < pixels; ++p) {
    const std::int32_t code = a.grid->cells[p];
    // The terminal markers are tested before the code is used as an index into the node table.
    // Terminals have no entry in the current plane, which stays NaN there.
    if (code == CELL_RED_TERMINAL) {
      u[p] = static_cast<float>(POTENTIAL_RED - POTENTIAL_BLUE);
      exact[p] = POTENTIAL_RED - POTENTIAL_BLUE;
    } else if (code == CELL_BLUE_TERMINAL) {
      u[p] = 0.0f;
      exact[p] = 0.0;
    } else if (code >= 0) {
      const NodeRecord& node = a.nodes[code];
      // A separate conductor has no voltage to show, so both potential planes stay NaN, but its
      // current is still written below.
      if (!IsSeparateConductor(node.potential)) {
        u[p] = node.potential - static_cast<float>(POTENTIAL_BLUE);
        exact[p] = a.unrounded[code] - POTENTIAL_BLUE;
      }
      i[p] = node.current;
    }
  }
  r.potential = ReadOnly(potential);
  r.current = ReadOnly(current);
  r.unroundedPotential = ReadOnly(unrounded);
}

py::array_t<std::uint8_t> RgbOf(const ImageSurface& surface) {
  py::array_t<std::uint8_t> rgb({static_cast<py::ssize_t>(surface.height), static_cast<py::ssize_t>(surface.width),
                                 py::ssize_t{3}});
  auto out = rgb.mutable_unchecked<3>();
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) {
      const std::uint32_t colour = ReadPixel(surface, x, y);  // 0x00BBGGRR
      // Each cast keeps the low 8 bits: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
      out(y, x, 0) = static_cast<std::uint8_t>(colour);
      out(y, x, 1) = static_cast<std::uint8_t>(colour >> 8);
      out(y, x, 2) = static_cast<std::uint8_t>(colour >> 16);
    }
  }
  return rgb;
}

}  // namespace

std::unique_ptr<AnalysisResult> Analyse(const ImageSurface& picture, SolverEngine engine, int threads,
                                        std::optional<double> sheetResistance) {
  // Owned from the start, so that when Raise throws below, the destructor releases whatever the
  // analysis holds.
  auto result = std::make_unique<AnalysisResult>();
  AnalysisRequest request;
  request.engine = engine;
  request.threads = threads;
  {
    // The block ends before the status is looked at, because raising and creating arrays both need
    // the GIL.
    py::gil_scoped_release unlocked;
    result->analysis = AnalysePicture(picture, request);
  }
  switch (result->analysis.status) {
    case ANALYSIS_DONE:
      break;
    case ANALYSIS_NO_CONDUCTOR:
      Raise(PyExc_ValueError, "no conducting pixel, nothing to analyse");
    case ANALYSIS_NO_MEMORY:
      Raise(PyExc_MemoryError, BoxText(result->analysis.statusText.c_str(), " "));
    case ANALYSIS_ABANDONED:  // nothing here abandons
      Raise(PyExc_RuntimeError, "the analysis was abandoned");
  }
  result->sheetResistance = sheetResistance;
  // Only a finished analysis gets here: the planes are read from its grid and nodes.
  FillPlanes(*result);
  return result;
}

py::array_t<std::uint8_t> CurrentMap(const AnalysisResult& result) { return RgbOf(result.analysis.currentMap); }

py::array_t<std::uint8_t> PotentialMap(const AnalysisResult& result, double time) {
  OwnedSurface map;
  bool painted;
  {
    py::gil_scoped_release unlocked;
    painted = PaintPotentialMap(result.analysis, time, map.surface);
  }
  // Checked after the block, with the GIL held again for Raise.
  if (!painted) Raise(PyExc_MemoryError, "not enough memory for the map");
  return RgbOf(map.surface);
}

std::string Probe(const AnalysisResult& result, int x, int y) {
  // Valid positions run from 0 to one less than the size: in a picture 12 wide, x = 11 is answered
  // and x = 12 raises IndexError.
  if (x < 0 || x >= result.analysis.width || y < 0 || y >= result.analysis.height) {
    throw py::index_error("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                          std::to_string(result.analysis.width) + " x " + std::to_string(result.analysis.height) +
                          " picture");
  }
  return ProbeText(result.analysis, x, y);
}
