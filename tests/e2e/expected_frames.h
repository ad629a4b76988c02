#pragma once
// What the program should show, from the headless runner on the same asset set:
// the skin's outline as a pixel mask, and each frame as a hash of the pixels
// inside that outline (the desktop shows through everywhere else).
#include <cstdint>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "gfx/bitmap.h"

namespace e2e {

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> inside;  // row-major, 1 = opaque skin pixel
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  }
};

// The skin picture's opaque runs, rasterised.
Mask SkinMask(const std::string& setDir);

std::uint64_t MaskedHash(const gfx::Bitmap& image, const Mask& mask);

struct FrameSet {
  std::vector<std::uint64_t> hashes;  // [n] = the frame after tick n
  // The frame numbers whose pixels equal the image's.
  std::vector<int> Matches(std::uint64_t hash) const;
};

FrameSet ExpectedFrames(const std::string& setDir, int ticks, const app::Timeline& timeline, const Mask& mask,
                        const std::string& exeName);

void WritePpm(const std::string& path, const gfx::Bitmap& image);

}  // namespace e2e
