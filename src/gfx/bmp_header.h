#pragma once
// The headers and colour table at the start of a BMP file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/bitmap.h"

namespace gfx {

enum class BmpCompression : std::uint8_t { None, Rle8, Rle4, BitFields };

struct BmpHeader {
  std::int64_t width = 0;
  std::int64_t height = 0;  // always >= 0; topDown says which way the rows run
  bool topDown = false;
  int bitsPerPixel = 0;
  BmpCompression compression = BmpCompression::None;
  ChannelMasks masks;  // filled in for bit fields only
  std::vector<Colour> colourTable;
  std::size_t pixelOffset = 0;  // where the pixel data begins in the file
};

// Reads and checks everything up to the pixel data. Throws base::Failure with
// "Bitmap image is not valid" for a kind of file that is not read and with
// "Stream read error" when the file ends before the headers, the masks or the
// colour table do. The input must not be empty.
BmpHeader ReadBmpHeader(std::span<const std::uint8_t> bytes);

}  // namespace gfx
