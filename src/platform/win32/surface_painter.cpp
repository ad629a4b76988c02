#include "platform/win32/surface_painter.h"

namespace platform::win32 {
namespace {

void Blit(HDC dc, const gfx::Bitmap& surface) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = surface.Width();
  info.bmiHeader.biHeight = -surface.Height();  // negative: rows run top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const auto height = static_cast<UINT>(surface.Height());
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(surface.Width()), height, 0, 0, 0, height,
                      surface.Row(0), &info, DIB_RGB_COLORS);
}

}  // namespace

void PaintSurface(HDC dc, const gfx::Bitmap& surface, const RECT& clientRect) {
  int width = 0;
  int height = 0;
  if (!surface.Empty()) {
    width = surface.Width();
    height = surface.Height();
    if (surface.Format() == gfx::PixelFormat::Display) {
      Blit(dc, surface);
    } else {
      Blit(dc, surface.ToDisplay());
    }
  }
  HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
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
