/*
 * Decides from the screen picture's pixel format where frames can be composed and in which kind of
 * pixels.
 */
#include "viewport/back_buffer.h"

namespace viewport {

gfx::Bitmap MakeBackBuffer(int width, int height, const gfx::Bitmap& screen) {
  const bool rgb24 = screen.Format() == gfx::PixelFormat::Rgb24;
  gfx::Bitmap backBuffer(width, height, rgb24 ? gfx::PixelFormat::Rgb24 : gfx::PixelFormat::Display);
  backBuffer.FillRect({0, 0, backBuffer.Width(), backBuffer.Height()}, gfx::kWhite);
  return backBuffer;
}

bool KeepsDrawnPixels(const gfx::Bitmap& screen) {
  // Indexed8 passes here yet fails ComposesInDisplayPixels: frames may be drawn straight onto such
  // a picture, but as table indices.
  return gfx::HoldsEveryDisplayColour(screen) || screen.Format() == gfx::PixelFormat::Indexed8;
}

bool ComposesInDisplayPixels(const gfx::Bitmap& screen) { return screen.Format() != gfx::PixelFormat::Indexed8; }

}  // namespace viewport
