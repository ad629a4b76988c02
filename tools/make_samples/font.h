#pragma once
// A tiny 5 x 7 pixel font for the labels drawn on the sample art.
#include <string_view>

#include "image.h"

namespace samples {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Draws text with its top-left corner at (x, y), each font pixel a
// scale x scale block, one font pixel of space between letters. Knows digits,
// capital letters, blank and - . ! : / ; other characters draw as blanks.
void DrawText(Image& image, int x, int y, std::string_view text, int scale, Rgb colour);

// The width DrawText takes for text at that scale.
int TextWidth(std::string_view text, int scale);

// Draws text centred horizontally on cx.
void DrawTextCentred(Image& image, int cx, int y, std::string_view text, int scale, Rgb colour);

}  // namespace samples
