// vellumox._vellumox: the picture in (a file or an array), the analysis
// result out. Arguments are checked here, where the buffer is seen; the
// package's analyse() chooses between the two entry points.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "analysis/conductor_grid.h"
#include "cli/box_text.h"
#include "cli/picture_input.h"
#include "display/status_text.h"
#include "python/src/analysis_result.h"
#include "python/src/array_picture.h"
#include "image/owned_surface.h"

namespace py = pybind11;

namespace {

// The match is exact, capitals included; any other name becomes a ValueError that quotes it.
SolverEngine EngineNamed(const std::string& name) {
  if (name == "auto") return ENGINE_AUTO;
  if (name == "exact") return ENGINE_EXACT;
  if (name == "sparse") return ENGINE_SPARSE;
  throw py::value_error("solver must be 'auto', 'exact' or 'sparse', not '" + name + "'");
}

// As the CLI's --threads: 1 to 64, or 0 for one per processor.
int CheckedThreads(int threads) {
  // 0 passes unchanged and is left for the analysis to interpret; -1 and 65 both raise ValueError.
  if (threads < 0 || threads > 64) {
    throw py::value_error("threads must be a whole number from 1 to 64, or None, not " + std::to_string(threads));
  }
  return threads;
}

// Loads the file into a surface and hands it to Analyse. The solver name and thread count are
// checked first, so a wrong argument is reported without reading the file.
std::unique_ptr<AnalysisResult> AnalyseFile(const std::string& path, const std::string& solver, int threads,
                                            std::optional<double> sheetResistance) {
  const SolverEngine engine = EngineNamed(solver);
  threads = CheckedThreads(threads);
  OwnedSurface picture;
  std::string reason;
  bool loaded;
  {
    // Decoding touches C++ objects only, so other Python threads may run meanwhile. The surface,
    // the reason and the flag are declared outside the block because they are needed after it.
    py::gil_scoped_release unlocked;
    loaded = LoadPicture(path.c_str(), picture.surface, &reason);
  }
  // A file that cannot be loaded raises ValueError with the loader's own reason.
  if (!loaded) throw py::value_error(reason);
  return Analyse(picture.surface, engine, threads, sheetResistance);
}

// Takes the array in its general form, so that a wrong dtype or shape gets a message of its own
// instead of a failed overload match or a silent conversion. The checks build on one another:
// dtype, number of dimensions, channels, emptiness, then size. Only after them is the picture
// copied and analysed.
std::unique_ptr<AnalysisResult> AnalyseArray(const py::array& pixels, const std::string& solver, int threads,
                                             std::optional<double> sheetResistance) {
  const SolverEngine engine = EngineNamed(solver);
  threads = CheckedThreads(threads);
  // This tests the dtype without converting, so a float array is refused rather than cut down to
  // bytes. Strided views pass.
  if (!py::isinstance<py::array_t<std::uint8_t>>(pixels)) {
    throw py::type_error("picture must be an array of dtype uint8, not " + std::string(py::str(pixels.dtype())));
  }
  // The number of dimensions must be tested first: shape(2) of an array with fewer than three
  // would itself throw an index error.
  if (pixels.ndim() != 3 || (pixels.shape(2) != 3 && pixels.shape(2) != 4)) {
    throw py::value_error("picture must have the shape (H, W, 3) or (H, W, 4), not " +
                          std::string(py::str(pixels.attr("shape"))));
  }
  if (pixels.shape(0) == 0 || pixels.shape(1) == 0) throw py::value_error("picture has no pixels");
  // Array shapes are (height, width), while the grid check and the message take the width first,
  // hence 1 before 0. The check stands before SurfaceFromArray, which narrows both sides to 32
  // bits and allocates the surface.
  if (!PictureFitsGrid(pixels.shape(1), pixels.shape(0))) {
    char text[256];
    FormatPictureTooLargeText(text, sizeof text, pixels.shape(1), pixels.shape(0));
    throw py::value_error(BoxText(text, " "));
  }
  // Borrowing adds a reference without any conversion, which is valid only because the dtype was
  // checked above. The reference is taken and dropped with the GIL held, and it keeps the buffer
  // alive while the copy runs without it.
  const auto rgb = py::reinterpret_borrow<py::array_t<std::uint8_t>>(pixels);
  OwnedSurface picture;
  bool copied;
  {
    py::gil_scoped_release unlocked;
    copied = SurfaceFromArray(rgb, picture.surface);
  }
  // pybind11 turns bad_alloc into Python's MemoryError.
  if (!copied) throw std::bad_alloc();
  // From here on the analysis reads the copy, so later changes to the caller's array do not reach
  // it. Analyse releases the GIL again by itself.
  return Analyse(picture.surface, engine, threads, sheetResistance);
}

// Resistance is the inverse of conductance, so dividing by the conductance scales it: 100 ohms per
// square on a strip of 11 / 5 squares gives 220. No sheet resistance becomes None in Python. With
// a positive one and a conductance of 0 the result is inf.
std::optional<double> Ohms(const AnalysisResult& r) {
  if (!r.sheetResistance) return std::nullopt;
  return *r.sheetResistance / r.analysis.unroundedConductance;
}

}  // namespace

