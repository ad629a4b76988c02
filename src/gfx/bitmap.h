#pragma once
// Bitmaps in the pixel formats a BMP file can give, plus the display format, and
// the canvas operations the program draws with.
//
// The display format is 32-bit true colour: a pixel is the 32-bit value
// 0x00RRGGBB, stored little-endian as the bytes B, G, R, 0 (the layout of a 32-bit
// DIB, and of an uncompressed 32-bit BMP). Colour values in this API are always
// display colours. The fourth byte is not part of a colour: reading ignores it
// (a 32-bit BMP may carry alpha there) and everything this API writes stores 0.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/rect.h"

namespace gfx {

namespace detail {
class NearestColour;
struct BitmapAccess;
// Pixels come from malloc, or belong to an owner (memory shared with a
// display server) that is let go of with them.
struct PixelsDeleter {
  bool borrowed = false;
  mutable std::shared_ptr<void> owner;
  void operator()(std::uint8_t* pixels) const;
};
// Deletes out of line, so this header needs no definition of the cache.
struct ScreenIndices;
// Deletes out of line, so this header needs no definition of it.
struct ScreenIndicesDeleter {
  void operator()(ScreenIndices* indices) const;
};
}  // namespace detail

using Colour = std::uint32_t;  // 0x00RRGGBB

constexpr Colour MakeColour(unsigned r, unsigned g, unsigned b) {
  return ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr unsigned RedOf(Colour c) { return (c >> 16) & 0xFFu; }
constexpr unsigned GreenOf(Colour c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(Colour c) { return c & 0xFFu; }

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
// Magenta marks the outside of the skin and the transparent pixels of the sprite.
constexpr Colour kKeyColour = 0xFF00FF;

enum class PixelFormat : std::uint8_t {
  Indexed1,  // 1 bit per pixel, colour table
  Indexed4,  // 4 bits per pixel, colour table
  Indexed8,  // 8 bits per pixel, colour table
  Masked16,  // 16 bits per pixel with channel masks (a plain 16-bit BMP is 5-5-5)
  Rgb24,     // the bytes B, G, R
  Masked32,  // 32 bits per pixel with channel masks
  Display,   // 32-bit true colour 0x00RRGGBB; also a plain 32-bit BMP
};

int BitsPerPixel(PixelFormat format);
bool IsIndexed(PixelFormat format);

struct ChannelMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// The display format's channels as masks: a 32-bit picture with these masks
// stores display pixels as they are.
inline constexpr ChannelMasks kDisplayMasks{0x00FF0000u, 0x0000FF00u, 0x000000FFu};

// The raster operations of a canvas (Windows calls them SRCCOPY, SRCAND,
// SRCPAINT and DSTINVERT; those names are macros in <windows.h>, hence ours).
enum class CopyMode : std::uint8_t {
  SrcCopy,   // target := source
  SrcAnd,    // target := target AND source
  SrcPaint,  // target := target OR source
  DstInvert  // target := NOT target; the source is ignored
};

// No picture may hold more pixels than this; larger ones fail with "Out of memory"
// before anything is allocated.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

class Bitmap {
 public:
  // An empty picture, 0 x 0.
  Bitmap() = default;
  // A bitmap of the given size and format, every pixel zero (black, or table
  // entry 0). Throws base::Failure("Out of memory") when the storage would pass
  // kMaxPixels or the allocation fails. Negative sizes count as 0.
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Display, std::vector<Colour> palette = {},
         ChannelMasks masks = {});
  // The same, but the pixels are left as they come: for pictures whose every
  // row is written at once (a decoded file). Reading a row before writing it
  // gives no particular colour.
  struct Unfilled {};
  Bitmap(Unfilled, int width, int height, PixelFormat format, std::vector<Colour> palette = {},
         ChannelMasks masks = {});

  // A picture over pixel memory that `owner` keeps alive (a surface that the
  // platform shows straight from memory of its own): rows of `stride` bytes
  // from `pixels`, left as they are; display format unless told otherwise.
  // Throws std::invalid_argument when the rows
  // cannot hold the width or the picture passes kMaxPixels.
  struct Borrowed {};
  Bitmap(Borrowed, int width, int height, std::size_t stride, std::uint8_t* pixels, std::shared_ptr<void> owner,
         PixelFormat format = PixelFormat::Display, std::vector<Colour> palette = {}, ChannelMasks masks = {});

  // A copy whose pixels live in memory that pictures made by SharedPart share.
  // Throws base::Failure("Out of memory") as the constructor does.
  Bitmap InSharedMemory() const;
  // The rectangle of this picture as a picture of its own over the same
  // pixels: drawing on one shows in the other, and the memory lives as long
  // as either does. None when the pixels are not shared memory (see
  // InSharedMemory and Borrowed), the format has less than a byte per pixel,
  // or the rectangle does not lie wholly inside.
  std::optional<Bitmap> SharedPart(const Rect& rect) const;
  // True when both are pictures of the same pixel memory, of one size and format.
  bool SharesPixelsWith(const Bitmap& other) const;

  // For a picture of display pixels (the display format, or 32-bit of the
  // display's masks; other formats have no such byte and the answer means
  // nothing for them): true when every pixel's fourth byte is known to be 0,
  // so that it copies onto display pixels as plain bytes. So for a picture
  // made zeroed and drawn on only through this API, a display picture from
  // the BMP reader, or one ConvertToDisplay made; never for a picture over
  // borrowed memory, one made Unfilled, nor any picture once RowToWrite was
  // taken.
  bool FourthBytesClear() const { return fourthBytesClear_; }
  // Turns the picture into the display format, every fourth byte 0, keeping
  // its colours: a 24-bit picture grows by a third in its own memory (rows
  // widened from the last up), a picture of display pixels only has its
  // fourth bytes cleared where it lies (borrowed memory too), others are
  // converted into new memory. Throws base::Failure("Out of memory") as the
  // constructor does, and the picture then stays as it was.
  void ConvertToDisplay();

  // Changes whenever the pixels may have been written (a canvas operation,
  // SetPixel, RowToWrite); no two pictures ever show the same
  // value after a write, so a value remembered tells whether anything was
  // drawn on this picture since.
  std::uint64_t Stamp() const { return stamp_; }

  // Copies allocate like the constructor (and fail the same way); a moved-from
  // bitmap is empty.
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  PixelFormat Format() const { return format_; }
  const std::vector<Colour>& Palette() const { return palette_; }
  ChannelMasks Masks() const { return masks_; }

  // Rows are stored top-down, each padded to a multiple of 4 bytes.
  std::size_t Stride() const { return stride_; }
  const std::uint8_t* Row(int y) const { return data_.get() + static_cast<std::size_t>(y) * stride_; }
  // A row to write into: taking it counts as drawing on the picture (a new
  // stamp) and forgets the table indices kept beside the pixels (see indices_).
  std::uint8_t* RowToWrite(int y) {
    if (indices_) indices_.reset();
    Touch();
    fourthBytesClear_ = false;  // the caller may store anything there
    return data_.get() + static_cast<std::size_t>(y) * stride_;
  }

  // The pixel at (x, y) converted to the display format. Channels narrower than
  // 8 bits are widened by bit replication (16-bit magenta reads 255, 0, 255); a
  // zero mask reads 0; an index past the colour table reads black. A point
  // outside the picture reads black.
  Colour PixelAt(int x, int y) const;
  // Stores a display colour at (x, y) in this bitmap's own format: indexed
  // formats take the nearest table entry (squared RGB distance, lowest index on
  // a tie; index 0 when the table is empty), masked formats truncate to the
  // channel widths. A point outside the picture is ignored.
  void SetPixel(int x, int y, Colour colour);
  // True when the pixel, converted to the display format, is exactly magenta.
  bool IsKeyColour(int x, int y) const { return PixelAt(x, y) == kKeyColour; }

  // A copy of the whole picture in the display format.
  Bitmap ToDisplay() const;

  // --- canvas -----------------------------------------------------------
  // The target of a canvas operation may have any format: pixels are combined
  // as display colours and stored back in the target's own format. Operations
  // are clipped to the target and, where they read one, to the source; a
  // rectangle of zero or negative size, or one that lies partly or wholly
  // outside the source, never faults: nothing is written for pixels that have
  // no source pixel. None of them allocates, except a copy of a picture onto
  // itself, which first takes the source rectangle aside.

  // Copies source's rectangle srcRect onto dst of this canvas under the copy
  // mode; both rectangles have the same size (dst's width and height are used).
  void CopyRect(const Rect& dst, const Bitmap& source, const Rect& srcRect, CopyMode mode = CopyMode::SrcCopy);
  // The whole of source at (x, y) under the copy mode.
  void Draw(int x, int y, const Bitmap& source, CopyMode mode = CopyMode::SrcCopy);
  // Fills the rectangle with one colour.
  void FillRect(const Rect& rect, Colour colour);
  // Copies source's srcRect to dst: source pixels of exactly `replaced` (after
  // conversion to the display format) become `brush`, all others are copied.
  void BrushCopy(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour replaced, Colour brush);
  // Copies source's srcRect to dst except the source pixels of exactly `key`
  // (after conversion to the display format), which leave the target as it is.
  void KeyedCopy(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour key);

  // --- drawn and shown at once ------------------------------------------
  // For a picture shown elsewhere, in display pixels painted from it (a
  // window's surface), with its top-left corner at `at` there: CopyRect
  // (plain) or KeyedCopy onto this picture, and the rectangle drawn written
  // into `shown` as painting it from this picture then would (shown.CopyRect
  // of that rectangle of this picture). Both come out as those two calls
  // leave them. An 8-bit picture takes a plain copy from another picture in
  // one pass, the shown rectangle wholly inside `shown`: each row of the
  // source's indices in this picture's table (worked out once and kept with
  // the source, as for CopyRect) is stored, then read back as their colours
  // while it is still in the cache. Any other copy is the two calls.
  void CopyRectShown(const Rect& dst, const Bitmap& source, const Rect& srcRect, Bitmap& shown, Point at);
  void KeyedCopyShown(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour key, Bitmap& shown, Point at);

 private:
  friend struct detail::BitmapAccess;
  Bitmap(int width, int height, PixelFormat format, std::vector<Colour> palette, ChannelMasks masks, bool zeroed);
  void Touch() { stamp_ = NextStamp(); }
  // The copied area of this picture painted into `shown` at `at`.
  void ShowCopied(const CopyArea& area, Bitmap& shown, Point at) const;
  static std::uint64_t NextStamp();

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Display;
  std::vector<Colour> palette_;
  ChannelMasks masks_;
  std::size_t stride_ = 0;
  std::uint64_t stamp_ = NextStamp();
  // See FourthBytesClear: every write of this API stores 0 there, so only
  // raw rows (RowToWrite, borrowed memory, Unfilled) lose it.
  bool fourthBytesClear_ = true;
  // From calloc or malloc: a large picture's zero pages cost nothing until
  // they are written, and a picture about to be written whole (as a decoded
  // file) need not be zeroed first.
  std::unique_ptr<std::uint8_t, detail::PixelsDeleter> data_;
  // The nearest-colour answers for this picture's table, kept from one canvas
  // operation to the next: a frame drawn onto an indexed picture every tick
  // searches the table only for colours it has not met before. Copies start
  // without it.
  std::shared_ptr<detail::NearestColour> nearest_;
  // For a picture that is drawn onto an indexed picture (a frame onto the
  // screen) or drawn from onto one that is (the scene onto the frame): the
  // index of each pixel in that picture's table, kept in step by the canvas
  // operations that can, and forgotten by any other change. A frame then
  // moves indices instead of searching the table. Copies start without it.
  mutable std::unique_ptr<detail::ScreenIndices, detail::ScreenIndicesDeleter> indices_;
};

// True when the picture's format stores every display colour exactly (the
// display format, 24-bit, 32-bit with the display's masks): drawing on it
// and reading back gives the colours drawn.
bool HoldsEveryDisplayColour(const Bitmap& picture);

// Test hook: while set, every bitmap allocation asks it first (with the number
// of bytes; pictures of no pixels allocate nothing and do not ask, copies do);
// when it answers true the allocation fails with "Out of memory". Pass an empty
// function to clear it. Not thread-safe: set it only while no bitmap is made.
void SetAllocationFailureHookForTesting(std::function<bool(std::size_t bytes)> hook);

// For a large allocation made beside the bitmaps (the window region's list of
// rectangles): asks the same hook, and fails the same way when it says so.
void AskAllocationHook(std::size_t bytes);

}  // namespace gfx
