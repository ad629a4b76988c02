#include "skin/window_region.h"

#include <cstddef>
#include <cstdint>

namespace skin {
namespace {

// In the display format a pixel is the bytes B, G, R, unused; only the three
// colour bytes decide whether it is magenta.
std::uint32_t ColourAt(const std::uint8_t* row, int x) {
  const std::uint8_t* p = row + 4 * static_cast<std::size_t>(x);
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16);
}

// The runs of one row of display pixels, each pixel judged once.
void AddRowRuns(const std::uint8_t* row, int width, int y, std::vector<gfx::Rect>& runs) {
  int x = 0;
  while (x < width) {
    while (x < width && ColourAt(row, x) == gfx::kKeyColour) ++x;
    const int start = x;
    while (x < width && ColourAt(row, x) != gfx::kKeyColour) ++x;
    if (x > start) runs.push_back(gfx::Rect{start, y, x - start, 1});
  }
}

}  // namespace

std::vector<gfx::Rect> OpaqueRuns(const gfx::Bitmap& skinPicture) {
  std::vector<gfx::Rect> runs;
  if (skinPicture.Empty()) return runs;
  const int width = skinPicture.Width();
  if (skinPicture.Format() == gfx::PixelFormat::Display) {
    for (int y = 0; y < skinPicture.Height(); ++y) AddRowRuns(skinPicture.Row(y), width, y, runs);
    return runs;
  }
  // The key colour is judged after conversion to the display format (a table
  // entry's colour for indexed pictures, widened channels for 16 bits), one
  // row at a time.
  gfx::Bitmap row(width, 1, gfx::PixelFormat::Display);
  for (int y = 0; y < skinPicture.Height(); ++y) {
    row.CopyRect({0, 0, width, 1}, skinPicture, {0, y, width, 1});
    AddRowRuns(row.Row(0), width, y, runs);
  }
  return runs;
}

}  // namespace skin
