#pragma once
// A straightforward model of the program's frames: every tick composes its
// whole frame (the scene under the view window into a display-format back
// buffer, the sprite keyed over it, the frame drawn into the screen picture in
// that picture's format) and the window shows the start-up surface with that
// screen picture in the viewport. Nothing is skipped, nothing is owed, no
// memory is shared: what the program shows must equal it.
#include <vector>

#include "app/tform1.h"
#include "gfx/bitmap.h"
#include "viewport/frame_tick.h"

namespace differential {

class TickModel {
 public:
  // From the form as start-up left it, and the window as first shown.
  TickModel(const app::TForm1& form, const gfx::Bitmap& firstShown);

  void Tick(const std::vector<int>& heldKeys);
  // What the window shows after the ticks so far.
  const gfx::Bitmap& Shown() const { return shown_; }

 private:
  viewport::ViewState view_;
  viewport::TickSizes sizes_;
  gfx::Bitmap scene_;
  gfx::Bitmap sprite_;
  gfx::Bitmap screen_;
  gfx::Bitmap backBuffer_;
  gfx::Rect screenPlace_;
  gfx::Rect viewportPlace_;
  gfx::Bitmap shown_;
};

}  // namespace differential
