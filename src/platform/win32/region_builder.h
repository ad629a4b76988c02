#pragma once
// The window region made from the skin's opaque runs.
#include <vector>

#include "gfx/rect.h"
#include "platform/win32/gdi_handles.h"

namespace platform::win32 {

// The union of the rectangles as one region. The rectangles of one row (equal
// top, as they come from the skin scan, row after row) are first merged into a
// row region, and each row is merged once into the result; every region merged
// away is deleted at once. An empty list, or one of empty rectangles only,
// gives an empty region. Throws base::Failure when GDI runs out of regions.
UniqueRegion BuildWindowRegion(const std::vector<gfx::Rect>& rects);

}  // namespace platform::win32
