#pragma once
// The back buffer each frame is composed in: white at first, the screen
// picture's size, in a format that holds every colour exactly.
#include "gfx/bitmap.h"

namespace viewport {

// 24-bit when the screen picture is, else the display format. Both hold every
// display colour as it is, so the frames are the same pixels either way; with
// a 24-bit screen picture the frame then goes onto it as whole rows, and so
// does a 24-bit scene into the back buffer, instead of being converted twice
// on every tick. (A display-format back buffer suits every other screen
// picture best: the sprite is drawn onto it without conversions.)
// Throws base::Failure("Out of memory") as a bitmap does.
gfx::Bitmap MakeBackBuffer(int width, int height, const gfx::Bitmap& screen);

// True when the screen picture's own pixels can be the back buffer: drawing
// the frame on it gives exactly what drawing it on the back buffer and then
// the back buffer onto it gives. So for formats that keep every colour
// (display, 24-bit, 32-bit of display masks), and for an 8-bit table, where
// every pixel drawn is stored as its nearest entry either way and a pixel
// left alone keeps its entry.
bool KeepsDrawnPixels(const gfx::Bitmap& screen);

// True when the frames over this screen picture are display pixels (the back
// buffer's, or the window surface's where the screen picture lives there),
// so that the scene and the sprite drawn into every frame copy fastest as
// display pixels too. Not for an 8-bit screen picture: its frames are its
// own table indices, which every picture drawn on it keeps beside itself.
bool ComposesInDisplayPixels(const gfx::Bitmap& screen);

}  // namespace viewport
