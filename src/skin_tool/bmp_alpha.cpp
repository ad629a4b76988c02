#include "bmp_alpha.h"

#include <algorithm>
#include <bit>

namespace skin_tool {
namespace {

constexpr std::size_t kHeaderSizeAt = 14;
// In headers of 56 bytes and more the alpha mask follows the three colour masks.
constexpr std::size_t kAlphaMaskAt = 14 + 40 + 12;
constexpr std::uint32_t kAlphaHeaderSize = 56;

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The mask the alpha is read through: the file's alpha mask, or the fourth
// byte when the colour masks leave it free; 0 when there is none.
std::uint32_t AlphaMask(std::span<const std::uint8_t> bytes, const gfx::BmpHeader& h, bool& fromMask) {
  fromMask = false;
  if (h.compression == gfx::BmpCompression::None) return 0xFF000000u;
  const std::uint32_t headerSize = U32(bytes, kHeaderSizeAt);
  if (headerSize >= kAlphaHeaderSize && bytes.size() >= kAlphaMaskAt + 4) {
    const std::uint32_t mask = U32(bytes, kAlphaMaskAt);
    if (mask != 0) {
      fromMask = true;
      return mask;
    }
  }
  const std::uint32_t colours = h.masks.red | h.masks.green | h.masks.blue;
  return (colours & 0xFF000000u) == 0 ? 0xFF000000u : 0;
}

// The masked value widened to 0-255, as the reader widens colour channels.
std::uint8_t Widened(std::uint32_t pixel, std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask >> shift);
  const std::uint32_t value = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  std::uint32_t wide = 0;
  int filled = 0;
  for (; filled < 8; filled += bits) wide = (wide << bits) | value;
  return static_cast<std::uint8_t>(wide >> (filled - 8));
}

}  // namespace

std::optional<BmpAlpha> ReadBmpAlpha(std::span<const std::uint8_t> bytes, const gfx::BmpHeader& h) {
  if (h.bitsPerPixel != 32) return std::nullopt;
  if (h.compression != gfx::BmpCompression::None && h.compression != gfx::BmpCompression::BitFields) {
    return std::nullopt;
  }
  if (h.width <= 0 || h.height <= 0 || h.width * h.height > gfx::kMaxPixels) return std::nullopt;
  BmpAlpha result;
  const std::uint32_t mask = AlphaMask(bytes, h, result.fromMask);
  if (mask == 0) return std::nullopt;
  const std::size_t width = static_cast<std::size_t>(h.width);
  const std::size_t height = static_cast<std::size_t>(h.height);
  const std::size_t rowBytes = width * 4;
  const std::size_t start = std::min(h.pixelOffset, bytes.size());
  result.alpha.assign(width * height, 255);
  bool varies = false;
  std::optional<std::uint8_t> first;
  for (std::size_t line = 0; line < height; ++line) {
    const std::size_t at = start + line * rowBytes;
    if (at >= bytes.size() || bytes.size() - at < rowBytes) break;  // a row the file lacks
    const std::size_t y = h.topDown ? line : height - 1 - line;
    std::uint8_t* out = result.alpha.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t a = Widened(U32(bytes, at + x * 4), mask);
      out[x] = a;
      if (!first) first = a;
      varies = varies || a != *first;
    }
  }
  if (!varies) return std::nullopt;
  return result;
}

}  // namespace skin_tool
