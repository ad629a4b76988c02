/*
 * Turns a picture supplied row by row into an uncompressed BMP stream. Both public writers go
 * through one routine, which sends the header and then asks the caller's callback for rows from
 * the last to the first, reusing a single buffer. The header and the row loop take the padded row
 * length from the same helper, so the announced size matches the bytes that follow.
 */
#include "bmp_writing.h"

#include <algorithm>

namespace skin_tool {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFFu);
  PutU16(out, v >> 16);
}

// Rows are padded to a multiple of four bytes. A 24-bit row 5 pixels wide has 120 bits: (120 + 31)
// / 32 gives 4 words, so 16 bytes, of which 15 hold pixels.
std::size_t RowBytes(int width, int bitsPerPixel) {
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

bool WriteRows(std::FILE* file, int width, int height, int bitsPerPixel, const std::vector<gfx::Colour>& table,
               const BmpRowSource& rows) {
  const std::vector<std::uint8_t> header = BmpHeaderBytes(width, height, bitsPerPixel, table);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return false;
  // The padding stays zero: rows fill only their used part.
  std::vector<std::uint8_t> row(RowBytes(width, bitsPerPixel), 0);
  const std::size_t used = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel / 8);
  for (int y = height - 1; y >= 0; --y) {
    // The buffer still holds the row written before, so the callback has to fill its whole span or
    // old pixels stay in it.
    rows(y, std::span<std::uint8_t>(row.data(), used));
    if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
  }
  // Flushing brings out errors that buffered writes have not reported yet. The file stays open;
  // closing it is the caller's job.
  return std::fflush(file) == 0;
}

}  // namespace

std::vector<std::uint8_t> BmpHeaderBytes(int width, int height, int bitsPerPixel,
                                         const std::vector<gfx::Colour>& table) {
  // Four bytes an entry: a table of 256 takes 1024 bytes, and the pixels then start at 14 + 40 +
  // 1024 = 1078.
  const std::uint32_t tableBytes = static_cast<std::uint32_t>(table.size() * 4);
  const std::uint32_t pixelsAt = 14 + 40 + tableBytes;
  // Counted in 64 bits so that a large size is clamped below instead of wrapping round.
  const std::uint64_t pixelBytes = RowBytes(width, bitsPerPixel) * static_cast<std::uint64_t>(height);
  const std::uint64_t fileBytes = pixelsAt + pixelBytes;
  std::vector<std::uint8_t> out;
  out.reserve(pixelsAt);
  out.push_back('B');
  out.push_back('M');
  // Both size fields are informative only; a picture past 4 GB cannot be written.
  PutU32(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(fileBytes, 0xFFFFFFFFu)));
  PutU32(out, 0);
  PutU32(out, pixelsAt);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint32_t>(bitsPerPixel));
  PutU32(out, 0);  // uncompressed
  PutU32(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(pixelBytes, 0xFFFFFFFFu)));
  PutU32(out, 2835);  // 72 dpi
  PutU32(out, 2835);
  PutU32(out, static_cast<std::uint32_t>(table.size()));
  PutU32(out, 0);
  for (const gfx::Colour c : table) {
    out.push_back(static_cast<std::uint8_t>(gfx::BlueOf(c)));
    out.push_back(static_cast<std::uint8_t>(gfx::GreenOf(c)));
    out.push_back(static_cast<std::uint8_t>(gfx::RedOf(c)));
    out.push_back(0);
  }
  return out;
}

bool WriteBmp24(std::FILE* file, int width, int height, const BmpRowSource& rows) {
  return WriteRows(file, width, height, 24, {}, rows);
}

bool WriteBmp8(std::FILE* file, int width, int height, const std::vector<gfx::Colour>& table,
               const BmpRowSource& rows) {
  return WriteRows(file, width, height, 8, table, rows);
}

}  // namespace skin_tool
