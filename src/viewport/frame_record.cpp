#include "viewport/frame_record.h"

#include <cstdint>

namespace viewport {

FrameAction FrameRecord::Decide(const FrameInputs& next, bool seen, bool coversView) const {
  // Composing the same frame again over itself gives the same pixels, so
  // unchanged inputs need nothing, seen or not (an owed frame stays owed while
  // the window cannot be seen).
  // An owed frame is made at the first tick that sees the window, should the
  // window have come back without saying so.
  if (seen) return last_ && *last_ == next && !owed_ ? FrameAction::Keep : FrameAction::Make;
  if (last_ && *last_ == next) return FrameAction::Keep;
  return coversView ? FrameAction::Owe : FrameAction::Compose;
}

std::optional<gfx::Rect> FrameRecord::SpriteOnlyChange(const FrameInputs& next, gfx::Size sprite,
                                                       gfx::Size backBuffer) const {
  // A debt means the frame on screen is not the last one composed.
  if (!last_ || owed_) return std::nullopt;
  const FrameInputs& shown = *last_;
  if (shown.sceneX != next.sceneX || shown.sceneY != next.sceneY || shown.backBufferStamp != next.backBufferStamp ||
      shown.screenStamp != next.screenStamp)
    return std::nullopt;
  const auto low16 = [](int v) { return static_cast<int>(static_cast<std::int16_t>(v)); };
  const int w = low16(sprite.width);
  const int h = low16(sprite.height);
  if (w < 0 || h < 0) return std::nullopt;  // drawn as no sprite at all; leave it to the whole frame
  const gfx::Rect buffer{0, 0, backBuffer.width, backBuffer.height};
  const gfx::Rect before = gfx::Intersect({low16(shown.spriteX), low16(shown.spriteY), w, h}, buffer);
  const gfx::Rect after = gfx::Intersect({low16(next.spriteX), low16(next.spriteY), w, h}, buffer);
  return gfx::Bounding(before, after);
}

}  // namespace viewport
