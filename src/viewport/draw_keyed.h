#pragma once
// Colour-keyed drawing: magenta pixels of the source leave the target untouched.
#include <cstdint>

#include "gfx/bitmap.h"

namespace viewport {

// Draws picture's rectangle (srcLeft, srcTop, width, height) onto target at
// (x, y): every pixel that is not exactly magenta (after conversion to the
// display format) replaces the one beneath it, magenta pixels leave the target
// as it is. Clipped to the target; allocates nothing.
void DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture, std::int16_t srcLeft,
               std::int16_t srcTop, std::int16_t width, std::int16_t height);

}  // namespace viewport
