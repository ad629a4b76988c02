#pragma once
// Colour-keyed drawing: magenta pixels of the source leave the target untouched.
#include <cstdint>

#include "gfx/bitmap.h"

namespace viewport {

// Draws Bitmap's rectangle (SrcLeft, SrcTop, Width, Height) onto Canvas at
// (X, Y): a white-keyed copy with SrcAnd, then a black-keyed copy with SrcPaint.
// Canvas's copy mode is restored and both copies released on every way out, a
// failure included; the failure is passed on.
void DrawKeyed(gfx::Bitmap& Canvas, std::int16_t X, std::int16_t Y, const gfx::Bitmap& Bitmap,
               std::int16_t SrcLeft, std::int16_t SrcTop, std::int16_t Width,
               std::int16_t Height);

}  // namespace viewport
