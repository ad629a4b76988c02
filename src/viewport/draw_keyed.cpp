#include "viewport/draw_keyed.h"

#include "gfx/rect.h"

namespace viewport {

// The effect of drawing a white-keyed copy with AND and then a black-keyed copy
// with OR: where the sprite is magenta the target is (t AND white) OR black =
// t, elsewhere it is (t AND s) OR s = s. One keyed copy gives the same pixels
// in a single pass, without temporary pictures and without touching the
// target's state. Parts of the source rectangle past the picture have no
// pixels and, as magenta does, leave the target alone.
std::optional<KeyedRects> KeyedCopyRects(std::int16_t x, std::int16_t y, std::int16_t srcLeft, std::int16_t srcTop,
                                         std::int16_t width, std::int16_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return KeyedRects{gfx::Rect{x, y, width, height}, gfx::Rect{srcLeft, srcTop, width, height}};
}

void DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture, std::int16_t srcLeft,
               std::int16_t srcTop, std::int16_t width, std::int16_t height) {
  const std::optional<KeyedRects> rects = KeyedCopyRects(x, y, srcLeft, srcTop, width, height);
  if (rects) target.KeyedCopy(rects->target, picture, rects->source, gfx::kKeyColour);
}

}  // namespace viewport
