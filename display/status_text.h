// Every text of the status line, and the one error box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

extern HWND g_hStatus;

unsigned DecimalsFor(double value);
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