// Runs when the module is imported. The class is registered before the functions that return it,
// so that their generated signatures can show its Python name.
PYBIND11_MODULE(_vellumox, m) {
  m.doc() = "The compiled analysis behind the vellumox package.";

  // No constructor is bound, so Python code gets an Analysis only from the two functions below.
  // They return a unique_ptr, the holder pybind11 uses by default here: the Python object takes
  // over the result, and its destructor releases the analysis when the object goes.
  py::class_<AnalysisResult>(m, "Analysis", R"(The resistance of one picture and its potentials and currents.

Made by vellumox.analyse(). Arrays are indexed [y, x], row 0 on top, and are
read-only: copy one to change it.)")
      .def_property_readonly(
          "resistance", [](const AnalysisResult& r) { return 1.0 / r.analysis.unroundedConductance; },
          "Resistance between the terminals in sheet squares (inf when no current flows).")
      .def_property_readonly(
          "conductance", [](const AnalysisResult& r) { return r.analysis.unroundedConductance; },
          "Current leaving the red terminal at U=1, from the unrounded potentials.")
      .def_property_readonly("ohms", Ohms, "sheet_resistance * resistance; None without a sheet resistance.")
      .def_property_readonly("width", [](const AnalysisResult& r) { return r.analysis.width; },
                             "Picture width in pixels.")
      .def_property_readonly("height", [](const AnalysisResult& r) { return r.analysis.height; },
                             "Picture height in pixels.")
      .def_property_readonly("nodes", [](const AnalysisResult& r) { return r.analysis.nodeCount; },
                             "Number of conducting squares.")
      .def_property_readonly("red", [](const AnalysisResult& r) { return r.analysis.red; },
                             "Number of red terminal pixels (U=1).")
      .def_property_readonly("blue", [](const AnalysisResult& r) { return r.analysis.blue; },
                             "Number of blue terminal pixels (U=0).")
      .def_property_readonly("separate", [](const AnalysisResult& r) { return r.analysis.separate; },
                             "Number of conducting squares on conductors that touch no terminal.")
      .def_property_readonly("solver", [](const AnalysisResult& r) { return std::string(EngineName(r.analysis.engine)); },
                             "The engine that solved it: 'exact' or 'sparse'.")
      .def_property_readonly("status", [](const AnalysisResult& r) { return r.analysis.statusText; },
                             "The status line's text, e.g. 'Resistance: 3.12'.")
      .def_property_readonly("seconds", [](const AnalysisResult& r) { return r.analysis.seconds; },
                             "Time of the analysis itself, from the grid to the potentials.")
      .def_property_readonly(
          "potential", [](const AnalysisResult& r) { return r.potential; },
          "(H, W) float32 voltages: red terminal 1, blue 0, NaN on insulators and separate conductors.")
      .def_property_readonly(
          "unrounded_potential", [](const AnalysisResult& r) { return r.unroundedPotential; },
          "(H, W) float64 voltages as the engine computed them, before their rounding to\n"
          "float32: every digit true; NaN where `potential` is NaN.")
      .def_property_readonly("current", [](const AnalysisResult& r) { return r.current; },
                             "(H, W) float32 current into each conducting square, NaN elsewhere.")
      .def("current_map", CurrentMap,
           "The current-density map as an (H, W, 3) uint8 RGB array, pixel for pixel\n"
           "vellumox-cli --current-map.")
      .def("potential_map", PotentialMap, py::arg("time") = 0.0,
           "The potential map at animation time `time` as an (H, W, 3) uint8 RGB array,\n"
           "pixel for pixel vellumox-cli --potential-map --time.")
      .def("probe", Probe, py::arg("x"), py::arg("y"),
           "The status line's text with the mouse over pixel (x, y): the voltage and\n"
           "current there, a terminal, or the resistance over an insulator.")
      .def("__repr__", [](const AnalysisResult& r) {
        // The status text goes in as it stands, after the size and node count, so a 12 x 5 picture
        // begins with "<vellumox.Analysis 12x5, ".
        return "<vellumox.Analysis " + std::to_string(r.analysis.width) + "x" + std::to_string(r.analysis.height) +
               ", " + std::to_string(r.analysis.nodeCount) + " nodes, " + r.analysis.statusText + ">";
      });

  // No argument has a default, so the caller must pass all four. The path may be str, which
  // arrives as UTF-8, or bytes, which arrive unchanged. A sheet_resistance of None becomes an
  // empty optional through pybind11/stl.h.
  m.def("analyse_file", AnalyseFile, py::arg("path"), py::arg("solver"), py::arg("threads"),
        py::arg("sheet_resistance"), "Analyses the PNG, GIF or BMP file at `path` (bytes of the file system).");
  m.def("analyse_array", AnalyseArray, py::arg("pixels"), py::arg("solver"), py::arg("threads"),
        py::arg("sheet_resistance"), "Analyses an (H, W, 3) or (H, W, 4) uint8 array.");
}
