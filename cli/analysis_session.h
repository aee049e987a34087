// One analysis of a decoded picture through the headless entry point, on a
// thread of its own, while the calling thread shows its progress on stderr
// and stays free to notice an interrupt.
#pragma once
#include <atomic>

#include "analysis/engine_choice.h"
#include "headless/picture_analysis.h"
#include "image/image_surface.h"

// Set by the interrupt handler: the running analysis stops at its next step.
extern std::atomic<bool> g_interrupted;

// With `showProgress` the phase texts go to stderr while the analysis lasts
// longer than a second.
PictureAnalysis RunAnalysis(const ImageSurface& picture, SolverEngine engine, int threads, bool showProgress);
