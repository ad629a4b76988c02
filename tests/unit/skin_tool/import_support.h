#pragma once
// Shared by the import tests: a picture given as RGBA, the files import
// writes read back with the program's own reader, and what the rules say each
// written pixel must be.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/bitmap.h"

namespace importtest {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
  std::array<std::uint8_t, 4> At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

enum class Role { Keyed, Opaque };

// The colour import must write for a source pixel.
inline gfx::Colour Expected(std::array<std::uint8_t, 4> p, Role role, int threshold) {
  if (role == Role::Keyed) {
    if (p[3] < threshold) return gfx::kKeyColour;
    const gfx::Colour c = gfx::MakeColour(p[0], p[1], p[2]);
    return c == gfx::kKeyColour ? gfx::MakeColour(255, 0, 254) : c;
  }
  const auto over = [&](std::uint8_t v) { return static_cast<unsigned>((v * p[3] + 127) / 255); };
  return gfx::MakeColour(over(p[0]), over(p[1]), over(p[2]));
}

// Every pixel of the written file against the rules.
inline ::testing::AssertionResult WrittenAsTheRulesSay(const gfx::Bitmap& written, const RgbaPicture& source, Role role,
                                                       int threshold) {
  if (written.Width() != source.width || written.Height() != source.height) {
    return ::testing::AssertionFailure() << "written " << written.Width() << "x" << written.Height() << ", source "
                                         << source.width << "x" << source.height;
  }
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const gfx::Colour want = Expected(source.At(x, y), role, threshold);
      const gfx::Colour got = written.PixelAt(x, y);
      if (got != want) {
        return ::testing::AssertionFailure()
               << "at " << x << "," << y << ": written " << std::hex << got << ", the rules say " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A skin-like picture: a body of one colour on a transparent background,
// its edge smoothed (alpha falling off over a few pixels), the colour under
// the transparent pixels left black as paint programs leave it.
inline RgbaPicture SmoothedBody(int width, int height, std::array<std::uint8_t, 3> body) {
  RgbaPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
      const int alpha = std::clamp(edge * 64 - 32, 0, 255);
      std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      if (alpha > 0) {
        px[0] = body[0];
        px[1] = body[1];
        px[2] = static_cast<std::uint8_t>(body[2] + (x % 3));
      }
      px[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return p;
}

}  // namespace importtest

namespace importtest {

// One kind of input: its file's bytes, and the RGBA a correct decoder gets
// from them.
struct ImportCase {
  using File = std::function<std::vector<std::uint8_t>()>;
  using Source = std::function<RgbaPicture(const std::vector<std::uint8_t>& file)>;
  ImportCase(const char* name, const char* option, File file, Source source, int threshold = 128,
             std::string printed = "", std::size_t tableSize = 0)
      : name(name),
        option(option),
        file(std::move(file)),
        source(std::move(source)),
        threshold(threshold),
        printed(std::move(printed)),
        tableSize(tableSize) {}

  const char* name;
  const char* option;  // --skin, --screen, --scene or --sprite
  File file;
  Source source;
  int threshold;
  // Words of a line import prints about the input file ("" for none).
  std::string printed;
  // The screen is written with a colour table of this size (0: 24-bit).
  std::size_t tableSize;
};

inline void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class ImportKinds : public ::testing::TestWithParam<ImportCase> {};

}  // namespace importtest
