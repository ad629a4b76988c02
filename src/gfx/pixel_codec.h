#pragma once
// Reading and writing runs of pixels of any bitmap format as display colours.
// Internal to gfx: the canvas operations and the per-pixel accessors share it.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/failure.h"
#include "gfx/bitmap.h"

namespace gfx::detail {

// Display pixels are the bytes B, G, R, 0; loading them as a little-endian
// 32-bit value gives 0x00RRGGBB on any host.
inline std::uint32_t Load32(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  } else {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
}
inline void Store32(std::uint8_t* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 4);
  } else {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
  }
}

// The fourth byte of a stored display pixel may be anything (a 32-bit BMP can
// carry alpha there); colours never include it.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// True when the bitmap's pixels are display pixels as stored (Display, or
// Masked32 with the masks of a plain 32-bit picture).
bool StoresDisplayPixels(const Bitmap& bitmap);

// One colour channel of a masked format. The channel's bits are the span of
// its mask from the lowest to the highest set bit; bits of a non-contiguous
// mask that are not set read as 0 and are never written.
class Channel {
 public:
  explicit Channel(std::uint32_t mask);

  unsigned Read(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (width_ <= 8) return widen_[value];
    return (value >> (width_ - 8)) & 0xFFu;
  }
  // Truncates an 8-bit value to the channel's width.
  std::uint32_t Write(unsigned value8) const {
    if (width_ == 0) return 0;
    std::uint64_t v = value8 & 0xFFu;
    v = width_ <= 8 ? v >> (8 - width_) : v << (width_ - 8);
    return static_cast<std::uint32_t>(v << shift_) & mask_;
  }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  int width_ = 0;
  std::array<std::uint8_t, 256> widen_{};  // value of a channel of <= 8 bits -> 0..255
};

// Widens a value of `width` bits (1..8) to 8 bits by repeating its bits.
unsigned WidenByReplication(unsigned value, int width);

// One pixel, without the tables that pay off only over a run.
Colour ReadPixel(const Bitmap& bitmap, int x, int y);
void WritePixel(Bitmap& bitmap, int x, int y, Colour colour);

// Reads runs of one bitmap's pixels as display colours.
class RowReader {
 public:
  explicit RowReader(const Bitmap& bitmap);
  // Colours of pixels x .. x+count-1 of row y; the run must lie inside the bitmap.
  void Read(int y, int x, int count, Colour* out) const;

 private:
  const Bitmap& bitmap_;
  std::array<Colour, 256> table_{};  // indexed: every possible index, black past the table
  Channel red_, green_, blue_;
  bool display_ = false;
};

// Finds the colour-table entry nearest a colour: squared RGB distance, the
// lowest index on a tie. Remembers its answers for the life of the object, so a
// frame searches the table once per distinct colour rather than per pixel.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<Colour>& palette, int bitsPerPixel);
  // Inline for the common case: the colour was asked for before.
  std::uint8_t IndexOf(Colour colour) {
    colour &= kColourBits;
    if (haveLast_ && colour == lastColour_) return lastIndex_;
    if (!slots_.empty()) {
      const Slot& slot = slots_[HashOf(colour) & (slots_.size() - 1)];
      if (slot.key == colour + 1) {
        lastColour_ = colour;
        lastIndex_ = slot.index;
        return slot.index;
      }
    }
    return IndexOfUncached(colour);
  }
  // The same answer without the cache (0 for an empty table).
  std::uint8_t Search(Colour colour);

 private:
  struct Entry {
    int red, green, blue;
  };
  struct Slot {
    std::uint32_t key;  // colour + 1; 0 marks an empty slot
    std::uint8_t index;
  };
  static std::size_t HashOf(Colour colour) {
    return static_cast<std::size_t>((colour * 2654435761u) >> 16);
  }
  std::uint8_t IndexOfUncached(Colour colour);
  void Grow();
  void BuildCells();

  // The reachable entries (those an index of this depth can address), by index.
  std::vector<Entry> entries_;
  // The colour cube cut into cells; for each cell the entries that can be the
  // nearest to one of its colours, in index order (built by the first search).
  std::vector<std::uint32_t> cellStart_;  // cell c's candidates: [cellStart_[c], cellStart_[c + 1])
  std::vector<std::uint8_t> candidates_;
  std::vector<Slot> slots_;  // open addressing; a power of two in size
  std::size_t used_ = 0;
  Colour lastColour_ = 0;
  std::uint8_t lastIndex_ = 0;
  bool haveLast_ = false;
};

// The parts of a bitmap that only gfx itself works with.
struct BitmapAccess {
  // The bitmap's nearest-colour cache, made on first use.
  static NearestColour& Nearest(Bitmap& bitmap);
};

// Turns std::bad_alloc from a working buffer into the program's failure.
template <typename F>
decltype(auto) OutOfMemoryAsFailure(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    throw base::Failure(base::kOutOfMemory);
  }
}

// Writes display colours into runs of one bitmap's pixels in its own format.
class RowWriter {
 public:
  explicit RowWriter(Bitmap& bitmap);
  // Stores colours into pixels x .. x+count-1 of row y (inside the bitmap).
  void Write(int y, int x, int count, const Colour* in);

 private:
  std::uint32_t Encode(Colour colour) const {
    return red_.Write(RedOf(colour)) | green_.Write(GreenOf(colour)) |
           blue_.Write(BlueOf(colour));
  }

  Bitmap& bitmap_;
  Channel red_, green_, blue_;
  bool display_ = false;
  NearestColour* nearest_ = nullptr;  // the target's own, for indexed targets
};

}  // namespace gfx::detail
