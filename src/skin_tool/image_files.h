#pragma once
// Pictures of the window written for people to look at: a PNG of one frame, a
// looping lossless animated WebP of many, each with the window's outline as
// its alpha (cut-away pixels transparent). libpng and libwebp do the encoding.
#include <cstdint>
#include <cstdio>
#include <memory>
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

class AnimatedWebp {
 public:
  AnimatedWebp(int width, int height);
  ~AnimatedWebp();
  AnimatedWebp(const AnimatedWebp&) = delete;
  AnimatedWebp& operator=(const AnimatedWebp&) = delete;

  // Adds a frame shown for durationMs.
  void AddFrame(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, int durationMs);
  // Encodes the frames, looping for ever, on a transparent background, and
  // writes the file (or into an open one, path naming it in a failure).
  void Write(const std::string& path);
  void Write(std::FILE* file, const std::string& path);

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
  int width_;
  int height_;
  int timestampMs_ = 0;
};

}  // namespace skin_tool
