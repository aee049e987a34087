// The runs behind the tables of breakdown_report.h, each in a child
// process of its own, as the solvers' runs are.
#pragma once
#include <cstdint>

#include "bench/breakdown_report.h"
#include "bench/pictures.h"
#include "bench/solvers.h"

// The sparse engine's steps timed one by one on one thread, `runs` times:
// the run of the median total is kept. Its bits must be sparse-1t's.
PhaseRow MeasurePhases(const BenchPicture& picture, const SolveOutcome& sparse1t, std::int32_t runs);
// The fill of our order and CHOLMOD's on the picture.
FillRow MeasureFill(const BenchPicture& picture);
// UpdateTrailing on a front of order 2000 after a panel of 32, `runs` times.
KernelRate MeasureKernelPeak(std::int32_t runs);
