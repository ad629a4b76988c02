#include "viewport/compose_scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace viewport {
namespace {

// One rectangle copy from the scene into the back buffer. Positions and sizes
// arrive in 64 bits because the view origin may lie anywhere; the rectangle is
// cut to the scene and to the back buffer first, so that only pixels with a
// source are written and no edge computation can overflow.
void Plan(ScenePlan& plan, const gfx::Size& scene, const gfx::Size& view, std::int64_t sx, std::int64_t sy,
          std::int64_t w, std::int64_t h, std::int64_t dx, std::int64_t dy) {
  const auto area = gfx::ClipCopy(dx, dy, sx, sy, w, h, view, scene);
  if (area) plan.copies[plan.count++] = *area;
}

}  // namespace

ScenePlan PlanScene(gfx::Size scene, int viewWidth, int viewHeight, gfx::Size target, ScrollMode scrollMode, int sceneX,
                    int sceneY) {
  ScenePlan plan;
  const gfx::Size& view = target;
  const std::int64_t vw = viewWidth;
  const std::int64_t vh = viewHeight;
  const std::int64_t sw = scene.width;
  const std::int64_t sh = scene.height;
  const std::int64_t x0 = sceneX;
  const std::int64_t y0 = sceneY;
  const std::int64_t w = std::min(vw, sw);
  const std::int64_t h = std::min(vh, sh);

  switch (scrollMode) {
    case ScrollMode::HorizontalLoop: {  // the scene's right edge joins its left edge
      const std::int64_t w1 = std::min(sw - x0, vw);
      Plan(plan, scene, view, x0, y0, w1, h, 0, 0);
      if (w1 < vw) Plan(plan, scene, view, 0, y0, vw - w1, h, w1, 0);
      break;
    }
    case ScrollMode::VerticalLoop: {  // the bottom edge joins the top edge
      const std::int64_t h1 = std::min(sh - y0, vh);
      Plan(plan, scene, view, x0, y0, w, h1, 0, 0);
      if (h1 < vh) Plan(plan, scene, view, x0, 0, w, vh - h1, 0, h1);
      break;
    }
    case ScrollMode::Steered: {  // both joins; the keys move the origin
      const std::int64_t w1 = std::min(sw - x0, vw);
      Plan(plan, scene, view, x0, y0, w1, h, 0, 0);
      if (w1 < vw) Plan(plan, scene, view, 0, y0, vw - w1, h, w1, 0);
      // The vertical join keeps to the width of the first block, so the block
      // right of it and below the join keeps what the horizontal join put there.
      const std::int64_t h1 = std::min(sh - y0, vh);
      Plan(plan, scene, view, x0, y0, w1, h1, 0, 0);
      if (h1 < vh) Plan(plan, scene, view, x0, 0, w1, vh - h1, 0, h1);
      break;
    }
    default:  // fixed view and pages: one copy
      Plan(plan, scene, view, x0, y0, w, h, 0, 0);
      break;
  }
  return plan;
}

bool CoversView(const ScenePlan& plan, gfx::Size target) {
  const int viewWidth = target.width;
  const int viewHeight = target.height;
  if (viewWidth <= 0 || viewHeight <= 0) return true;
  // The copies' edges cut the view into at most 9 x 9 cells; each cell lies
  // wholly inside or wholly outside every copy.
  std::vector<int> xs{0, viewWidth};
  std::vector<int> ys{0, viewHeight};
  for (std::size_t i = 0; i < plan.count; ++i) {
    const gfx::CopyArea& c = plan.copies[i];
    xs.insert(xs.end(), {c.dx, c.dx + c.w});
    ys.insert(ys.end(), {c.dy, c.dy + c.h});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  for (std::size_t yi = 0; yi + 1 < ys.size(); ++yi) {
    for (std::size_t xi = 0; xi + 1 < xs.size(); ++xi) {
      const int x = xs[xi], y = ys[yi];
      if (xs[xi + 1] == x || ys[yi + 1] == y) continue;
      bool covered = false;
      for (std::size_t i = 0; i < plan.count && !covered; ++i) {
        const gfx::CopyArea& c = plan.copies[i];
        covered = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
      }
      if (!covered) return false;
    }
  }
  return true;
}

void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, const ScenePlan& plan) {
  for (std::size_t i = 0; i < plan.count; ++i) {
    const gfx::CopyArea& c = plan.copies[i];
    backBuffer.CopyRect({c.dx, c.dy, c.w, c.h}, scene, {c.sx, c.sy, c.w, c.h}, gfx::CopyMode::SrcCopy);
  }
}

void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, const ScenePlan& plan, const gfx::Rect& part) {
  ComposeScene(scene, backBuffer, PlanPart(plan, part));
}

ScenePlan PlanPart(const ScenePlan& plan, const gfx::Rect& part) {
  ScenePlan cut;
  for (std::size_t i = 0; i < plan.count; ++i) {
    const gfx::CopyArea& c = plan.copies[i];
    const gfx::Rect into = gfx::Intersect({c.dx, c.dy, c.w, c.h}, part);
    if (into.Empty()) continue;
    cut.copies[cut.count++] = {into.left,  into.top,   c.sx + (into.left - c.dx), c.sy + (into.top - c.dy),
                               into.width, into.height};
  }
  return cut;
}

}  // namespace viewport
