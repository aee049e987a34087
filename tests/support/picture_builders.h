// Test pictures drawn into g_leftImage, from ASCII art or pixel by pixel.
//
// Art characters: '.' insulator (black), '#' conductor (white),
// 'R' red terminal (255, 0, 0), 'B' blue terminal (0, 0, 255); any other
// character is insulator. Other colours: WritePixel on g_leftImage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t PICTURE_INSULATOR = 0x000000;
constexpr std::uint32_t PICTURE_CONDUCTOR = 0xFFFFFF;
constexpr std::uint32_t PICTURE_RED = 0x0000FF;   // 0x00BBGGRR
constexpr std::uint32_t PICTURE_BLUE = 0xFF0000;

// Replaces g_leftImage with a black picture of this size (none if either
// is 0).
void ResetPicture(std::int32_t width, std::int32_t height);
// One of the art characters above at (x, y) of g_leftImage.
void PaintPixel(std::int32_t x, std::int32_t y, char art);
// Replaces g_leftImage with the art: one string per row, top row first,
// all of the same length.
void DrawPicture(const std::vector<std::string>& rows);
// Releases g_leftImage's pixels (the picture becomes 0 x 0).
void ClearPicture();
