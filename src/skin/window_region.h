#pragma once
// The window's outline from the skin picture.
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace skin {

// One rectangle, one pixel high, per maximal run of opaque (not magenta) skin
// pixels, row by row from the top, left to right within a row. An empty or
// all-magenta skin gives no rectangles.
std::vector<gfx::Rect> OpaqueRuns(const gfx::Bitmap& skinPicture);

}  // namespace skin
