#pragma once
// Colour-keyed drawing: magenta pixels of the source leave the target untouched.
#include <cstdint>
#include <optional>

#include "gfx/bitmap.h"

namespace viewport {

// Draws picture's rectangle (srcLeft, srcTop, width, height) onto target at
// (x, y): every pixel that is not exactly magenta (after conversion to the
// display format) replaces the one beneath it, magenta pixels leave the target
// as it is. Clipped to the target; allocates nothing.
// The rectangles of the target and of the picture that DrawKeyed copies
// between, before clipping: none when width or height is not positive.
struct KeyedRects {
  gfx::Rect target;
  gfx::Rect source;
};
std::optional<KeyedRects> KeyedCopyRects(std::int16_t x, std::int16_t y, std::int16_t srcLeft, std::int16_t srcTop,
                                         std::int16_t width, std::int16_t height);
void DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture, std::int16_t srcLeft,
               std::int16_t srcTop, std::int16_t width, std::int16_t height);

}  // namespace viewport
