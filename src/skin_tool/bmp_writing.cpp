/*
 * Builds uncompressed BMP files in memory. Both whole-file functions share one routine, which
 * starts from the header and table bytes, appends zeroed space for the pixels, then has the
 * caller's callback fill each row in place.
 */
#include "bmp_writing.h"

#include <algorithm>

#include "bmp_file.h"

namespace skin_tool {
namespace {

// Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, rounded up to 4 words
// or 16 bytes, of which 15 are used.
std::size_t RowBytes(int width, int bitsPerPixel) {
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

std::vector<std::uint8_t> FileOfRows(int width, int height, int bitsPerPixel, const std::vector<gfx::Colour>& table,
                                     const BmpRowSource& rows) {
  std::vector<std::uint8_t> file = BmpHeaderBytes(width, height, bitsPerPixel, table);
  const std::size_t start = file.size();
  const std::size_t stride = RowBytes(width, bitsPerPixel);
  // The padding stays zero: rows fill only their used part.
  file.resize(start + stride * static_cast<std::size_t>(std::max(height, 0)));
  const std::size_t used = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel / 8);
  // Taken only after the resize, which may move the buffer.
  std::uint8_t* row = file.data() + start;
  // The callback is asked for the bottom row first: at height 3, y runs 2, 1, 0 while the output
  // moves forward.
  for (int y = height - 1; y >= 0; --y, row += stride) rows(y, std::span<std::uint8_t>(row, used));
  return file;
}

}  // namespace

std::vector<std::uint8_t> BmpHeaderBytes(int width, int height, int bitsPerPixel,
                                         const std::vector<gfx::Colour>& table) {
  bmpfile::BmpFile file;
  file.width = width;
  file.height = height;  // positive: bottom-up
  file.bits = static_cast<std::uint16_t>(bitsPerPixel);
  file.table = table;
  file.pixelBytes = RowBytes(width, bitsPerPixel) * static_cast<std::uint64_t>(height);
  return file.Header();
}

std::vector<std::uint8_t> Bmp24File(int width, int height, const BmpRowSource& rows) {
  return FileOfRows(width, height, 24, {}, rows);
}

std::vector<std::uint8_t> Bmp8File(int width, int height, const std::vector<gfx::Colour>& table,
                                   const BmpRowSource& rows) {
  return FileOfRows(width, height, 8, table, rows);
}

}  // namespace skin_tool
