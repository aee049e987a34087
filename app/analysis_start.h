// Starting the analysis of the picture in g_leftImage.
#pragma once
#include "platform/win.h"

// Resets the shared state, builds the grid, fits `window` to the picture and
// starts the solver thread, which posts its result to `window`.
void StartAnalysis(HWND window);
