#pragma once
// The window's outline from the skin picture, in two steps: the mask, one byte
// per pixel of the window, then the rectangles of its opaque runs. Shaping
// makes the mask before it gives the window the skin's size and the
// rectangles after, so a failure in either leaves the window in a state of its
// own: at its designed size, or at the skin's size with no region.
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace skin {

// A width x height picture of one byte per pixel (8-bit, table black and
// white): 0 where the skin pixel has the key colour, 1 where it does not and
// where the skin has no pixel (a skin smaller than the window, an empty one),
// so that nothing outside the skin is ever read. The key colour is judged
// after conversion to the display format: a table entry's colour for indexed
// pictures, widened channels for 16 bits. Fails with "Out of memory".
gfx::Bitmap MakeMask(const gfx::Bitmap& skinPicture, int width, int height);

// One rectangle, one pixel high, per maximal run of non-zero mask bytes, row
// by row from the top, left to right within a row. The list is allocated once,
// at its size; fails with "Out of memory".
std::vector<gfx::Rect> MaskRuns(const gfx::Bitmap& mask);

// Both steps over the skin's own size: the runs of opaque (not magenta) skin
// pixels. An empty or all-magenta skin gives no rectangles.
std::vector<gfx::Rect> OpaqueRuns(const gfx::Bitmap& skinPicture);

}  // namespace skin
