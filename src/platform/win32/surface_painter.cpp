/*
 * Keeps the picture in a GDI bitmap whose pixels the program writes directly, and copies it to the
 * window on a paint. Create makes the bitmap and its memory DC; PictureOf wraps the same pixels in
 * a gfx::Bitmap that shares ownership of them. PaintSurface asks Holds whether the surface is that
 * section and blits just the requested area; otherwise GDI gets the whole surface, in display
 * format.
 */
#include "platform/win32/surface_painter.h"

#include <algorithm>
#include <utility>

namespace platform::win32 {
namespace {

BITMAPINFO DisplayFormat(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows run top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Any other surface: GDI converts the whole of it on every paint.
void HandOver(HDC dc, const gfx::Bitmap& surface) {
  const BITMAPINFO info = DisplayFormat(surface.Width(), surface.Height());
  const auto height = static_cast<UINT>(surface.Height());
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(surface.Width()), height, 0, 0, 0, height, surface.Row(0), &info,
                      DIB_RGB_COLORS);
}

}  // namespace

// Null for a size that is not positive or when GDI fails. The object is made first, so that on an
// early return its destructor frees the handles it already has.
std::shared_ptr<DibSurface> DibSurface::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto surface = std::make_shared<DibSurface>();
  const BITMAPINFO info = DisplayFormat(width, height);
  void* bits = nullptr;
  surface->bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (surface->bitmap_ == nullptr || bits == nullptr) return nullptr;
  surface->dc_ = ::CreateCompatibleDC(nullptr);
  if (surface->dc_ == nullptr) return nullptr;
  surface->replaced_ = ::SelectObject(surface->dc_, surface->bitmap_);
  surface->width_ = width;
  surface->height_ = height;
  surface->bits_ = static_cast<std::uint8_t*>(bits);
  return surface;
}

DibSurface::~DibSurface() {
  // A bitmap cannot be deleted while selected into a DC, so the old one goes back first; the null
  // checks allow for a half-built object.
  if (dc_ != nullptr) {
    if (replaced_ != nullptr) ::SelectObject(dc_, replaced_);
    ::DeleteDC(dc_);
  }
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
}

gfx::Bitmap DibSurface::PictureOf(std::shared_ptr<DibSurface> surface) {
  // Read before the call below: its arguments have no fixed order, and the move may empty the
  // pointer first.
  const int width = surface->width_;
  const int height = surface->height_;
  std::uint8_t* bits = surface->bits_;
  // 32-bit rows of a DIB section are whole double words: no padding.
  return gfx::Bitmap(gfx::Bitmap::Borrowed{}, width, height, static_cast<std::size_t>(width) * 4, bits,
                     std::move(surface));
}

bool DibSurface::Holds(const gfx::Bitmap& picture) const {
  return !picture.Empty() && picture.Row(0) == bits_ && picture.Width() == width_ && picture.Height() == height_ &&
         picture.Format() == gfx::PixelFormat::Display;
}

void PaintSurface(HDC dc, const gfx::Bitmap& surface, const DibSurface* section, const RECT& area,
                  const RECT& clientRect) {
  // Both stay 0 for an empty surface, so the right-hand fill then covers the whole client area.
  int width = 0;
  int height = 0;
  if (!surface.Empty()) {
    width = surface.Width();
    height = surface.Height();
    if (section != nullptr && section->Holds(surface)) {
      // Only what needs painting, straight from the section.
      const LONG right = std::min<LONG>(area.right, width);
      const LONG bottom = std::min<LONG>(area.bottom, height);
      if (right > area.left && bottom > area.top) {
        ::BitBlt(dc, area.left, area.top, right - area.left, bottom - area.top, section->Dc(), area.left, area.top,
                 SRCCOPY);
      }
      // The program writes the next frame into the bits; GDI must be done
      // reading them first.
      ::GdiFlush();
    } else if (surface.Format() == gfx::PixelFormat::Display) {
      HandOver(dc, surface);
    } else {
      HandOver(dc, surface.ToDisplay());
    }
  }
  HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
  // The strips do not overlap: for a 480 by 360 surface in a 500 by 400 client, this one covers x
  // 480 to 500 at full height, the next y 360 to 400 left of x 480.
  if (clientRect.right > width) {
    const RECT right{width, 0, clientRect.right, clientRect.bottom};
    ::FillRect(dc, &right, face);
  }
  if (clientRect.bottom > height) {
    const RECT below{0, height, width, clientRect.bottom};
    ::FillRect(dc, &below, face);
  }
}

}  // namespace platform::win32
