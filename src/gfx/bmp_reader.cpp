#include "gfx/bmp_reader.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "gfx/bmp_header.h"
#include "gfx/bmp_rle.h"
#include "gfx/pixel_codec.h"

namespace gfx {
namespace {

PixelFormat KeptFormat(const BmpHeader& h) {
  switch (h.bitsPerPixel) {
    case 1: return PixelFormat::Indexed1;
    case 4: return PixelFormat::Indexed4;
    case 8: return PixelFormat::Indexed8;
    case 16: return PixelFormat::Masked16;
    case 24: return PixelFormat::Rgb24;
    default: return h.compression == BmpCompression::BitFields ? PixelFormat::Masked32 : PixelFormat::Display;
  }
}

ChannelMasks KeptMasks(const BmpHeader& h) {
  if (h.compression == BmpCompression::BitFields) return h.masks;
  if (h.bitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F};  // a plain 16-bit file is 5-5-5
  return {};
}

// The byte that, repeated, makes a row of the darkest colour an indexed picture
// can show: rows the file does not hold "stay black" as nearly as its table
// allows. An index past the table reads black, so a short table gives true black.
std::uint8_t DarkestFill(int bits, const std::vector<Colour>& table) {
  const std::size_t indices = std::size_t{1} << bits;
  const std::size_t usable = std::min(table.size(), indices);
  std::size_t best = 0;
  unsigned bestDistance = ~0u;
  for (std::size_t i = 0; i < usable; ++i) {
    const unsigned r = RedOf(table[i]), g = GreenOf(table[i]), b = BlueOf(table[i]);
    const unsigned d = r * r + g * g + b * b;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (bestDistance != 0 && usable < indices) best = usable;
  switch (bits) {
    case 1: return best ? 0xFF : 0x00;
    case 4: return static_cast<std::uint8_t>(best * 0x11);
    default: return static_cast<std::uint8_t>(best);
  }
}

Bitmap ReadRows(const BmpHeader& h, std::span<const std::uint8_t> pixels, int width, int height) {
  const PixelFormat format = KeptFormat(h);
  std::vector<Colour> palette;
  if (IsIndexed(format)) palette = h.colourTable;
  // Every byte of every row is written below.
  Bitmap bitmap(Bitmap::Unfilled{}, width, height, format, palette, KeptMasks(h));

  // Rows in the file are padded to 4 bytes, as the bitmap's own rows are.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * h.bitsPerPixel + 31) / 32) * 4;
  const std::size_t used = (static_cast<std::size_t>(width) * h.bitsPerPixel + 7) / 8;
  const std::size_t copy = std::min({rowBytes, used, bitmap.Stride()});
  const std::uint8_t fill = IsIndexed(format) ? DarkestFill(h.bitsPerPixel, h.colourTable) : 0;

  for (int line = 0; line < height; ++line) {
    std::uint8_t* row = bitmap.RowToWrite(h.topDown ? line : height - 1 - line);
    const std::size_t at = static_cast<std::size_t>(line) * rowBytes;
    const std::size_t have = at < pixels.size() ? std::min(copy, pixels.size() - at) : 0;
    if (have > 0) std::memcpy(row, pixels.data() + at, have);
    if (have < copy) std::memset(row + have, fill, copy - have);
    if (copy < bitmap.Stride()) std::memset(row + copy, 0, bitmap.Stride() - copy);
    if (format == PixelFormat::Display) {
      // The fourth byte of a plain 32-bit pixel is unused; the display format keeps it 0.
      for (std::size_t x = 3; x < have; x += 4) row[x] = 0;
    }
  }
  // Every byte was written above: display pixels with every fourth byte 0.
  if (format == PixelFormat::Display) detail::BitmapAccess::MarkFourthBytesClear(bitmap);
  return bitmap;
}

}  // namespace

Bitmap ReadBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return Bitmap();
  const BmpHeader h = ReadBmpHeader(bytes);
  if (h.width == 0 || h.height == 0) return Bitmap();
  // Both factors are below 2^32, so the product cannot overflow.
  if (h.width * h.height > kMaxPixels) throw base::Failure(base::kOutOfMemory);
  const int width = static_cast<int>(h.width);
  const int height = static_cast<int>(h.height);
  const std::span<const std::uint8_t> pixels = bytes.subspan(std::min(h.pixelOffset, bytes.size()));

  if (h.compression == BmpCompression::Rle8 || h.compression == BmpCompression::Rle4) {
    Bitmap bitmap(width, height, PixelFormat::Display);
    DecodeBmpRle(pixels, h.bitsPerPixel, h.colourTable, bitmap);
    // Zeroed, then written with display colours only.
    detail::BitmapAccess::MarkFourthBytesClear(bitmap);
    return bitmap;
  }
  return ReadRows(h, pixels, width, height);
}

}  // namespace gfx
