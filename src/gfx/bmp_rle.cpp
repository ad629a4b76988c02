#include "gfx/bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "gfx/pixel_codec.h"

namespace gfx {
namespace {

// After a zero count, the second byte is one of these escapes; any larger
// value starts an absolute run of that many pixels.
constexpr unsigned kEndOfLine = 0;
constexpr unsigned kEndOfBitmap = 1;
constexpr unsigned kDelta = 2;

// Where the decoded pixels go: the current line and column, kept inside the
// picture. Runs are cut to the line's end, so each pixel is written once and no
// pixel asks where it lies.
class RleTarget {
 public:
  RleTarget(const std::vector<Colour>& table, Bitmap& target)
      : width_(target.Width()), height_(target.Height()), target_(target) {
    // Every index a byte can hold, black past the table.
    for (std::size_t i = 0; i < colours_.size(); ++i)
      colours_[i] = detail::TableColour(table, static_cast<unsigned>(i));
    SeekLine();
  }

  bool Done() const { return line_ >= height_; }
  void EndOfLine() {
    x_ = 0;
    ++line_;
    SeekLine();
  }
  void Move(int dx, int dy) {
    x_ = std::min(x_ + dx, width_);  // clamped so a run of deltas cannot overflow
    line_ += dy;
    SeekLine();
  }
  // `count` pixels alternating between two indices (the same one for RLE8).
  void Run(unsigned count, unsigned first, unsigned second) {
    const int n = std::min(static_cast<int>(count), width_ - x_);
    if (n <= 0) return;
    const std::uint32_t a = colours_[first & 0xFFu], b = colours_[second & 0xFFu];
    std::uint8_t* p = row_ + static_cast<std::size_t>(x_) * 4;
    for (int i = 0; i < n; ++i) detail::StoreDisplay(p + 4 * i, (i & 1) ? b : a);
    x_ += n;
  }
  // One pixel of an absolute run.
  void Put(unsigned index) {
    if (x_ >= width_) return;
    detail::StoreDisplay(row_ + static_cast<std::size_t>(x_) * 4, colours_[index & 0xFFu]);
    ++x_;
  }

 private:
  // The first line of the data is the bottom row. A line past the picture
  // ends the decoding (Done), so it needs no row.
  void SeekLine() {
    if (line_ < height_) row_ = target_.RowToWrite(height_ - 1 - line_);
  }

  int width_;
  int height_;
  Bitmap& target_;
  std::array<std::uint32_t, 256> colours_{};
  std::uint8_t* row_ = nullptr;
  int x_ = 0;
  int line_ = 0;
};

}  // namespace

void DecodeBmpRle(std::span<const std::uint8_t> data, int bitsPerPixel, const std::vector<Colour>& colourTable,
                  Bitmap& target) {
  RleTarget out(colourTable, target);
  const bool four = bitsPerPixel == 4;
  std::size_t i = 0;
  // Every pass consumes at least two bytes, so the loop ends with the data.
  while (i + 2 <= data.size() && !out.Done()) {
    const unsigned count = data[i];
    const unsigned value = data[i + 1];
    i += 2;
    if (count > 0) {
      if (four) {
        out.Run(count, value >> 4, value & 0x0F);
      } else {
        out.Run(count, value, value);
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
