#include "gfx/bitmap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/failure.h"
#include "gfx/pixel_codec.h"

namespace gfx {

namespace {

std::function<bool(std::size_t)>& AllocationHook() {
  static std::function<bool(std::size_t)> hook;
  return hook;
}

[[noreturn]] void ThrowOutOfMemory() { throw base::Failure(base::kOutOfMemory); }

using Pixels = std::unique_ptr<std::uint8_t, detail::PixelsDeleter>;

// Storage for `bytes` bytes, zeroed or not; every way it can fail becomes
// "Out of memory".
Pixels AllocatePixels(std::size_t bytes, bool zeroed) {
  if (bytes == 0) return nullptr;
  if (const auto& hook = AllocationHook(); hook && hook(bytes)) ThrowOutOfMemory();
  // Both calls pair with the std::free in PixelsDeleter, so another allocator here would need
  // another release there.
  void* p = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (p == nullptr) ThrowOutOfMemory();
  return Pixels(static_cast<std::uint8_t*>(p));
}

}  // namespace

// Runs only for a non-null pointer, as unique_ptr does. Borrowed pixels are never freed here:
// dropping this reference lets the owner go once no other picture holds it. The member is mutable
// because the call operator is const.
void detail::PixelsDeleter::operator()(std::uint8_t* pixels) const {
  if (borrowed) {
    owner.reset();
  } else {
    std::free(pixels);
  }
}

int BitsPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Indexed1: return 1;
    case PixelFormat::Indexed4: return 4;
    case PixelFormat::Indexed8: return 8;
    case PixelFormat::Masked16: return 16;
    case PixelFormat::Rgb24: return 24;
    case PixelFormat::Masked32: return 32;
    case PixelFormat::Display: return 32;
  }
  // Reached only by a value that is none of the enumerators.
  return 32;
}

bool IsIndexed(PixelFormat format) {
  return format == PixelFormat::Indexed1 || format == PixelFormat::Indexed4 || format == PixelFormat::Indexed8;
}

void SetAllocationFailureHookForTesting(std::function<bool(std::size_t bytes)> hook) {
  AllocationHook() = std::move(hook);
}

void AskAllocationHook(std::size_t bytes) {
  if (const auto& hook = AllocationHook(); hook && hook(bytes)) ThrowOutOfMemory();
}

Bitmap::Bitmap(int width, int height, PixelFormat format, std::vector<Colour> palette, ChannelMasks masks)
    : Bitmap(width, height, format, std::move(palette), masks, true) {}

Bitmap::Bitmap(Unfilled, int width, int height, PixelFormat format, std::vector<Colour> palette, ChannelMasks masks)
    : Bitmap(width, height, format, std::move(palette), masks, false) {}

Bitmap::Bitmap(int width, int height, PixelFormat format, std::vector<Colour> palette, ChannelMasks masks, bool zeroed)
    : format_(format), palette_(std::move(palette)), masks_(masks) {
  const std::int64_t w = width > 0 ? width : 0;
  const std::int64_t h = height > 0 ? height : 0;
  // w and h are below 2^31, so these products cannot overflow 64 bits; the
  // pixel limit keeps the byte count far below what size_t holds.
  if (w * h > kMaxPixels) ThrowOutOfMemory();
  const std::int64_t stride = (w * BitsPerPixel(format) + 31) / 32 * 4;
  const std::int64_t bytes = stride * h;
  data_ = AllocatePixels(static_cast<std::size_t>(bytes), zeroed);
  fourthBytesClear_ = zeroed;
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  stride_ = static_cast<std::size_t>(stride);
}

