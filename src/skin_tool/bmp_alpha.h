#pragma once
// The alpha channel a 32-bit BMP may carry: paint programs and converters
// store a transparent background there (ImageMagick's `convert body.png
// teste0.bmp`), while the program ignores it and shows those pixels in their
// stored colour. An alpha channel is named by the file's alpha mask (headers
// of 56 bytes and more), or is the fourth byte of a plain 32-bit pixel. It is
// real when its values are not all the same: a constant fourth byte (0, as
// most writers leave it, or 255) says nothing about transparency.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gfx/bmp_header.h"

namespace skin_tool {

struct BmpAlpha {
  // One value a pixel, 0 transparent to 255 opaque, rows from the top. Rows
  // the file does not hold are opaque (the program shows them black).
  std::vector<std::uint8_t> alpha;
  bool fromMask = false;  // named by the alpha mask, else the fourth byte
};

// The alpha of an uncompressed 32-bit file whose header is `header`; nothing
// for any other kind of file or when the channel is not real.
std::optional<BmpAlpha> ReadBmpAlpha(std::span<const std::uint8_t> bytes, const gfx::BmpHeader& header);

}  // namespace skin_tool
