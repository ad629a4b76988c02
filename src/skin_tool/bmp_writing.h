#pragma once
// The BMP files import writes: 24-bit true colour, or 8 bits with a colour
// table, both uncompressed with a 40-byte header and rows bottom-up, the kind
// every reader takes. Rows are asked for one at a time, so a large picture is
// written without a second copy of it in memory.
#include <cstdint>
#include <cstdio>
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

// Writes the whole file to `file`; false when a write fails.
bool WriteBmp24(std::FILE* file, int width, int height, const BmpRowSource& rows);
bool WriteBmp8(std::FILE* file, int width, int height, const std::vector<gfx::Colour>& table, const BmpRowSource& rows);

}  // namespace skin_tool