Bitmap::Bitmap(Borrowed, int width, int height, std::size_t stride, std::uint8_t* pixels, std::shared_ptr<void> owner,
               PixelFormat format, std::vector<Colour> palette, ChannelMasks masks)
    : format_(format), palette_(std::move(palette)), masks_(masks) {
  const std::int64_t w = width > 0 ? width : 0;
  const std::int64_t h = height > 0 ? height : 0;
  const int bits = BitsPerPixel(format);
  if (w * h > kMaxPixels) throw std::invalid_argument("picture too large");
  if (w * h > 0 && (pixels == nullptr || stride * 8 < static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) ||
                    stride % 4 != 0))
    throw std::invalid_argument("rows too short for the picture");
  data_ = Pixels(w * h > 0 ? pixels : nullptr, detail::PixelsDeleter{true, std::move(owner)});
  // Memory of another owner may hold anything, and may be written past us.
  fourthBytesClear_ = false;
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  stride_ = w * h > 0 ? stride : 0;
}

Bitmap::~Bitmap() = default;

// One counter serves all pictures, starting at 1. Relaxed order is enough because only the
// uniqueness of each value matters, not its order against other memory.
std::uint64_t Bitmap::NextStamp() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The copy moves to the heap and becomes the owner of the pixels that the returned picture
// borrows. Pointer and stride are read beforehand because `memory` is moved from in the final
// call.
Bitmap Bitmap::InSharedMemory() const {
  auto memory = std::make_shared<Bitmap>(*this);
  std::uint8_t* pixels = memory->Empty() ? nullptr : memory->data_.get();
  const std::size_t stride = memory->stride_;
  return Bitmap(Borrowed{}, width_, height_, stride, pixels, std::move(memory), format_, palette_, masks_);
}

std::optional<Bitmap> Bitmap::SharedPart(const Rect& rect) const {
  const detail::PixelsDeleter& memory = data_.get_deleter();
  const int bits = BitsPerPixel(format_);
  if (!memory.borrowed || !memory.owner || bits % 8 != 0 || rect.Empty()) return std::nullopt;
  if (!Encloses({0, 0, width_, height_}, rect)) return std::nullopt;
  // The part keeps the whole picture's stride, so its rows step over the neighbouring pixels. With
  // a stride of 40 at 32 bits, left 2 and top 3 start at byte 3 * 40 + 2 * 4 = 128.
  std::uint8_t* first = data_.get() + static_cast<std::size_t>(rect.top) * stride_ +
                        static_cast<std::size_t>(rect.left) * static_cast<std::size_t>(bits / 8);
  return Bitmap(Borrowed{}, rect.width, rect.height, stride_, first, memory.owner, format_, palette_, masks_);
}

bool Bitmap::SharesPixelsWith(const Bitmap& other) const {
  return data_ != nullptr && data_.get() == other.data_.get() && stride_ == other.stride_ && width_ == other.width_ &&
         height_ == other.height_ && format_ == other.format_ && palette_ == other.palette_ && masks_ == other.masks_;
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      palette_(other.palette_),
      masks_(other.masks_),
      stride_((static_cast<std::size_t>(other.width_) * static_cast<std::size_t>(BitsPerPixel(other.format_)) + 31) /
              32 * 4),
      fourthBytesClear_(other.fourthBytesClear_),
      data_(AllocatePixels(stride_ * static_cast<std::size_t>(other.height_), false)) {
  // A copy owns its pixels, in rows of its own width, even of a picture that
  // borrows part of a larger one. Only a picture that owns its pixels is
  // copied as one block: a borrowed part's rows may be as long as ours and
  // still lie inside longer ones, so one block from its first pixel would
  // read past the end of the memory.
  if (!data_) return;
  if (stride_ == other.stride_ && !other.data_.get_deleter().borrowed) {
    std::memcpy(data_.get(), other.data_.get(), stride_ * static_cast<std::size_t>(height_));
    return;
  }
  const std::size_t rowBytes =
      (static_cast<std::size_t>(width_) * static_cast<std::size_t>(BitsPerPixel(format_)) + 7) / 8;
  for (int y = 0; y < height_; ++y)
    std::memcpy(data_.get() + static_cast<std::size_t>(y) * stride_, other.Row(y), rowBytes);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
    // The copy is finished before anything here changes, so a failed allocation leaves this
    // picture as it was.
    Bitmap copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      format_(other.format_),
      palette_(std::move(other.palette_)),
      masks_(other.masks_),
      stride_(std::exchange(other.stride_, 0)),
      stamp_(std::exchange(other.stamp_, NextStamp())),
      fourthBytesClear_(std::exchange(other.fourthBytesClear_, true)),
      data_(std::move(other.data_)),
      nearest_(std::move(other.nearest_)),
      indices_(std::move(other.indices_)) {
  other.palette_.clear();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    format_ = other.format_;
    palette_ = std::move(other.palette_);
    masks_ = other.masks_;
    stride_ = std::exchange(other.stride_, 0);
    stamp_ = std::exchange(other.stamp_, NextStamp());
    fourthBytesClear_ = std::exchange(other.fourthBytesClear_, true);
    data_ = std::move(other.data_);
    nearest_ = std::move(other.nearest_);
    indices_ = std::move(other.indices_);
    other.palette_.clear();
  }
  return *this;
}

Colour Bitmap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  return detail::ReadPixel(*this, x, y);
}

