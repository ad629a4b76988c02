#pragma once
// The viewer state every part of the program shares: the tick's view and sprite
// state, the drag state, the asset names and the back buffer.
#include <optional>
#include <string>

#include "gfx/bitmap.h"
#include "skin/drag.h"
#include "viewport/frame_tick.h"

namespace app {

// scrollMode, scrollStep, moveAxes, pageIndex, sceneX, sceneY, spriteX and
// spriteY come from viewport::ViewState; dragStartX, dragStartY and dragging
// from skin::DragState.
struct ViewerState : viewport::ViewState, skin::DragState {
  // The running executable's folder, ending with its separator.
  std::string appDir;
  // The frame being composed, the screen picture's size; none until start-up
  // creates it, released when the form is destroyed.
  std::optional<gfx::Bitmap> backBuffer;
};

}  // namespace app
