#pragma once
// How each pixel format stores one pixel: the one place that says it. The
// per-pixel accessors (ReadPixel, WritePixel) and the row kernels' plain loops
// both go through these; the vector kernels do the same work many pixels at a
// time and are checked against them by the tests.
// Internal to gfx.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/bitmap.h"

namespace gfx::detail {

// The fourth byte of a stored display pixel may be anything (a 32-bit BMP can
// carry alpha there); colours never include it.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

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

// --- the display format: B, G, R, and a fourth byte that is not colour --------

inline Colour LoadDisplay(const std::uint8_t* p) { return Load32(p) & kColourBits; }
// `colour` is a display colour (its top byte 0), so the fourth byte stored is 0.
inline void StoreDisplay(std::uint8_t* p, Colour colour) { Store32(p, colour); }

// --- 24-bit: B, G, R ------------------------------------------------------------

inline Colour LoadRgb24(const std::uint8_t* p) { return MakeColour(p[2], p[1], p[0]); }
inline void StoreRgb24(std::uint8_t* p, Colour colour) {
  p[0] = static_cast<std::uint8_t>(BlueOf(colour));
  p[1] = static_cast<std::uint8_t>(GreenOf(colour));
  p[2] = static_cast<std::uint8_t>(RedOf(colour));
}

// --- 16-bit: a little-endian value, its channels given by masks ---------------

inline std::uint32_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}
inline void Store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// --- indices: 8 bits a byte; 4 bits, the left pixel high; 1 bit, the left pixel
// in the top bit --------------------------------------------------------------

inline unsigned Index4At(const std::uint8_t* row, std::size_t x) {
  return (row[x >> 1] >> (((x & 1) ^ 1) << 2)) & 0x0Fu;
}
inline void PutIndex4(std::uint8_t* row, std::size_t x, unsigned index) {
  std::uint8_t& b = row[x >> 1];
  index &= 0x0Fu;
  b = static_cast<std::uint8_t>((x & 1) ? ((b & 0xF0u) | index) : ((b & 0x0Fu) | (index << 4)));
}
inline unsigned Index1At(const std::uint8_t* row, std::size_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1u; }
inline void PutIndex1(std::uint8_t* row, std::size_t x, unsigned index) {
  const unsigned bit = 7u - static_cast<unsigned>(x & 7);
  std::uint8_t& b = row[x >> 3];
  b = static_cast<std::uint8_t>((b & ~(1u << bit)) | ((index & 1u) << bit));
}

// The colour of a table index: an index past the table reads black.
inline Colour TableColour(const std::vector<Colour>& table, unsigned index) {
  return index < table.size() ? table[index] & kColourBits : kBlack;
}

// --- channels of the masked formats --------------------------------------------

// Widens a value of `width` bits to 8 bits: narrower values repeat their bits
// (5-bit 31 reads 255), wider ones keep their top 8 bits.
unsigned WidenNarrowByReplication(unsigned value, int width);  // width below 8
inline unsigned WidenByReplication(unsigned value, int width) {
  return width >= 8 ? (value >> (width - 8)) & 0xFFu : WidenNarrowByReplication(value, width);
}

// Where one colour channel lies in a pixel of a masked format: the span of its
// mask from the lowest to the highest set bit. Bits of a non-contiguous mask
// that are not set read as 0 and are never written; a zero mask reads 0.
class ChannelShape {
 public:
  explicit ChannelShape(std::uint32_t mask)
      : mask_(mask),
        shift_(mask == 0 ? 0 : std::countr_zero(mask)),
        width_(mask == 0 ? 0 : std::bit_width(mask) - shift_) {}

  // The channel's own bits of a pixel.
  unsigned Bits(std::uint32_t pixel) const { return (pixel & mask_) >> shift_; }
  unsigned Read(std::uint32_t pixel) const { return WidenByReplication(Bits(pixel), width_); }
  // Truncates an 8-bit value to the channel's width (or widens it with zeros).
  std::uint32_t Write(unsigned value8) const {
    if (width_ == 0) return 0;
    std::uint64_t v = value8 & 0xFFu;
    v = width_ <= 8 ? v >> (8 - width_) : v << (width_ - 8);
    return static_cast<std::uint32_t>(v << shift_) & mask_;
  }
  int Width() const { return width_; }

 private:
  std::uint32_t mask_;
  int shift_;
  int width_;
};

// The same channel reading through a table of every value, for runs of pixels.
class Channel : public ChannelShape {
 public:
  explicit Channel(std::uint32_t mask);
  unsigned Read(std::uint32_t pixel) const { return Width() <= 8 ? widen_[Bits(pixel)] : ChannelShape::Read(pixel); }

 private:
  std::array<std::uint8_t, 256> widen_;  // value of a channel of <= 8 bits -> 0..255; set as far as read
};

// A masked pixel as a display colour, and a display colour as a masked pixel,
// through three channels of either kind.
template <typename C>
Colour UnpackMasked(const C& red, const C& green, const C& blue, std::uint32_t pixel) {
  return MakeColour(red.Read(pixel), green.Read(pixel), blue.Read(pixel));
}
template <typename C>
std::uint32_t PackMasked(const C& red, const C& green, const C& blue, Colour colour) {
  return red.Write(RedOf(colour)) | green.Write(GreenOf(colour)) | blue.Write(BlueOf(colour));
}

}  // namespace gfx::detail