void Bitmap::SetPixel(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Both steps come before the write, so neither old indices nor the old stamp outlive it, even if
  // it throws. A point outside has already returned and changes neither.
  indices_.reset();
  Touch();
  detail::OutOfMemoryAsFailure([&] { detail::WritePixel(*this, x, y, colour); });
}

// The result starts zeroed and carries no table or masks; CopyRect does the conversion to display
// colours.
Bitmap Bitmap::ToDisplay() const {
  Bitmap out(width_, height_, PixelFormat::Display);
  out.CopyRect({0, 0, width_, height_}, *this, {0, 0, width_, height_});
  return out;
}

void Bitmap::ConvertToDisplay() {
  detail::OutOfMemoryAsFailure([&] {
    const bool owned = !data_.get_deleter().borrowed;
    if (Empty() || detail::StoresDisplayPixels(*this)) {
      // The same bytes, now called display pixels, their fourth bytes cleared
      // where they lie.
      if (!fourthBytesClear_) {
        Touch();
        for (int y = 0; y < height_; ++y) {
          std::uint8_t* row = data_.get() + static_cast<std::size_t>(y) * stride_;
          for (int x = 0; x < width_; ++x) row[4 * static_cast<std::size_t>(x) + 3] = 0;
        }
      }
      format_ = PixelFormat::Display;
      masks_ = {};
      // Borrowed memory may be written past us, so it never promises.
      fourthBytesClear_ = owned;
      return;
    }
    if (format_ != PixelFormat::Rgb24 || !owned) {
      *this = ToDisplay();
      return;
    }
    // A row's display pixels start no earlier than its 24-bit pixels (a
    // 24-bit row is padded to at most four bytes a pixel), so, from the last
    // row up, widening a row only overwrites rows already widened and the
    // row itself, which is first taken aside.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> aside(rowBytes);
    AskAllocationHook(bytes);
    void* grown = std::realloc(data_.get(), bytes);
    if (grown == nullptr) ThrowOutOfMemory();  // the old block is still ours, as it was
    (void)data_.release();
    data_.reset(static_cast<std::uint8_t*>(grown));
    for (int y = height_ - 1; y >= 0; --y) {
      std::memcpy(aside.data(), data_.get() + static_cast<std::size_t>(y) * stride_, rowBytes);
      detail::Rgb24ToDisplayRow(aside.data(), width_, data_.get() + static_cast<std::size_t>(y) * stride);
    }
    Touch();
    indices_.reset();
    format_ = PixelFormat::Display;
    stride_ = stride;
    fourthBytesClear_ = true;
  });
}

bool HoldsEveryDisplayColour(const Bitmap& picture) {
  switch (picture.Format()) {
    case PixelFormat::Display:
    case PixelFormat::Rgb24: return true;
    case PixelFormat::Masked32: return picture.Masks() == kDisplayMasks;
    default: return false;
  }
}

}  // namespace gfx
