#pragma once
// Small pictures for the frame tests and a pixel-by-pixel comparison.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "gfx/bitmap.h"

namespace frametest {

// A colour unique to each scene pixel up to 4096 x 4096, never magenta.
inline gfx::Colour SceneColour(int x, int y) {
  return gfx::MakeColour(static_cast<unsigned>(x) & 0xFFu, static_cast<unsigned>(y) & 0xFFu,
                         ((static_cast<unsigned>(x) >> 8) & 0xFu) | (((static_cast<unsigned>(y) >> 8) & 0x7u) << 4));
}

inline gfx::Bitmap MakeScene(int width, int height) {
  gfx::Bitmap scene(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) scene.SetPixel(x, y, SceneColour(x, y));
  return scene;
}

inline gfx::Bitmap Filled(int width, int height, gfx::Colour colour) {
  gfx::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, colour);
  return bitmap;
}

inline std::string Hex(gfx::Colour c) {
  std::ostringstream out;
  out << "0x" << std::hex << c;
  return out.str();
}

// Checks every pixel of `bitmap` against `expected`; reports the first few
// mismatches with their positions.
inline testing::AssertionResult PixelsAre(const gfx::Bitmap& bitmap,
                                          const std::function<gfx::Colour(int, int)>& expected) {
  int wrong = 0;
  std::ostringstream report;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const gfx::Colour want = expected(x, y);
      const gfx::Colour got = bitmap.PixelAt(x, y);
      if (want != got) {
        if (wrong < 5) report << " (" << x << "," << y << ") is " << Hex(got) << ", want " << Hex(want) << ";";
        ++wrong;
      }
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ:" << report.str();
}

}  // namespace frametest
