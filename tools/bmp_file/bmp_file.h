#pragma once
// Writes Windows BMP files field by field. The defaults make a valid
// uncompressed file whose rows follow the colour table; every field can be
// given a wrong value on purpose, which is what the reader's tests do. The
// sample generator, the tests, the benchmarks and miniview-skin import all
// write their pictures through here (import streams its rows after Header()).
#include <algorithm>
#include <cstddef>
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
  std::vector<std::uint32_t> masks;          // after a 40-byte header, inside larger ones
  Bytes gap;                                 // between the table and the pixels
  std::optional<std::uint32_t> pixelOffset;  // default: where the pixels are
  Bytes pixels;
  // The pixel bytes the size fields count; default: pixels' own. A writer that
  // streams its rows after Header() says how many will follow.
  std::optional<std::uint64_t> pixelBytes;

  // The file: Header() followed by the pixels.
  Bytes Build() const {
    Bytes b = Header();
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
  }

  // Everything before the pixels. Both size fields are informative only: past
  // 4 GB they read 0xFFFFFFFF.
  Bytes Header() const {
    const bool core = headerSize == 12;
    const std::size_t masksAfter = (headerSize <= 40) ? masks.size() * 4 : 0;
    const std::size_t tableAt = 14 + headerSize + masksAfter;
    const std::size_t pixelsAt = tableAt + table.size() * (core ? 3 : 4) + gap.size();
    const std::uint64_t imageBytes = pixelBytes.value_or(pixels.size());
    const auto field = [](std::uint64_t v) {
      return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFu));
    };

    Bytes b;
    b.reserve(pixelsAt + pixels.size());
    b.push_back('B');
    b.push_back('M');
    PutU32(b, field(pixelsAt + imageBytes));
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
      PutU32(b, field(imageBytes));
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
    return b;
  }
};

// An uncompressed true-colour file of 24 or 32 bits per pixel, rows bottom-up:
// pixelAt(x, y) with y counted from the top.
inline Bytes TrueColour(int width, int height, int bits, const std::function<Colour(int x, int y)>& pixelAt) {
  BmpFile f;
  f.bits = static_cast<std::uint16_t>(bits);
  f.width = width;
  f.height = height;
  const std::size_t stride =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) / 8 + 3) & ~std::size_t{3};
  f.pixels.reserve(stride * static_cast<std::size_t>(height > 0 ? height : 0));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Colour c = pixelAt(x, y);
      f.pixels.push_back(static_cast<std::uint8_t>(c));
      f.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
      f.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
      if (bits == 32) f.pixels.push_back(0);
    }
    while (f.pixels.size() % 4 != 0) f.pixels.push_back(0);
  }
  return f.Build();
}

inline Bytes Rgb24(int width, int height, const std::function<Colour(int x, int y)>& pixelAt) {
  return TrueColour(width, height, 24, pixelAt);
}

// One row of 8-bit indices run-length encoded: repeats of three or more as
// runs, the rest as absolute runs, then the end of the line.
inline void AppendRle8Row(Bytes& out, const Bytes& row) {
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
    if (n % 2 != 0) out.push_back(0);  // absolute runs keep to 16-bit boundaries
    x += n;
  }
  out.push_back(0);
  out.push_back(0);  // end of line
}

// An 8-bit file with a colour table, rows bottom-up, uncompressed or run-length
// encoded (RLE8): indexAt(x, y) with y counted from the top.
inline Bytes Indexed8(int width, int height, const std::vector<Colour>& table,
                      const std::function<std::uint8_t(int x, int y)>& indexAt, bool rle = false) {
  BmpFile f;
  f.bits = 8;
  f.compression = rle ? 1 : 0;
  f.width = width;
  f.height = height;
  f.table = table;
  Bytes row(static_cast<std::size_t>(width > 0 ? width : 0));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = indexAt(x, y);
    if (rle) {
      AppendRle8Row(f.pixels, row);
      continue;
    }
    f.pixels.insert(f.pixels.end(), row.begin(), row.end());
    while (f.pixels.size() % 4 != 0) f.pixels.push_back(0);
  }
  if (rle) {
    f.pixels.push_back(0);
    f.pixels.push_back(1);  // end of picture
  }
  return f.Build();
}

}  // namespace bmpfile
