// Hand-built analysis results for the display tests. A picture drawn in
// characters ('#' conductor, 'R' red terminal, 'B' blue terminal, '.'
// insulator) becomes a grid block and a node table in the shared globals,
// and the picture itself in both view images.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "analysis/solver_heap.h"
#include "analysis/thread/shared_state.h"
#include "image/image_surface.h"

inline std::uint32_t SceneRgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

inline std::uint32_t ScenePictureColour(char c) {
  switch (c) {
    case '#': return SceneRgb(255, 255, 255);
    case 'R': return SceneRgb(255, 4, 0);
    case 'B': return SceneRgb(0, 25, 255);
    default: return SceneRgb(0, 0, 0);
  }
}

inline std::int32_t SceneCode(char c) {
  if (c == 'R') return CELL_RED_TERMINAL;
  if (c == 'B') return CELL_BLUE_TERMINAL;
  if (c == '#') return 0;  // numbered when the grid is built
  return CELL_INSULATOR;
}

inline void ClearScene() {
  std::free(g_grid);
  ReleaseSolverBlock(g_nodes);
  g_grid = nullptr;
  g_nodes = nullptr;
  g_nodeCount = 0;
  g_conductance = -1.0f;
  DestroySurface(g_leftImage);
  DestroySurface(g_rightImage);
}

// Potentials (and brightness, 1 when not given) in node order. False when
// the counts do not match the picture's conductor pixels.
inline bool PublishScene(const std::vector<std::string>& rows, const std::vector<float>& potentials,
                         const std::vector<float>& brightness = {}) {
  ClearScene();
  const std::int32_t width = static_cast<std::int32_t>(rows[0].size());
  const std::int32_t height = static_cast<std::int32_t>(rows.size());
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  // One block, as the analysis builds it: header, cells, brightness.
  auto* grid = static_cast<ConductorGrid*>(
      std::malloc(sizeof(ConductorGrid) + pixels * (sizeof(std::int32_t) + sizeof(float))));
  grid->width = width;
  grid->height = height;
  grid->cells = reinterpret_cast<std::int32_t*>(grid + 1);
  grid->brightness = reinterpret_cast<float*>(grid->cells + pixels);
  std::int32_t count = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const std::int32_t code = SceneCode(rows[y][x]);
      grid->cells[i] = code == 0 ? count++ : code;
      grid->brightness[i] = 255.0f;
    }
  }
  grid->nodeCount = count;
  g_grid = grid;
  if (potentials.size() != static_cast<std::size_t>(count) ||
      (!brightness.empty() && brightness.size() != potentials.size())) {
    return false;
  }

  auto* nodes = static_cast<NodeRecord*>(std::malloc(sizeof(NodeRecord) * (count ? count : 1)));
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t* cell = grid->cells + static_cast<std::size_t>(y) * width + x;
      if (*cell < 0) continue;
      NodeRecord& node = nodes[*cell];
      node.north = y > 0 ? cell[-width] : CELL_INSULATOR;
      node.south = y + 1 < height ? cell[width] : CELL_INSULATOR;
      node.west = x > 0 ? cell[-1] : CELL_INSULATOR;
      node.east = x + 1 < width ? cell[1] : CELL_INSULATOR;
      node.x = x;
      node.y = y;
      node.potential = potentials[*cell];
      node.current = -7.0f;  // the table arrives uncleared
      node.brightness = brightness.empty() ? 1.0f : brightness[*cell];
    }
  }
  g_nodes = nodes;
  g_nodeCount = count;

  for (ImageSurface* image : {&g_leftImage, &g_rightImage}) {
    if (!CreateSurface(*image, width, height)) return false;
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) WritePixel(*image, x, y, ScenePictureColour(rows[y][x]));
    }
  }
  return true;
}

// Every pixel of `image`, row by row.
inline std::vector<std::uint32_t> ScenePixels(const ImageSurface& image) {
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < image.height; ++y) {
    for (std::int32_t x = 0; x < image.width; ++x) pixels.push_back(ReadPixel(image, x, y));
  }
  return pixels;
}

// A copy of `image` in a surface of its own, for a painter given its target.
inline bool SceneCopy(const ImageSurface& image, ImageSurface& copy) {
  if (!CreateSurface(copy, image.width, image.height)) return false;
  CopySurface(image, copy);
  return true;
}

// The pixels of insulator and terminals, which no map may touch.
inline std::vector<std::pair<std::int32_t, std::int32_t>> SceneNonConductor(
    const std::vector<std::string>& rows) {
  std::vector<std::pair<std::int32_t, std::int32_t>> points;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] != '#') points.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
  }
  return points;
}
