#pragma once
// Pictures of the window written for people to look at: a PNG of one frame
// with the window's outline as its alpha (cut-away pixels transparent),
// encoded by libpng; animated_webp.h writes many.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace skin_tool {

// 255 inside the region's rectangles, 0 elsewhere; one byte per pixel, rows
// from the top. No region (the window was never shaped) is all opaque.
std::vector<std::uint8_t> AlphaFromRegion(int width, int height, const std::vector<gfx::Rect>* region);

// Throws base::Failure naming the file when it cannot be written.
void WritePng(const std::string& path, const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha);
// The same into an open file; path names it in the failure.
void WritePng(std::FILE* file, const std::string& path, const gfx::Bitmap& frame,
              const std::vector<std::uint8_t>& alpha);

}  // namespace skin_tool
