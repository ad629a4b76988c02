/*
 * Turns a picture into the bytes of a BMP file and puts bytes on disk. Both encoders first check
 * the size, then hand the shared BMP writer a callback that it calls once per pixel, so row order
 * and padding are settled there. The 8-bit path also converts the palette to a colour table and
 * matches each pixel against it.
 */
#include "bmp_writer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "bmp_file.h"

namespace samples {

namespace {

bmpfile::Colour ColourOf(Rgb c) {
  return (static_cast<bmpfile::Colour>(c.r) << 16) | (static_cast<bmpfile::Colour>(c.g) << 8) | c.b;
}

// Rows round up to 4 bytes: 3 pixels of 24 bits are 72 bits, giving 12 bytes. The total must fit
// the header's 32-bit size fields.
void CheckFits(const Image& image, int bits, std::size_t paletteEntries) {
  const std::size_t rowBytes = (static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
  const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(image.Height());
  if (pixelBytes + 14 + 40 + 4 * paletteEntries > std::numeric_limits<std::uint32_t>::max())
    throw std::runtime_error("picture too large for a BMP file");
}

// Smallest squared RGB distance wins; on a tie the earlier entry stays. The index fits a byte
// because EncodeBmp8 caps the palette at 256.
std::uint8_t Nearest(const std::vector<Rgb>& palette, Rgb c) {
  int best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    const long d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const Image& image) {
  CheckFits(image, 24, 0);
  return bmpfile::Rgb24(image.Width(), image.Height(), [&image](int x, int y) { return ColourOf(image.At(x, y)); });
}

std::vector<std::uint8_t> EncodeBmp8(const Image& image, const std::vector<Rgb>& palette) {
  if (palette.empty() || palette.size() > 256) throw std::runtime_error("an 8-bit colour table holds 1 to 256 colours");
  CheckFits(image, 8, palette.size());
  std::vector<bmpfile::Colour> table;
  table.reserve(palette.size());
  for (const Rgb& c : palette) table.push_back(ColourOf(c));
  return bmpfile::Indexed8(image.Width(), image.Height(), table,
                           [&](int x, int y) { return Nearest(palette, image.At(x, y)); });
}

std::vector<Rgb> CubePalette() {
  std::vector<Rgb> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back(
            {static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51), static_cast<std::uint8_t>(b * 51)});
  // Greys between the cube's own grey steps.
  for (int i = 1; i <= 36; ++i) {
    // Runs from 6 (i = 1) to 248 (i = 36); with the cube's 216 colours that makes 252 entries.
    const auto v = static_cast<std::uint8_t>(i * 255 / 37);
    if (v % 51 != 0) palette.push_back({v, v, v});
  }
  palette.resize(std::min<std::size_t>(palette.size(), 256));
  return palette;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the check below catches a late write error as well as a
  // failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace samples
