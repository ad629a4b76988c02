#include "bmp_writer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace samples {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::size_t RowBytes(int width, int bits) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// File header and 40-byte information header for a bottom-up picture.
std::vector<std::uint8_t> Headers(const Image& image, int bits, std::uint32_t paletteEntries) {
  const std::size_t pixelBytes = RowBytes(image.Width(), bits) * static_cast<std::size_t>(image.Height());
  const std::size_t offset = 14 + 40 + 4 * static_cast<std::size_t>(paletteEntries);
  if (pixelBytes + offset > std::numeric_limits<std::uint32_t>::max())
    throw std::runtime_error("picture too large for a BMP file");
  std::vector<std::uint8_t> out;
  out.reserve(offset + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offset + pixelBytes));
  Put32(out, 0);  // reserved
  Put32(out, static_cast<std::uint32_t>(offset));
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.Width()));
  Put32(out, static_cast<std::uint32_t>(image.Height()));
  Put16(out, 1);  // planes
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);  // uncompressed
  Put32(out, static_cast<std::uint32_t>(pixelBytes));
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, paletteEntries);
  Put32(out, 0);  // all colours matter
  return out;
}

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
  std::vector<std::uint8_t> out = Headers(image, 24, 0);
  const std::size_t padding = RowBytes(image.Width(), 24) - 3 * static_cast<std::size_t>(image.Width());
  for (int y = image.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb c = image.At(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}

std::vector<std::uint8_t> EncodeBmp8(const Image& image, const std::vector<Rgb>& palette) {
  if (palette.empty() || palette.size() > 256) throw std::runtime_error("an 8-bit colour table holds 1 to 256 colours");
  std::vector<std::uint8_t> out = Headers(image, 8, static_cast<std::uint32_t>(palette.size()));
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  const std::size_t padding = RowBytes(image.Width(), 8) - static_cast<std::size_t>(image.Width());
  for (int y = image.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width(); ++x) out.push_back(Nearest(palette, image.At(x, y)));
    out.insert(out.end(), padding, 0);
  }
  return out;
}

std::vector<Rgb> CubePalette() {
  std::vector<Rgb> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back({static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                           static_cast<std::uint8_t>(b * 51)});
  // Greys between the cube's own grey steps.
  for (int i = 1; i <= 36; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 255 / 37);
    if (v % 51 != 0) palette.push_back({v, v, v});
  }
  palette.resize(std::min<std::size_t>(palette.size(), 256));
  return palette;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace samples
