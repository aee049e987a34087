// Every text of the status line, and the one error box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "platform/win.h"

extern HWND g_hStatus;

unsigned DecimalsFor(double value);
// The texts themselves, bounded by `size`, for a caller with or without the
// window; each Update... below shows one of them for the published state.
// The solver's phase (0 .. 3) and progress (0 .. 1).
void FormatProgressText(char* text, std::size_t size, signed char phase, float progress);
void FormatResistanceText(char* text, std::size_t size, float conductance);
// The text for probe point (x, y), x in the left half's coordinates
// (0 .. width - 1) or the right half's (width .. 2 width - 1): a node, a
// separate conductor or a terminal. False, `text` untouched, for an
// insulator pixel or a point outside both halves, where the window shows
// the resistance instead.
bool FormatProbeText(char* text, std::size_t size, const ConductorGrid& grid, const NodeRecord* nodes,
                     float conductance, int x, int y);
void UpdateProgressText();
// The widest texts the status line can show for a width x height picture of
// nodeCount nodes: each kind of text with the most characters its numbers
// can have, the probe texts at the largest coordinates.
std::vector<std::string> WidestStatusTexts(std::int32_t width, std::int32_t height,
                                           std::int32_t nodeCount);
// (-1, -1) asks for the resistance text.
void UpdateProbeText(int x, int y);
// The error box's text, bounded by `size`; what ShowOutOfMemory shows.
int FormatOutOfMemoryText(char* buffer, std::size_t size, std::uint32_t n);
void ShowOutOfMemory(HWND owner, std::uint32_t n);
// The box for a picture with more pixels than a grid can index, in the
// manner of the out-of-memory box.
int FormatPictureTooLargeText(char* buffer, std::size_t size, std::int64_t width, std::int64_t height);
void ShowPictureTooLarge(HWND owner, std::int64_t width, std::int64_t height);
