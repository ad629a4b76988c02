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
#include "gfx/nearest_colour.h"
#include "gfx/pixel_packing.h"

namespace gfx::detail {

// True when the bitmap's pixels are display pixels as stored (Display, or
// Masked32 with the masks of a plain 32-bit picture).
bool StoresDisplayPixels(const Bitmap& bitmap);

// One pixel, without the tables that pay off only over a run.
Colour ReadPixel(const Bitmap& bitmap, int x, int y);
void WritePixel(Bitmap& bitmap, int x, int y, Colour colour);

// Row kernels for the formats frames pass through most (row_kernels.cpp).
// 24-bit pixels to display pixels and back, and display pixels copied with
// their fourth byte cleared.
void Rgb24ToDisplayRow(const std::uint8_t* src, int count, std::uint8_t* dst);
void DisplayToRgb24Row(const std::uint8_t* src, int count, std::uint8_t* dst);
void CopyDisplayRow(const std::uint8_t* src, int count, std::uint8_t* dst);
// The display colour of every index an 8-bit picture can hold (black past
// its table), and a row of such indices read as those colours.
using IndexColours = std::array<Colour, 256>;
IndexColours IndexColoursOf(const Bitmap& bitmap);
void IndexedToDisplayRow(const std::uint8_t* indices, int count, const IndexColours& colours, std::uint8_t* dst);
// Test hook: makes every later copy use the kernels of one level, the best
// the processor offers being chosen otherwise. False (and nothing changes)
// when the processor lacks that level.
enum class RowKernels { Plain, Ssse3 };
bool UseRowKernelsForTesting(RowKernels level);

// Display pixels one row segment at a time: kernels that convert `count`
// pixels between a row of some format and a row of display pixels (the bytes
// B, G, R, 0). A copy picks its kernels once, for the pair of formats, so no
// pixel goes through a switch or a call of its own.
using DisplayRow = std::uint8_t*;

// Reads pixels x .. x+count-1 of a row as display pixels.
class RowReader {
 public:
  explicit RowReader(const Bitmap& bitmap);
  // The run must lie inside the bitmap; `out` takes count display pixels.
  void Read(int y, int x, int count, std::uint8_t* out) const { read_(*this, y, x, count, out); }

 private:
  using Kernel = void (*)(const RowReader&, int y, int x, int count, std::uint8_t* out);
  template <PixelFormat F>
  static void ReadAs(const RowReader& r, int y, int x, int count, std::uint8_t* out);

  const Bitmap& bitmap_;
  Kernel read_;
  std::array<Colour, 256> table_;  // indexed only: every possible index, black past the table
  Channel red_, green_, blue_;
};

// Writes display pixels into pixels x .. x+count-1 of a row, in the bitmap's
// own format (indexed formats take the nearest table entry).
class RowWriter {
 public:
  explicit RowWriter(Bitmap& bitmap);
  void Write(int y, int x, int count, const std::uint8_t* in) { write_(*this, y, x, count, in); }

 private:
  using Kernel = void (*)(RowWriter&, int y, int x, int count, const std::uint8_t* in);
  template <PixelFormat F>
  static void WriteAs(RowWriter& w, int y, int x, int count, const std::uint8_t* in);
  std::uint32_t Encode(Colour colour) const { return PackMasked(red_, green_, blue_, colour); }

  Bitmap& bitmap_;
  Kernel write_;
  Channel red_, green_, blue_;
  NearestColour* nearest_ = nullptr;  // the target's own, for indexed targets
};

// The table index of every pixel of a picture, for one table (the one whose
// nearest-colour answers `table` holds): index[y * width + x].
struct ScreenIndices {
  std::shared_ptr<NearestColour> table;
  std::vector<std::uint8_t> index;
};

// The parts of a bitmap that only gfx itself works with.
struct BitmapAccess {
  // The bitmap's nearest-colour answers, made on first use.
  static NearestColour& Nearest(Bitmap& bitmap);
  static const std::shared_ptr<NearestColour>& NearestShared(Bitmap& bitmap);
  // A row to write without forgetting the kept indices: for the canvas
  // operations, which keep them in step or forget them themselves.
  static std::uint8_t* RowForWriting(Bitmap& bitmap, int y) {
    return bitmap.data_.get() + static_cast<std::size_t>(y) * bitmap.stride_;
  }
  // For a reader that has written every byte of a picture, each fourth byte 0.
  static void MarkFourthBytesClear(Bitmap& bitmap) { bitmap.fourthBytesClear_ = true; }
  static ScreenIndices* Indices(const Bitmap& bitmap) { return bitmap.indices_.get(); }
  static void SetIndices(const Bitmap& bitmap, std::unique_ptr<ScreenIndices> indices) {
    bitmap.indices_.reset(indices.release());
  }
  static void ForgetIndices(const Bitmap& bitmap) { bitmap.indices_.reset(); }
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

}  // namespace gfx::detail
