#pragma once
// Shows the form's surface in the client area.
#include "gfx/bitmap.h"
#include "platform/win32/win32_api.h"

namespace platform::win32 {

// Blits the surface (display format: B, G, R, 0 per pixel, top-down rows) at the
// client's top-left corner; the device context's clip limits it to what needs
// painting. Client area the surface does not cover gets the face colour, so no
// stale pixels show there.
void PaintSurface(HDC dc, const gfx::Bitmap& surface, const RECT& clientRect);

}  // namespace platform::win32
