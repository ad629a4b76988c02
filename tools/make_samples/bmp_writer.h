#pragma once
// Writes pictures as Windows BMP files: 24-bit, or 8-bit with a colour table.
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace samples {

// The bytes of an uncompressed 24-bit BMP (40-byte header, rows bottom-up,
// each padded to a multiple of 4 bytes).
std::vector<std::uint8_t> EncodeBmp24(const Image& image);

// The bytes of an uncompressed 8-bit BMP with the given colour table (at most
// 256 entries); each pixel takes the nearest table colour.
std::vector<std::uint8_t> EncodeBmp8(const Image& image, const std::vector<Rgb>& palette);

// A 6 x 6 x 6 colour cube plus extra greys (under 256 colours): a table that keeps
// pictures recognisable while showing the steps of a reduced palette.
std::vector<Rgb> CubePalette();

// Writes bytes to a file; throws std::runtime_error naming the path on failure.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace samples
