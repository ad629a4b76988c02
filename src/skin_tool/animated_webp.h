#pragma once
// A looping lossless animated WebP of the window's frames, each with the
// window's outline as its alpha (cut-away pixels transparent). Each frame
// after the first holds only the rectangle that changed since the frame
// before, replacing those pixels outright; a frame identical to the one
// before lengthens it instead. libwebp does the encoding and the container.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace skin_tool {

// The smallest rectangle holding every pixel that differs between two
// pictures of width x height (rows from the top, one word a pixel), its
// left and top rounded down to even numbers as the container stores them;
// empty when none differs.
gfx::Rect ChangedRect(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, int width,
                      int height);

class AnimatedWebp {
 public:
  AnimatedWebp(int width, int height);
  ~AnimatedWebp();
  AnimatedWebp(const AnimatedWebp&) = delete;
  AnimatedWebp& operator=(const AnimatedWebp&) = delete;

  // Adds a frame shown for durationMs.
  void AddFrame(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, int durationMs);
  // Puts the frames together, looping for ever, on a transparent background,
  // and writes the file (or into an open one, path naming it in a failure).
  void Write(const std::string& path);
  void Write(std::FILE* file, const std::string& path);

 private:
  struct Container;
  struct Pending {
    std::vector<std::uint8_t> bitstream;
    gfx::Rect rect;
    int durationMs = 0;
  };
  void Store(Pending& frame);

  std::unique_ptr<Container> container_;
  int width_;
  int height_;
  std::vector<std::uint32_t> shown_;  // the canvas after the frames so far
  std::vector<std::uint32_t> next_;
  std::optional<Pending> pending_;    // the last frame, its duration still growing
  bool started_ = false;
};

}  // namespace skin_tool
