/*
 * Reduces a headless run to reference hashes. SkinMask decides which pixels count, ExpectedFrames
 * passes every frame of the run through MaskedHash, and FrameSet tells which frames a given hash
 * fits. Hashes compare meaningfully only when taken with the same mask, because pixel positions
 * are not mixed in.
 */
#include "expected_frames.h"

#include <fstream>

#include "platform/file_bytes.h"
#include "gfx/bmp_reader.h"
#include "skin/window_region.h"

namespace e2e {

Mask SkinMask(const std::string& setDir) {
  const gfx::Bitmap skin = gfx::ReadBmp(platform::ReadFileBytes(setDir + "/teste0.bmp"));
  Mask mask;
  mask.width = skin.Width();
  mask.height = skin.Height();
  mask.inside.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  // Right and Bottom are exclusive. The runs must lie inside the skin, since the index below
  // assumes it.
  for (const gfx::Rect& r : skin::OpaqueRuns(skin)) {
    for (int y = r.top; y < r.Bottom(); ++y) {
      for (int x = r.left; x < r.Right(); ++x) {
        mask.inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)] =
            1;
      }
    }
  }
  return mask;
}

std::uint64_t MaskedHash(const gfx::Bitmap& image, const Mask& mask) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  const auto mix = [&](unsigned byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.At(x, y)) continue;
      // A masked pixel beyond the image counts as one fixed colour, so each masked pixel feeds
      // exactly three bytes whatever the image's size.
      const gfx::Colour c = (x < image.Width() && y < image.Height()) ? image.PixelAt(x, y) : 0xFFFFFFFFu;
      mix(gfx::RedOf(c));
      mix(gfx::GreenOf(c));
      mix(gfx::BlueOf(c));
    }
  }
  return h;
}

// Identical frames all match: hashes {5, 7, 5} searched for 5 give {0, 2}. No match gives an empty
// list.
std::vector<int> FrameSet::Matches(std::uint64_t hash) const {
  std::vector<int> result;
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    if (hashes[i] == hash) result.push_back(static_cast<int>(i));
  }
  return result;
}

FrameSet ExpectedFrames(const std::string& setDir, int ticks, const app::Timeline& timeline, const Mask& mask,
                        const std::string& exeName) {
  const app::HeadlessResult run = app::RunHeadless(setDir, ticks, timeline, exeName);
  FrameSet set;
  for (const gfx::Bitmap& frame : run.frames) set.hashes.push_back(MaskedHash(frame, mask));
  return set;
}

void WritePpm(const std::string& path, const gfx::Bitmap& image) {
  // Binary mode keeps pixel bytes equal to a newline from being translated.
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.Width() << " " << image.Height() << "\n255\n";
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const gfx::Colour c = image.PixelAt(x, y);
      const char rgb[3] = {static_cast<char>(gfx::RedOf(c)), static_cast<char>(gfx::GreenOf(c)),
                           static_cast<char>(gfx::BlueOf(c))};
      out.write(rgb, 3);
    }
  }
}

}  // namespace e2e
