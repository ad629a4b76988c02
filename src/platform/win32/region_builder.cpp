/*
 * Combines rectangles into one region in two stages, so that a run is merged into its own row's
 * small region and not into the growing whole.
 */
#include "platform/win32/region_builder.h"

#include <cstddef>
#include <utility>

#include "base/failure.h"

namespace platform::win32 {
namespace {

UniqueRegion NewRegion(int left, int top, int right, int bottom) {
  UniqueRegion region(::CreateRectRgn(left, top, right, bottom));
  if (!region) throw base::Failure("Out of system resources");
  return region;
}

void MergeInto(HRGN target, HRGN source) {
  if (::CombineRgn(target, target, source, RGN_OR) == ERROR) throw base::Failure("Out of system resources");
}

}  // namespace

UniqueRegion BuildWindowRegion(const std::vector<gfx::Rect>& rects) {
  UniqueRegion windowRegion = NewRegion(0, 0, 0, 0);
  std::size_t i = 0;
  while (i < rects.size()) {
    const int rowTop = rects[i].top;
    UniqueRegion rowRegion;
    // Only neighbours with equal tops share a row: tops 0, 0, 1 make two rows, and 0, 1, 0 make
    // three with the same union.
    for (; i < rects.size() && rects[i].top == rowTop; ++i) {
      const gfx::Rect& r = rects[i];
      if (r.Empty()) continue;
      UniqueRegion run = NewRegion(r.left, r.top, r.Right(), r.Bottom());
      if (!rowRegion) {
        rowRegion = std::move(run);
      } else {
        MergeInto(rowRegion.get(), run.get());
      }
    }
    // Null when the row held only empty rectangles.
    if (rowRegion) MergeInto(windowRegion.get(), rowRegion.get());
  }
  return windowRegion;
}

}  // namespace platform::win32
