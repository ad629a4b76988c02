#pragma once
// What a tick does about its frame. A frame that would be the same as the one
// on screen is not made again, and a window nobody can see makes none: the
// frame is owed and made the moment the window can be seen again.
#include <cstdint>
#include <optional>

#include "gfx/rect.h"

namespace viewport {

// Everything a frame is made from that can change between ticks: the view
// origin and the sprite's place it is drawn at, and the stamps
// (gfx::Bitmap::Stamp) of the pictures it is drawn into, which change when
// anything draws on them.
struct FrameInputs {
  int sceneX = 0;
  int sceneY = 0;
  int spriteX = 0;
  int spriteY = 0;
  std::uint64_t backBufferStamp = 0;
  std::uint64_t screenStamp = 0;
  friend bool operator==(const FrameInputs&, const FrameInputs&) = default;
};

enum class FrameAction {
  Keep,     // nothing it is made from has changed: the frame on screen is this one
  Make,     // compose the frame and show it
  Owe,      // the window cannot be seen: make nothing, show this frame once it can
  Compose,  // the same, but the frame keeps pixels of the frames before it, so
            // it is composed now (and shown once the window can be seen)
};

class FrameRecord {
 public:
  // `coversView`: the scene's copies write every pixel of the back buffer.
  FrameAction Decide(const FrameInputs& next, bool seen, bool coversView) const;

  // For a frame Decide says to make: the part of the back buffer that differs
  // from the frame on screen, when only the sprite moved (or came, or went)
  // over an unchanged view and screen picture: its old and new places
  // together, cut to the back buffer (empty when neither lies on it). None
  // when the whole frame is to be made. Sprite places count by their low 16
  // bits, as the sprite is drawn.
  std::optional<gfx::Rect> SpriteOnlyChange(const FrameInputs& next, gfx::Size sprite, gfx::Size backBuffer) const;

  // Before anything is drawn: a tick that fails from here on leaves nothing
  // that would keep the next tick from making its frame.
  void Forget() {
    last_.reset();
    owed_.reset();
  }
  // The frame is on screen (or asked for); `after` holds the stamps the
  // pictures have after it was drawn.
  void Shown(const FrameInputs& after) {
    last_ = after;
    owed_.reset();
  }
  // The window could not be seen: the frame from `inputs` is owed, and
  // already composed when `composed`; `after` as for Shown.
  void Owed(const FrameInputs& inputs, bool composed, const FrameInputs& after) {
    last_ = after;
    owed_ = Debt{inputs, composed};
  }

  struct Debt {
    FrameInputs inputs;
    bool composed = false;
  };
  // The frame still to be shown once the window can be seen; none when the
  // one on screen is the last made.
  const std::optional<Debt>& Owing() const { return owed_; }

 private:
  std::optional<FrameInputs> last_;  // what the last tick left the pictures as
  std::optional<Debt> owed_;
};

}  // namespace viewport
