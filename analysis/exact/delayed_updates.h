// Row operations delayed during a panel of pivot columns and applied
// together afterwards, so that a row is read once per panel, not once per
// column (elimination.cpp, rule 6).
#pragma once
#include <cstdint>

// The most updates one row can have waiting: the width of a panel.
constexpr std::int32_t DELAYED_UPDATES_MAX = 16;

// For every element i from 0 to length - 1: for each update u in order,
// target[i] = target[i] - factors[u] * sources[u][i]. Per element that is
// exactly the sequence of roundings of `count` calls of SubtractScaledRow,
// one after another; the element stays in a register in between. Sources
// and target must be different rows.
void ApplyDelayedUpdates(double* target, const double* const* sources, const double* factors,
                         std::int32_t count, std::int32_t length);
