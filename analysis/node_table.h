// One record per conducting square, indexed by node number.
#pragma once
#include <cstdint>

#include "analysis/conductor_grid.h"

struct NodeRecord {
  std::int32_t north;
  std::int32_t south;
  std::int32_t west;
  std::int32_t east;
  std::int32_t x;
  std::int32_t y;
  float potential;   // blue terminal 1.0, red terminal 2.0, -1.0 separate
  float current;     // filled on the UI thread by the current-density map
  float brightness;  // pixel luminance / 255
};
static_assert(sizeof(NodeRecord) == 36, "nine 32-bit fields");

// One uncleared block of grid->nodeCount records, or null.
NodeRecord* BuildNodeTable(const ConductorGrid* grid);
