/*
 * Chooses the pixel format of the buffer that frames are composed in, and tells whether the screen
 * picture could take its place.
 */
#include "viewport/back_buffer.h"

namespace viewport {

gfx::Bitmap MakeBackBuffer(int width, int height, const gfx::Bitmap& screen) {
  const bool rgb24 = screen.Format() == gfx::PixelFormat::Rgb24;
  gfx::Bitmap backBuffer(width, height, rgb24 ? gfx::PixelFormat::Rgb24 : gfx::PixelFormat::Display);
  // Pixels that no scene copy covers keep this white until something else is drawn there.
  backBuffer.FillRect({0, 0, backBuffer.Width(), backBuffer.Height()}, gfx::kWhite);
  return backBuffer;
}

bool KeepsDrawnPixels(const gfx::Bitmap& screen) {
  switch (screen.Format()) {
    case gfx::PixelFormat::Display:
    case gfx::PixelFormat::Rgb24:
    case gfx::PixelFormat::Indexed8:
      return true;
    case gfx::PixelFormat::Masked32:
      // Other masks answer false, even ones that merely swap two channels.
      return screen.Masks() == gfx::ChannelMasks{0xFF0000, 0x00FF00, 0x0000FF};
    default:
      return false;
  }
}

}  // namespace viewport
