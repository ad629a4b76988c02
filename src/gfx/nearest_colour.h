#pragma once
// The colour-table entry nearest a colour, for storing display colours into
// indexed pictures. Internal to gfx.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bitmap.h"

namespace gfx::detail {

// Nearest by squared RGB distance, the lowest index on a tie; index 0 for an
// empty table. Only the entries an index of the picture's depth can address
// take part.
//
// The answers are kept in a table over the whole colour cube, filled cell by
// cell on first use: a cell is 4 x 4 x 4 neighbouring colours, whose 64
// answers make one cache line, worked out at once from the few entries that
// can win anywhere in it. A colour asked for again is then one lookup, and
// every answer is the exhaustive search's. The table is reserved whole (16 MiB
// of address space) but only the cells a picture's colours fall in are ever
// written, so only their pages take memory.
class NearestColour {
 public:
  NearestColour(const std::vector<Colour>& palette, int bitsPerPixel);
  ~NearestColour();
  NearestColour(const NearestColour&) = delete;
  NearestColour& operator=(const NearestColour&) = delete;

  // True when every entry is the nearest to its own colour (no two alike),
  // so that an index copied between pictures of this table is what storing
  // its colour would give. Worked out when first asked.
  bool EntriesAreTheirOwnNearest();

  std::uint8_t IndexOf(Colour colour) {
    const std::uint32_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    const std::uint32_t cell = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
    if (((filled_[cell >> 6] >> (cell & 63)) & 1u) == 0) FillCell(cell);
    return answers_[(static_cast<std::size_t>(cell) << 6) | ((r & 3u) << 4) | ((g & 3u) << 2) | (b & 3u)];
  }

 private:
  struct Entry {
    int red, green, blue;
  };
  void FillCell(std::uint32_t cell);

  std::vector<Entry> entries_;
  std::int8_t ownNearest_ = -1;        // EntriesAreTheirOwnNearest: -1 until asked
  std::vector<std::uint64_t> filled_;  // one bit per cell
  std::unique_ptr<std::uint8_t[]> answers_;
};

}  // namespace gfx::detail
