/*
 * Counts key-coloured pixels one converted row at a time; the early exit is tested after a whole
 * row, so it returns 1, not that row's count.
 */
#include "display_rows.h"

namespace skin_tool {

long long KeyedPixels(const gfx::Bitmap& picture, bool stopAtFirst) {
  DisplayRows rows(picture);
  long long keyed = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* row = rows.Load(y);
    const std::size_t width = static_cast<std::size_t>(picture.Width());
    for (std::size_t x = 0; x < width; ++x) keyed += DisplayRows::IsKey(row, x) ? 1 : 0;
    if (stopAtFirst && keyed > 0) return 1;
  }
  return keyed;
}

}  // namespace skin_tool
