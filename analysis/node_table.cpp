#include "analysis/node_table.h"

#include "analysis/solver_heap.h"

NodeRecord* BuildNodeTable(const ConductorGrid* grid) {
  auto* nodes = static_cast<NodeRecord*>(
      g_solverHeap.allocate(static_cast<std::size_t>(grid->nodeCount) * sizeof(NodeRecord)));
  if (nodes == nullptr) return nullptr;
  const std::int32_t width = grid->width;
  const std::int32_t height = grid->height;
  const std::int32_t* cells = grid->cells;
  std::int32_t i = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x, ++i) {
      if (cells[i] < 0) continue;
      NodeRecord& node = nodes[cells[i]];
      node.x = x;
      node.y = y;
      node.brightness = grid->brightness[i] / 255.0f;
      // Edges are decided by coordinates: the cell after a row's last pixel
      // is the next row's first, never an east neighbour.
      node.north = y >= 1 ? cells[i - width] : CELL_INSULATOR;
      node.south = y + 1 < height ? cells[i + width] : CELL_INSULATOR;
      node.west = x >= 1 ? cells[i - 1] : CELL_INSULATOR;
      node.east = x + 1 < width ? cells[i + 1] : CELL_INSULATOR;
    }
  }
  return nodes;
}
