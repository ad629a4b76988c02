#pragma once
// A looping lossless animated WebP of the window's frames, each with the
// window's outline as its alpha (cut-away pixels transparent). Each frame
// after the first holds only the rectangle that changed since the frame
// before, replacing those pixels outright; a frame identical to the one
// before lengthens it instead. libwebp encodes each frame; the container is
// written here, frame by frame as each is encoded, so that no more than one
// encoded frame is held in memory whatever the length of the animation.
#include <cstdint>
#include <cstdio>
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
  // An animation written into `file`, an open file that can be sought in,
  // from where it stands (path names it in a failure); the file may grow to
  // maxFileBytes at most.
  AnimatedWebp(int width, int height, std::FILE* file, std::string path, std::uint64_t maxFileBytes);
  AnimatedWebp(const AnimatedWebp&) = delete;
  AnimatedWebp& operator=(const AnimatedWebp&) = delete;

  // Adds a frame shown for durationMs. A frame goes out to the file once the
  // next one shows that its duration is final.
  void AddFrame(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, int durationMs);
  // Writes the last frame and the file's size, looping for ever on a
  // transparent background. The file stays open, to be committed.
  void Finish();

 private:
  struct Pending {
    std::vector<std::uint8_t> image;  // the frame's image chunks, as the encoder made them
    gfx::Rect rect;
    int durationMs = 0;
  };
  void Start();
  void Store(const Pending& frame);
  void Put(const void* data, std::size_t size);

  int width_;
  int height_;
  std::FILE* file_;
  std::string path_;
  std::uint64_t maxFileBytes_;
  long start_ = 0;                    // where the file stood: the RIFF header's place
  std::uint64_t written_ = 0;         // bytes of the animation so far
  std::vector<std::uint32_t> shown_;  // the canvas after the frames so far
  std::vector<std::uint32_t> next_;
  std::optional<Pending> pending_;  // the last frame, its duration still growing
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace skin_tool
