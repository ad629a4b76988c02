#include "skin/window_region.h"

#include <cstddef>
#include <cstdint>

namespace skin {
namespace {

// In the display format a pixel is the bytes B, G, R, unused; only the three
// colour bytes decide whether it is magenta.
bool Opaque(const std::uint8_t* pixel) {
  return !(pixel[0] == 0xFF && pixel[1] == 0x00 && pixel[2] == 0xFF);
}

void AddRuns(const gfx::Bitmap& display, std::vector<gfx::Rect>& runs) {
  const int width = display.Width();
  for (int y = 0; y < display.Height(); ++y) {
    const std::uint8_t* row = display.Row(y);
    int x = 0;
    while (x < width) {
      const bool opaque = Opaque(row + 4 * static_cast<std::size_t>(x));
      int x2 = x + 1;
      while (x2 < width && Opaque(row + 4 * static_cast<std::size_t>(x2)) == opaque) ++x2;
      if (opaque) runs.push_back(gfx::Rect{x, y, x2 - x, 1});
      x = x2;
    }
  }
}

}  // namespace

std::vector<gfx::Rect> OpaqueRuns(const gfx::Bitmap& skinPicture) {
  std::vector<gfx::Rect> runs;
  if (skinPicture.Empty()) return runs;
  // The key colour is judged after conversion to the display format (a table
  // entry's colour for indexed pictures, widened channels for 16 bits).
  if (skinPicture.Format() == gfx::PixelFormat::Display) {
    AddRuns(skinPicture, runs);
  } else {
    AddRuns(skinPicture.ToDisplay(), runs);
  }
  return runs;
}

}  // namespace skin
