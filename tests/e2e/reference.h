// The analysis the program runs, repeated inside the driver by the same
// portable code, so the window can be compared with what it must show.
#pragma once
#include <cstdint>
#include <string>

#include "tests/e2e/raster.h"

// Loads the picture into both view images and analyses it. Afterwards
// g_grid and g_nodes hold the result and g_leftImage the current-density
// map. An empty path means the embedded sample; the last result is kept
// and reused for the same path while the file holds the same bytes.
bool AnalyseReference(const std::string& path, std::string* error);

// Whether the platform decoder, the one the program uses, reads the file.
bool ReferenceDecodes(const std::string& path);

Raster ReferenceLeftImage();
// The current-density map reduced to vw x vh, as a reduced view shows it.
Raster ReferenceReducedLeftImage(int viewWidth, int viewHeight);
// The first frame k, firstFrame <= k <= lastFrame, of the potential
// animation (time t = 0.01 added k times, as the program counts it) that
// equals `right`, or -1; `fewestDiffering` receives the closest frame's
// count of differing pixels.
int MatchAnimationFrame(const Raster& right, int firstFrame, int lastFrame, int* fewestDiffering);
// The first pixel of the reference grid with this cell code; a node is
// asked for by its index.
bool FindReferenceCell(std::int32_t code, int* x, int* y);
// What the status line says for a mouse move to (x, y) of the client area.
std::string ReferenceProbeText(int x, int y);
