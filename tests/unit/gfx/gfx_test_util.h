#pragma once
// Small helpers shared by the pixel-core tests.
#include <cstdint>
#include <vector>

#include "gfx/bitmap.h"

namespace gfx::testing {

// A display-format bitmap with the given pixels, row by row.
inline Bitmap DisplayFrom(int width, int height, const std::vector<Colour>& pixels) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, pixels[static_cast<std::size_t>(y * width + x)]);
  return b;
}

inline std::vector<Colour> PixelsOf(const Bitmap& b) {
  std::vector<Colour> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.PixelAt(x, y));
  return out;
}

}  // namespace gfx::testing
