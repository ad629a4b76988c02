#include "bmp_writing.h"

#include "bmp_file.h"

namespace skin_tool {
namespace {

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
    rows(y, std::span<std::uint8_t>(row.data(), used));
    if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
  }
  return std::fflush(file) == 0;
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

bool WriteBmp24(std::FILE* file, int width, int height, const BmpRowSource& rows) {
  return WriteRows(file, width, height, 24, {}, rows);
}

bool WriteBmp8(std::FILE* file, int width, int height, const std::vector<gfx::Colour>& table,
               const BmpRowSource& rows) {
  return WriteRows(file, width, height, 8, table, rows);
}

}  // namespace skin_tool
