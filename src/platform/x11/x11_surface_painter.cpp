#include "platform/x11/x11_surface_painter.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <bit>
#include <memory>

namespace platform::x11 {
namespace {

// The most bytes of a shared surface's part sent down the connection rather
// than put from the shared memory.
constexpr long long kLargestCopiedPart = 32 * 1024;

struct ImageDestroyer {
  void operator()(XImage* image) const {
    image->data = nullptr;  // the pixels belong to the painter's staging buffer
    XDestroyImage(image);
  }
};

}  // namespace

SurfacePainter::SurfacePainter(Display* display, Visual* visual, int depth)
    : display_(display), visual_(visual), depth_(depth) {
  const auto channel = [](unsigned long mask) {
    Channel c;
    const auto m = static_cast<std::uint32_t>(mask);
    if (m == 0) return c;
    c.bits = std::popcount(m);
    c.shift = std::countr_zero(m);
    return c;
  };
  red_ = channel(visual->red_mask);
  green_ = channel(visual->green_mask);
  blue_ = channel(visual->blue_mask);
  const auto colourBits = static_cast<std::uint32_t>(visual->red_mask | visual->green_mask | visual->blue_mask);
  const std::uint32_t depthBits = depth >= 32 ? 0xFFFFFFFFu : ((1u << depth) - 1u);
  fill_ = depthBits & ~colourBits;
  plainLayout_ = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

SurfacePainter::~SurfacePainter() {
  // A surface handed out may outlive the display's connection.
  if (const std::shared_ptr<ShmImage> image = shared_.lock()) image->DetachFromDisplay();
}

std::optional<gfx::Bitmap> SurfacePainter::CreateSharedSurface(int width, int height) {
  if (!plainLayout_ || fill_ != 0 || !shmPossible_ || width <= 0 || height <= 0) return std::nullopt;
  std::shared_ptr<ShmImage> image = ShmImage::Create(display_, visual_, depth_, width, height);
  if (!image) {
    shmPossible_ = false;  // a remote server, or no MIT-SHM: plain puts
    return std::nullopt;
  }
  shmCompletion_ = ShmImage::CompletionType(display_);
  // Only a weak reference: the returned bitmap owns the memory, and this lets Paint recognise it.
  // A newer shared surface takes the older one's place here.
  shared_ = image;
  // Both are read before the call because arguments have no fixed evaluation order, and the move
  // could empty the pointer first.
  std::uint8_t* pixels = image->Pixels();
  const std::size_t stride = image->Stride();
  return gfx::Bitmap(gfx::Bitmap::Borrowed{}, width, height, stride, pixels, std::move(image));
}

std::uint32_t SurfacePainter::PixelOf(unsigned r, unsigned g, unsigned b) const {
  const auto place = [](unsigned value, const Channel& c) -> std::uint32_t {
    if (c.bits == 0) return 0;
    // Scales an 8-bit value to the channel's width: 255 in 5 bits becomes 31, and in 10 bits 255
    // << 2 = 1020. Narrow channels drop the low bits.
    const std::uint32_t v = c.bits >= 8 ? (value << (c.bits - 8)) : (value >> (8 - c.bits));
    return v << c.shift;
  };
  return place(r, red_) | place(g, green_) | place(b, blue_) | fill_;
}

bool SurfacePainter::Paint(Window window, GC gc, const gfx::Bitmap& surface, gfx::Rect area) {
  const gfx::Rect part = gfx::Intersect(area, {0, 0, surface.Width(), surface.Height()});
  if (part.Empty()) return false;
  const int left = part.left;
  const int top = part.top;
  const int w = part.width;
  const int h = part.height;

  if (const std::shared_ptr<ShmImage> image = shared_.lock(); image && surface.Row(0) == image->Pixels() &&
                                                              surface.Width() == image->Width() &&
                                                              surface.Height() == image->Height()) {
    // A small part (a sprite's places) goes down the connection instead: it
    // is copied out as it is sent, so there is no notice to wait for, which
    // costs both sides more than sending a few kilobytes.
    if (static_cast<long long>(w) * h * 4 > kLargestCopiedPart) {
      return image->PutInPlace(window, gc, left, top, w, h);
    }
  }

  if (plainLayout_ && fill_ == 0 && surface.Stride() <= static_cast<std::size_t>(INT_MAX)) {
    // The surface's bytes B, G, R, 0 already are this visual's pixels in
    // least-significant-byte-first order: the image points straight at them and
    // only the area is sent. XPutImage only reads the pixels.
    std::unique_ptr<XImage, ImageDestroyer> whole(XCreateImage(
        display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
        const_cast<char*>(reinterpret_cast<const char*>(surface.Row(0))), static_cast<unsigned>(surface.Width()),
        static_cast<unsigned>(surface.Height()), 32, static_cast<int>(surface.Stride())));
    if (whole && whole->bits_per_pixel == 32) {
      whole->byte_order = LSBFirst;
      XPutImage(display_, window, gc, whole.get(), left, top, left, top, static_cast<unsigned>(w),
                static_cast<unsigned>(h));
      return false;
    }
  }

  staging_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);

  std::unique_ptr<XImage, ImageDestroyer> image(XCreateImage(
      display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, reinterpret_cast<char*>(staging_.data()),
      static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4));
  if (!image) return false;
  const bool direct = image->bits_per_pixel == 32;
  if (direct) {
    // The staging buffer holds native 32-bit values; Xlib swaps them when the
    // server's byte order differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = surface.Row(top + y) + static_cast<std::size_t>(left) * 4;
    std::uint32_t* dst = staging_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x, src += 4) {
      const std::uint32_t pixel = plainLayout_
                                      ? ((std::uint32_t{src[2]} << 16) | (std::uint32_t{src[1]} << 8) | src[0] | fill_)
                                      : PixelOf(src[2], src[1], src[0]);
      if (direct) {
        dst[x] = pixel;
      } else {
        XPutPixel(image.get(), x, y, pixel);
      }
    }
  }
  XPutImage(display_, window, gc, image.get(), 0, 0, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h));
  return false;
}

}  // namespace platform::x11

namespace platform::x11 {

// The stored type stays -1 until a shared surface has been created, so before that no event is
// claimed.
bool SurfacePainter::HandleEvent(const XEvent& event) {
  // Puts wait for their own notice; one that came too late for that is dropped.
  return shmCompletion_ >= 0 && event.type == shmCompletion_;
}

}  // namespace platform::x11
