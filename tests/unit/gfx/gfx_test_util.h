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

// The nearest table entry by brute force, as the definition reads: squared
// RGB distance, the lowest index on a tie.
inline unsigned NearestByDefinition(const std::vector<Colour>& palette, Colour c) {
  unsigned best = 0;
  long bestDistance = -1;
  for (unsigned i = 0; i < palette.size(); ++i) {
    const long dr = static_cast<long>(RedOf(palette[i])) - RedOf(c);
    const long dg = static_cast<long>(GreenOf(palette[i])) - GreenOf(c);
    const long db = static_cast<long>(BlueOf(palette[i])) - BlueOf(c);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace gfx::testing
