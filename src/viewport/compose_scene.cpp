#include "viewport/compose_scene.h"

#include <algorithm>
#include <cstdint>

#include "gfx/rect.h"

namespace viewport {
namespace {

// One rectangle copy from the scene into the back buffer. Positions and sizes
// arrive in 64 bits because the view origin may lie anywhere; the rectangle is
// cut to the scene and to the back buffer first, so that only pixels with a
// source are written and no edge computation can overflow.
void Copy(gfx::Bitmap& backBuffer, const gfx::Bitmap& scene, std::int64_t sx, std::int64_t sy,
          std::int64_t w, std::int64_t h, std::int64_t dx, std::int64_t dy) {
  const auto area = gfx::ClipCopy(dx, dy, sx, sy, w, h, {backBuffer.Width(), backBuffer.Height()},
                                  gfx::Size{scene.Width(), scene.Height()});
  if (!area) return;
  backBuffer.CopyRect({area->dx, area->dy, area->w, area->h}, scene, {area->sx, area->sy, area->w, area->h},
                      gfx::CopyMode::SrcCopy);
}

}  // namespace

void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, int viewWidth,
                  int viewHeight, ScrollMode scrollMode, int sceneX, int sceneY) {
  const std::int64_t vw = viewWidth;
  const std::int64_t vh = viewHeight;
  const std::int64_t sw = scene.Width();
  const std::int64_t sh = scene.Height();
  const std::int64_t x0 = sceneX;
  const std::int64_t y0 = sceneY;
  const std::int64_t w = std::min(vw, sw);
  const std::int64_t h = std::min(vh, sh);

  switch (scrollMode) {
    case ScrollMode::HorizontalLoop: {  // the scene's right edge joins its left edge
      const std::int64_t w1 = std::min(sw - x0, vw);
      Copy(backBuffer, scene, x0, y0, w1, h, 0, 0);
      if (w1 < vw) Copy(backBuffer, scene, 0, y0, vw - w1, h, w1, 0);
      break;
    }
    case ScrollMode::VerticalLoop: {  // the bottom edge joins the top edge
      const std::int64_t h1 = std::min(sh - y0, vh);
      Copy(backBuffer, scene, x0, y0, w, h1, 0, 0);
      if (h1 < vh) Copy(backBuffer, scene, x0, 0, w, vh - h1, 0, h1);
      break;
    }
    case ScrollMode::Steered: {  // both joins; the keys move the origin
      const std::int64_t w1 = std::min(sw - x0, vw);
      Copy(backBuffer, scene, x0, y0, w1, h, 0, 0);
      if (w1 < vw) Copy(backBuffer, scene, 0, y0, vw - w1, h, w1, 0);
      // The vertical join keeps to the width of the first block, so the block
      // right of it and below the join keeps what the horizontal join put there.
      const std::int64_t h1 = std::min(sh - y0, vh);
      Copy(backBuffer, scene, x0, y0, w1, h1, 0, 0);
      if (h1 < vh) Copy(backBuffer, scene, x0, 0, w1, vh - h1, 0, h1);
      break;
    }
    default:  // fixed view and pages: one copy
      Copy(backBuffer, scene, x0, y0, w, h, 0, 0);
      break;
  }
}

}  // namespace viewport
