#pragma once
// Pictures and BMP files for the benchmarks, drawn by code: photo-like content
// (smooth shading with fine grain, tens of thousands of distinct colours), as
// users draw scenes, and the timing of an operation against a memcpy of its
// output in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bmp_file.h"
#include "memcpy_ratio.h"

namespace bench {

struct Rgb {
  std::uint8_t r, g, b;
};

// A photo-like colour at (x, y): broad waves of colour, a soft vignette, and a
// grain of a few levels, so neighbouring pixels differ slightly as in a photo.
inline Rgb PhotoColour(int x, int y) {
  const double fx = x * 0.0041, fy = y * 0.0053;
  const double r = 128 + 90 * std::sin(fx * 1.7 + fy * 0.6) + 30 * std::sin(fx * 7.1 - fy * 3.3);
  const double g = 120 + 80 * std::sin(fx * 0.9 - fy * 1.4 + 1.0) + 35 * std::cos(fy * 6.3 + fx * 2.2);
  const double b = 110 + 100 * std::cos(fx * 1.1 + fy * 1.9) + 25 * std::sin(fx * 5.5 + fy * 5.9);
  const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  const int grain = static_cast<int>((h >> 7) % 7) - 3;
  const auto level = [grain](double v) {
    const int i = static_cast<int>(v) + grain;
    return static_cast<std::uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
  };
  return {level(r), level(g), level(b)};
}

inline bmpfile::Colour ColourOf(Rgb c) {
  return (static_cast<bmpfile::Colour>(c.r) << 16) | (static_cast<bmpfile::Colour>(c.g) << 8) | c.b;
}

// A picture as a function of (x, y) -> Rgb, written as a 24- or 32-bit BMP.
template <typename ColourAt>
std::vector<std::uint8_t> EncodeTrueColour(int w, int h, int bits, ColourAt at) {
  return bmpfile::TrueColour(w, h, bits, [&at](int x, int y) { return ColourOf(at(x, y)); });
}

// 256 colours: 8 levels of red and green, 4 of blue.
inline std::vector<Rgb> Palette332() {
  std::vector<Rgb> table;
  for (int i = 0; i < 256; ++i) {
    table.push_back({static_cast<std::uint8_t>(((i >> 5) & 7) * 255 / 7),
                     static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7),
                     static_cast<std::uint8_t>((i & 3) * 255 / 3)});
  }
  return table;
}

// A picture of indices as a function of (x, y) -> index, as an 8-bit BMP with
// the given table, uncompressed or RLE8 (runs where neighbours repeat,
// absolute runs elsewhere).
template <typename IndexAt>
std::vector<std::uint8_t> EncodeIndexed8(int w, int h, const std::vector<Rgb>& table, bool rle, IndexAt at) {
  std::vector<bmpfile::Colour> colours;
  colours.reserve(table.size());
  for (const Rgb& c : table) colours.push_back(ColourOf(c));
  return bmpfile::Indexed8(
      w, h, colours, [&at](int x, int y) { return static_cast<std::uint8_t>(at(x, y)); }, rle);
}

// The 3-3-2 index of a photo-like colour, so an 8-bit picture has photo-like
// structure too.
inline std::uint8_t PhotoIndex(int x, int y) {
  const Rgb c = PhotoColour(x, y);
  return static_cast<std::uint8_t>((c.r >> 5) << 5 | (c.g >> 5) << 2 | (c.b >> 6));
}

}  // namespace bench
