#pragma once
// Writes Windows BMP files field by field. The defaults make a valid
// uncompressed file whose rows follow the colour table; every field can be
// given a wrong value on purpose, which is what the reader's tests do. The
// sample generator, the tests and the benchmarks all write their pictures
// through here.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bmpfile {

using Bytes = std::vector<std::uint8_t>;
using Colour = std::uint32_t;  // 0x00RRGGBB, as the program's own colours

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

struct BmpFile {
  std::uint32_t headerSize = 40;  // 12 writes the old core header
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::optional<std::uint32_t> coloursUsed;  // default: the table's size
  std::vector<Colour> table;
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
    b.reserve(pixelsAt + pixels.size());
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
      PutU32(b, 2835);  // 72 dpi
      PutU32(b, 2835);
      PutU32(b, coloursUsed.value_or(static_cast<std::uint32_t>(table.size())));
      PutU32(b, 0);  // all colours matter
      if (headerSize > 40) {
        for (std::uint32_t m : masks) PutU32(b, m);
        b.resize(14 + headerSize, 0);
      }
    }
    if (headerSize <= 40) {
      for (std::uint32_t m : masks) PutU32(b, m);
    }
    for (Colour c : table) {
      b.push_back(static_cast<std::uint8_t>(c));        // blue
      b.push_back(static_cast<std::uint8_t>(c >> 8));   // green
      b.push_back(static_cast<std::uint8_t>(c >> 16));  // red
      if (!core) b.push_back(0);
    }
    b.insert(b.end(), gap.begin(), gap.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
  }
};

// An uncompressed 24-bit file, rows bottom-up: pixelAt(x, y) with y counted
// from the top.
inline Bytes Rgb24(int width, int height, const std::function<Colour(int x, int y)>& pixelAt) {
  BmpFile f;
  f.bits = 24;
  f.width = width;
  f.height = height;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  f.pixels.reserve(stride * static_cast<std::size_t>(height > 0 ? height : 0));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Colour c = pixelAt(x, y);
      f.pixels.push_back(static_cast<std::uint8_t>(c));
      f.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
      f.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
    }
    while (f.pixels.size() % 4 != 0) f.pixels.push_back(0);
  }
  return f.Build();
}

// An uncompressed 8-bit file with a colour table, rows bottom-up: indexAt(x, y)
// with y counted from the top.
inline Bytes Indexed8(int width, int height, const std::vector<Colour>& table,
                      const std::function<std::uint8_t(int x, int y)>& indexAt) {
  BmpFile f;
  f.bits = 8;
  f.width = width;
  f.height = height;
  f.table = table;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) f.pixels.push_back(indexAt(x, y));
    while (f.pixels.size() % 4 != 0) f.pixels.push_back(0);
  }
  return f.Build();
}

}  // namespace bmpfile
