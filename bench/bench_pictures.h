#pragma once
// Pictures and BMP files for the benchmarks, drawn by code: photo-like content
// (smooth shading with fine grain, tens of thousands of distinct colours), as
// users draw scenes, and the timing of an operation against a memcpy of its
// output in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

inline void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// File header and 40-byte information header; rows bottom-up.
inline std::vector<std::uint8_t> BmpHeaders(int w, int h, int bits, std::uint32_t compression,
                                            std::uint32_t tableEntries) {
  std::vector<std::uint8_t> out{'B', 'M'};
  Put32(out, 0);  // file size: not used by readers
  Put32(out, 0);
  Put32(out, 54 + 4 * tableEntries);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, compression);
  Put32(out, 0);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, tableEntries);
  Put32(out, 0);
  return out;
}

// A picture as a function of (x, y) -> Rgb, written as a 24- or 32-bit BMP.
template <typename ColourAt>
std::vector<std::uint8_t> EncodeTrueColour(int w, int h, int bits, ColourAt at) {
  std::vector<std::uint8_t> out = BmpHeaders(w, h, bits, 0, 0);
  const std::size_t bytesPerPixel = static_cast<std::size_t>(bits) / 8;
  const std::size_t stride = (static_cast<std::size_t>(w) * bytesPerPixel + 3) & ~std::size_t{3};
  out.reserve(out.size() + stride * static_cast<std::size_t>(h));
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = at(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
      if (bits == 32) out.push_back(0);
    }
    for (std::size_t p = static_cast<std::size_t>(w) * bytesPerPixel; p < stride; ++p) out.push_back(0);
  }
  return out;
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

inline void PutTable(std::vector<std::uint8_t>& out, const std::vector<Rgb>& table) {
  for (const Rgb& c : table) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
}

// A picture of indices as a function of (x, y) -> index, as an 8-bit BMP with
// the given table, uncompressed or RLE8 (runs where neighbours repeat,
// absolute runs elsewhere).
template <typename IndexAt>
std::vector<std::uint8_t> EncodeIndexed8(int w, int h, const std::vector<Rgb>& table, bool rle,
                                         IndexAt at) {
  std::vector<std::uint8_t> out =
      BmpHeaders(w, h, 8, rle ? 1u : 0u, static_cast<std::uint32_t>(table.size()));
  PutTable(out, table);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = at(x, y);
    if (!rle) {
      out.insert(out.end(), row.begin(), row.end());
      for (int p = w; p % 4 != 0; ++p) out.push_back(0);
      continue;
    }
    std::size_t x = 0;
    while (x < row.size()) {
      std::size_t run = 1;
      while (x + run < row.size() && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 3 || row.size() - x < 3) {
        out.push_back(static_cast<std::uint8_t>(run));
        out.push_back(row[x]);
        x += run;
        continue;
      }
      // An absolute run up to the next repeat of three.
      std::size_t n = 0;
      while (x + n < row.size() && n < 255 &&
             !(x + n + 2 < row.size() && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]))
        ++n;
      if (n < 3) n = std::min<std::size_t>(3, row.size() - x);
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(x),
                 row.begin() + static_cast<std::ptrdiff_t>(x + n));
      if (n % 2) out.push_back(0);
      x += n;
    }
    out.push_back(0);
    out.push_back(0);  // end of line
  }
  out.push_back(0);
  out.push_back(1);  // end of picture
  return out;
}

// The 3-3-2 index of a photo-like colour, so an 8-bit picture has photo-like
// structure too.
inline std::uint8_t PhotoIndex(int x, int y) {
  const Rgb c = PhotoColour(x, y);
  return static_cast<std::uint8_t>((c.r >> 5) << 5 | (c.g >> 5) << 2 | (c.b >> 6));
}

using Clock = std::chrono::steady_clock;

// Times `op` and, right after it in each iteration, a memcpy of `bytes`; the
// counter memcpy_ratio is (time of op) / (time of the memcpy).
template <typename Op>
void TimeAgainstMemcpy(benchmark::State& state, std::size_t bytes, Op op) {
  std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
  double opSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    op();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    opSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["memcpy_ratio"] = copySeconds > 0 ? opSeconds / copySeconds : 0;
}

}  // namespace bench
