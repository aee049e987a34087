// The moving potential bands of the right view image.
#pragma once
#include <cstdint>

extern double g_animTime;

// The trapezoid band weight, -1 .. 1, at fraction f of one period.
float BandWeight(float f);
// Colour 0x00BBGGRR of a square of potential p and brightness b at time t.
std::uint32_t PotentialColour(float p, float b, double t);
// Paints one frame for g_animTime into g_rightImage.
void AnimatePotentials();
