#pragma once
// Colour-keyed drawing: magenta pixels of the source leave the target untouched.
#include <cstdint>

#include "gfx/bitmap.h"

namespace viewport {

// Draws picture's rectangle (srcLeft, srcTop, width, height) onto target at
// (x, y): a white-keyed copy with SrcAnd, then a black-keyed copy with SrcPaint.
// The target's copy mode is restored and both copies released on every way out, a
// failure included; the failure is passed on.
void DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture,
               std::int16_t srcLeft, std::int16_t srcTop, std::int16_t width,
               std::int16_t height);

}  // namespace viewport
