#include "gfx/bitmap.h"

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
  void* p = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (p == nullptr) ThrowOutOfMemory();
  return Pixels(static_cast<std::uint8_t*>(p));
}

}  // namespace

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
  return 32;
}

bool IsIndexed(PixelFormat format) {
  return format == PixelFormat::Indexed1 || format == PixelFormat::Indexed4 ||
         format == PixelFormat::Indexed8;
}

void SetAllocationFailureHookForTesting(std::function<bool(std::size_t bytes)> hook) {
  AllocationHook() = std::move(hook);
}

Bitmap::Bitmap(int width, int height, PixelFormat format, std::vector<Colour> palette,
               ChannelMasks masks)
    : Bitmap(width, height, format, std::move(palette), masks, true) {}

Bitmap::Bitmap(Unfilled, int width, int height, PixelFormat format, std::vector<Colour> palette,
               ChannelMasks masks)
    : Bitmap(width, height, format, std::move(palette), masks, false) {}

Bitmap::Bitmap(int width, int height, PixelFormat format, std::vector<Colour> palette,
               ChannelMasks masks, bool zeroed)
    : format_(format), palette_(std::move(palette)), masks_(masks) {
  const std::int64_t w = width > 0 ? width : 0;
  const std::int64_t h = height > 0 ? height : 0;
  // w and h are below 2^31, so these products cannot overflow 64 bits; the
  // pixel limit keeps the byte count far below what size_t holds.
  if (w * h > kMaxPixels) ThrowOutOfMemory();
  const std::int64_t stride = (w * BitsPerPixel(format) + 31) / 32 * 4;
  const std::int64_t bytes = stride * h;
  data_ = AllocatePixels(static_cast<std::size_t>(bytes), zeroed);
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  stride_ = static_cast<std::size_t>(stride);
}

Bitmap::Bitmap(Borrowed, int width, int height, std::size_t stride, std::uint8_t* pixels,
               std::shared_ptr<void> owner) {
  const std::int64_t w = width > 0 ? width : 0;
  const std::int64_t h = height > 0 ? height : 0;
  if (w * h > kMaxPixels) throw std::invalid_argument("picture too large");
  if (w * h > 0 && (pixels == nullptr || stride < static_cast<std::size_t>(w) * 4 || stride % 4 != 0))
    throw std::invalid_argument("rows too short for the picture");
  data_ = Pixels(w * h > 0 ? pixels : nullptr, detail::PixelsDeleter{true, std::move(owner)});
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  stride_ = w * h > 0 ? stride : 0;
}

Bitmap::~Bitmap() = default;

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      palette_(other.palette_),
      masks_(other.masks_),
      stride_(other.stride_),
      data_(AllocatePixels(other.stride_ * static_cast<std::size_t>(other.height_), false)) {
  if (data_) std::memcpy(data_.get(), other.data_.get(), stride_ * static_cast<std::size_t>(height_));
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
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
  indices_.reset();
  detail::OutOfMemoryAsFailure([&] { detail::WritePixel(*this, x, y, colour); });
}

Bitmap Bitmap::ToDisplay() const {
  Bitmap out(width_, height_, PixelFormat::Display);
  out.CopyRect({0, 0, width_, height_}, *this, {0, 0, width_, height_});
  return out;
}

}  // namespace gfx
