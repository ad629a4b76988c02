/*
 * Intersects, joins and clips rectangles, working out edges in 64 bits and narrowing them to int
 * for the result. Encloses is built on Intersect, while ClipCopy cuts loose coordinates itself. No
 * state is kept between calls.
 */
#include "gfx/rect.h"

#include <algorithm>

namespace gfx {
namespace {

int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  if (a.Empty() || b.Empty()) return {};
  const std::int64_t left = std::max(a.left, b.left);
  const std::int64_t top = std::max(a.top, b.top);
  const std::int64_t right = std::min(std::int64_t{a.left} + a.width, std::int64_t{b.left} + b.width);
  const std::int64_t bottom = std::min(std::int64_t{a.top} + a.height, std::int64_t{b.top} + b.height);
  if (right <= left || bottom <= top) return {};
  // Both edges lie inside a, so the sizes fit in an int.
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

// Clipping leaves inner unchanged only when it lies inside outer; without the emptiness test, a
// default Rect would equal the {} Intersect returns.
bool Encloses(const Rect& outer, const Rect& inner) { return !inner.Empty() && Intersect(outer, inner) == inner; }

Rect Bounding(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const std::int64_t left = std::min(a.left, b.left);
  const std::int64_t top = std::min(a.top, b.top);
  const std::int64_t right = std::max(std::int64_t{a.left} + a.width, std::int64_t{b.left} + b.width);
  const std::int64_t bottom = std::max(std::int64_t{a.top} + a.height, std::int64_t{b.top} + b.height);
  return {static_cast<int>(left), static_cast<int>(top), ClampToInt(right - left), ClampToInt(bottom - top)};
}

std::optional<CopyArea> ClipCopy(std::int64_t dx, std::int64_t dy, std::int64_t sx, std::int64_t sy, std::int64_t w,
                                 std::int64_t h, Size target, std::optional<Size> source) {
  if (w <= 0 || h <= 0) return std::nullopt;
  if (source) {
    if (sx < 0) {
      dx -= sx;
      w += sx;
      sx = 0;
    }
    if (sy < 0) {
      dy -= sy;
      h += sy;
      sy = 0;
    }
    w = std::min<std::int64_t>(w, source->width - sx);
    h = std::min<std::int64_t>(h, source->height - sy);
  }
  // Raising sx by what w loses keeps sx + w, already cut to the source, where it was. With dx =
  // -3, sx = -2, w = 10, source width 6 and target width 4, the source cut gives dx = -1, sx = 0,
  // w = 6; the target cut then gives dx = 0, sx = 1, w = 4.
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  w = std::min<std::int64_t>(w, target.width - dx);
  h = std::min<std::int64_t>(h, target.height - dy);
  if (w <= 0 || h <= 0) return std::nullopt;
  // Without a source nothing has bounded sx and sy, so they might not fit the casts below.
  if (!source) sx = sy = 0;  // nothing is read
  // Each value now lies inside one of the pictures.
  return CopyArea{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
                  static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
}

}  // namespace gfx
