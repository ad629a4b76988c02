#pragma once
// Builds small BMP files byte by byte for the reader's tests. Every field can be
// set to a wrong value on purpose; the defaults make a valid file.
#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/bitmap.h"

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// Rows as given, each padded with zeros to a multiple of 4 bytes.
inline Bytes PaddedRows(const std::vector<Bytes>& rows) {
  Bytes out;
  for (const Bytes& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    while (out.size() % 4 != 0) out.push_back(0);
  }
  return out;
}

struct TestBmp {
  std::uint32_t headerSize = 40;  // 12 writes the old core header
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::optional<std::uint32_t> coloursUsed;  // default: the table's size
  std::vector<gfx::Colour> table;
  std::vector<std::uint32_t> masks;  // after a 40-byte header, inside larger ones
  Bytes gap;                         // between the table and the pixels
  std::optional<std::uint32_t> pixelOffset;  // default: where the pixels are
  Bytes pixels;

  Bytes Build() const {
    const bool core = headerSize == 12;
    const std::size_t masksAfter = (headerSize <= 40) ? masks.size() * 4 : 0;
    const std::size_t tableAt = 14 + headerSize + masksAfter;
    const std::size_t pixelsAt = tableAt + table.size() * (core ? 3 : 4) + gap.size();

    Bytes b;
    b.push_back('B');
    b.push_back('M');
    PutU32(b, static_cast<std::uint32_t>(pixelsAt + pixels.size()));
    PutU32(b, 0);
    PutU32(b, pixelOffset.value_or(static_cast<std::uint32_t>(pixelsAt)));
    PutU32(b, headerSize);
    if (core) {
      PutU16(b, static_cast<std::uint32_t>(width));
      PutU16(b, static_cast<std::uint32_t>(height));
      PutU16(b, planes);
      PutU16(b, bits);
    } else {
      PutU32(b, static_cast<std::uint32_t>(width));
      PutU32(b, static_cast<std::uint32_t>(height));
      PutU16(b, planes);
      PutU16(b, bits);
      PutU32(b, compression);
      PutU32(b, static_cast<std::uint32_t>(pixels.size()));
      PutU32(b, 2835);
      PutU32(b, 2835);
      PutU32(b, coloursUsed.value_or(static_cast<std::uint32_t>(table.size())));
      PutU32(b, 0);
      if (headerSize > 40) {
        for (std::uint32_t m : masks) PutU32(b, m);
        b.resize(14 + headerSize, 0);
      }
    }
    if (headerSize <= 40) {
      for (std::uint32_t m : masks) PutU32(b, m);
    }
    for (gfx::Colour c : table) {
      b.push_back(static_cast<std::uint8_t>(gfx::BlueOf(c)));
      b.push_back(static_cast<std::uint8_t>(gfx::GreenOf(c)));
      b.push_back(static_cast<std::uint8_t>(gfx::RedOf(c)));
      if (!core) b.push_back(0);
    }
    b.insert(b.end(), gap.begin(), gap.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
  }
};

}  // namespace bmptest
