// One finished analysis as Python sees it: the counts and conductances,
// the node table laid out on the picture's pixels, the maps and the probe.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>

#include "analysis/engine_choice.h"
#include "headless/picture_analysis.h"
#include "image/image_surface.h"

struct AnalysisResult {
  PictureAnalysis analysis;  // done: owns the grid, the nodes and the current map
  std::optional<double> sheetResistance;
  pybind11::array_t<float> potential;  // (H, W), read-only
  pybind11::array_t<float> current;    // (H, W), read-only
  pybind11::array_t<double> unroundedPotential;  // (H, W), read-only

  AnalysisResult() = default;
  AnalysisResult(const AnalysisResult&) = delete;
  AnalysisResult& operator=(const AnalysisResult&) = delete;
  ~AnalysisResult() { ReleasePictureAnalysis(analysis); }
};

// Analyses `picture` with the GIL released. Nothing conducting raises
// ValueError, a system that does not fit MemoryError, both with the CLI's
// words.
std::unique_ptr<AnalysisResult> Analyse(const ImageSurface& picture, SolverEngine engine, int threads,
                                        std::optional<double> sheetResistance);
// (H, W, 3) RGB copies of the maps, pixel for pixel the CLI's PNG files.
pybind11::array_t<std::uint8_t> CurrentMap(const AnalysisResult& result);
pybind11::array_t<std::uint8_t> PotentialMap(const AnalysisResult& result, double time);
// The status line's text with the mouse over picture pixel (x, y).
std::string Probe(const AnalysisResult& result, int x, int y);
