/*
 * Keeps in g_shownViews what the window draws, and chooses by the layout between the full images
 * and reduced copies. ShowPictures comes first, as it sets the layout and creates the copies;
 * ShowResults then caches the phases of the solved potentials, which AnimateShownViews reads in
 * every frame.
 */
#include "display/shown_views.h"

#include "analysis/thread/shared_state.h"
#include "display/current_density.h"
#include "display/status_text.h"

ShownViews g_shownViews;

static void ReduceInto(const ImageSurface& image, ImageSurface& copy, const ViewLayout& layout) {
  DestroySurface(copy);
  if (IsReduced(layout) && CreateSurface(copy, layout.viewWidth, layout.viewHeight)) {
    ReduceSurface(image, copy);
  }
}

void ShowPictures(const ViewLayout& layout) {
  g_shownViews.layout = layout;
  g_shownViews.phases = {};  // released, not only emptied
  g_shownViews.cells = {};
  ReduceInto(g_leftImage, g_shownViews.left, layout);
  ReduceInto(g_rightImage, g_shownViews.right, layout);
}

void ShowResults() {
  ShownViews& shown = g_shownViews;
  shown.phases = {};
  shown.cells = {};
  if (g_nodes == nullptr) return;
  if (!IsReduced(shown.layout)) {
    shown.phases.reserve(static_cast<std::size_t>(g_nodeCount));
    // In table order, because AnimatePotentialsPhased pairs phases[k] with node k.
    for (std::int32_t k = 0; k < g_nodeCount; ++k) shown.phases.push_back(PhasesOf(g_nodes[k].potential));
    return;
  }
  ReduceSurface(g_leftImage, shown.left);
  if (g_grid == nullptr) return;
  shown.cells =
      PlanReducedView(*g_grid, g_nodes, g_rightImage, shown.layout.viewWidth, shown.layout.viewHeight);
  shown.phases.reserve(shown.cells.size());
  for (const ReducedCell& cell : shown.cells) shown.phases.push_back(PhasesOf(cell.potential));
}

void AnimateShownViews() {
  const ShownViews& shown = g_shownViews;
  if (g_nodes == nullptr || g_nodeCount <= 0) return;
  if (IsReduced(shown.layout)) {
    AnimateReducedView(shown.cells, shown.phases.data(), FramePhasesAt(g_animTime), g_shownViews.right);
  } else if (shown.phases.size() == static_cast<std::size_t>(g_nodeCount)) {
    AnimatePotentialsPhased(shown.phases.data());
  } else {
    // Without one phase per node, as before ShowResults has run, the colours are computed
    // directly, with the same result.
    AnimatePotentials();
  }
}

void AdvanceAnimation() {
  AnimateShownViews();
  g_animTime += 0.01;
}

void PresentResults() {
  g_animTime = 0.0;
  // Must precede ShowResults, which reduces the left image as it stands.
  PaintCurrentDensity();
  ShowResults();
  // (-1, -1) lies outside the picture, so the probe finds no pixel and the resistance is shown.
  UpdateProbeText(-1, -1);
  AdvanceAnimation();
}
