#pragma once
// The BMP files import writes: 24-bit true colour, or 8 bits with a colour
// table, both uncompressed with a 40-byte header and rows bottom-up, the kind
// every reader takes. The file is made in memory, row by row, so that the
// bytes written can be looked at again (import's check) without reading them
// back.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gfx/bitmap.h"

namespace skin_tool {

// Fills one row (y counted from the top): width * 3 bytes B, G, R for a
// 24-bit file, width indices for an 8-bit one.
using BmpRowSource = std::function<void(int y, std::span<std::uint8_t> row)>;

// The file's first 54 bytes (and the table, when there is one).
std::vector<std::uint8_t> BmpHeaderBytes(int width, int height, int bitsPerPixel,
                                         const std::vector<gfx::Colour>& table);

// The whole file's bytes. Throws std::bad_alloc when they cannot be held.
std::vector<std::uint8_t> Bmp24File(int width, int height, const BmpRowSource& rows);
std::vector<std::uint8_t> Bmp8File(int width, int height, const std::vector<gfx::Colour>& table,
                                   const BmpRowSource& rows);

}  // namespace skin_tool
