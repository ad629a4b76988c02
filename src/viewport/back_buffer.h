#pragma once
// The back buffer each frame is composed in: white at first, the screen
// picture's size, in a format that holds every colour exactly.
#include "gfx/bitmap.h"

namespace viewport {

// 24-bit when the screen picture or the scene is 24-bit, else the display
// format. Both hold every display colour as it is, so the frames are the same
// pixels either way; a frame then moves between pictures of one format as
// whole rows (a 24-bit scene into a 24-bit back buffer, that onto a 24-bit
// screen picture) instead of being converted twice on every tick.
// Throws base::Failure("Out of memory") as a bitmap does.
gfx::Bitmap MakeBackBuffer(int width, int height, const gfx::Bitmap& screen, const gfx::Bitmap& scene);

}  // namespace viewport
