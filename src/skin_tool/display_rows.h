#pragma once
// A picture's rows in the display format, converted one row at a time into a
// few rows kept in a ring: a look at every pixel reads plain memory instead
// of converting each pixel on its own (Bitmap::PixelAt), and a large picture
// is never held twice.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/bitmap.h"

namespace skin_tool {

class DisplayRows {
 public:
  // kept: how many of the last rows loaded stay readable.
  explicit DisplayRows(const gfx::Bitmap& picture, int kept = 1)
      : picture_(picture), kept_(kept), rows_(picture.Width(), kept) {}

  // Converts row y (inside the picture) into the ring, in place of the row
  // loaded `kept` rows before it; returns its pixels.
  const std::uint8_t* Load(int y) {
    rows_.CopyRect({0, Slot(y), picture_.Width(), 1}, picture_, {0, y, picture_.Width(), 1});
    return rows_.Row(Slot(y));
  }
  // A row loaded and still in the ring.
  const std::uint8_t* Row(int y) const { return rows_.Row(Slot(y)); }

  // The display colour of pixel x of a loaded row.
  static gfx::Colour At(const std::uint8_t* row, int x) {
    const std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
    return gfx::MakeColour(px[2], px[1], px[0]);
  }
  // At(row, x) == gfx::kKeyColour, in one load: the bytes B, G, R, 0 read as
  // one little-endian value.
  static bool IsKey(const std::uint8_t* row, std::size_t x) {
    constexpr std::uint32_t kKeyBytes =
        gfx::BlueOf(gfx::kKeyColour) | (gfx::GreenOf(gfx::kKeyColour) << 8) | (gfx::RedOf(gfx::kKeyColour) << 16);
    std::uint32_t bytes;
    std::memcpy(&bytes, row + x * 4, 4);
    return (bytes & 0x00FFFFFFu) == kKeyBytes;
  }

 private:
  int Slot(int y) const { return y % kept_; }

  const gfx::Bitmap& picture_;
  int kept_;
  gfx::Bitmap rows_;
};

// The picture's pixels of exactly the key colour; with stopAtFirst, 1 as soon
// as one is met.
long long KeyedPixels(const gfx::Bitmap& picture, bool stopAtFirst = false);

}  // namespace skin_tool
