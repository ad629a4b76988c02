#include "gfx/bmp_rle.h"

#include <algorithm>
#include <cstddef>

namespace gfx {
namespace {

// After a zero count, the second byte is one of these escapes; any larger
// value starts an absolute run of that many pixels.
constexpr unsigned kEndOfLine = 0;
constexpr unsigned kEndOfBitmap = 1;
constexpr unsigned kDelta = 2;

class RleTarget {
 public:
  RleTarget(const std::vector<Colour>& table, Bitmap& target)
      : table_(table), target_(target), width_(target.Width()), height_(target.Height()) {}

  bool Done() const { return line_ >= height_; }
  void EndOfLine() { x_ = 0; ++line_; }
  void Move(int dx, int dy) {
    x_ = std::min(x_ + dx, width_);  // clamped so a run of deltas cannot overflow
    line_ += dy;
  }
  void Put(unsigned index) {
    if (x_ < width_ && line_ < height_) {
      const Colour c = index < table_.size() ? table_[index] : kBlack;
      // The first line of the data is the bottom row.
      std::uint8_t* p = target_.Row(height_ - 1 - line_) + static_cast<std::size_t>(x_) * 4;
      p[0] = static_cast<std::uint8_t>(BlueOf(c));
      p[1] = static_cast<std::uint8_t>(GreenOf(c));
      p[2] = static_cast<std::uint8_t>(RedOf(c));
      p[3] = 0;
    }
    if (x_ < width_) ++x_;
  }

 private:
  const std::vector<Colour>& table_;
  Bitmap& target_;
  int width_;
  int height_;
  int x_ = 0;
  int line_ = 0;
};

}  // namespace

void DecodeBmpRle(std::span<const std::uint8_t> data, int bitsPerPixel,
                  const std::vector<Colour>& colourTable, Bitmap& target) {
  RleTarget out(colourTable, target);
  const bool four = bitsPerPixel == 4;
  std::size_t i = 0;
  // Every pass consumes at least two bytes, so the loop ends with the data.
  while (i + 2 <= data.size() && !out.Done()) {
    const unsigned count = data[i];
    const unsigned value = data[i + 1];
    i += 2;
    if (count > 0) {
      for (unsigned n = 0; n < count; ++n) {
        out.Put(four ? ((n % 2 == 0) ? value >> 4 : value & 0x0F) : value);
      }
      continue;
    }
    if (value == kEndOfLine) {
      out.EndOfLine();
    } else if (value == kEndOfBitmap) {
      return;
    } else if (value == kDelta) {
      if (i + 2 > data.size()) return;
      out.Move(data[i], data[i + 1]);
      i += 2;
    } else {
      // An absolute run: `value` pixels, padded to a 16-bit boundary.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      const std::size_t available = std::min(bytes, data.size() - i);
      for (unsigned n = 0; n < value; ++n) {
        const std::size_t b = four ? n / 2 : n;
        if (b >= available) break;
        out.Put(four ? ((n % 2 == 0) ? data[i + b] >> 4 : data[i + b] & 0x0F) : data[i + b]);
      }
      i += bytes + (bytes % 2);
    }
  }
}

}  // namespace gfx
