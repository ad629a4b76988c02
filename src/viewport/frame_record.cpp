#include "viewport/frame_record.h"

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

}  // namespace viewport
