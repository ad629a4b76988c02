#pragma once
// Moving the window by dragging the skin: the press point stays under the pointer.
#include <optional>

#include "gfx/rect.h"

namespace skin {

struct DragState {
  int dragStartX = 0;
  int dragStartY = 0;
  bool dragging = false;  // one byte on every compiler we build with
};
static_assert(sizeof(bool) == 1, "dragging is one byte");

// A press of any button on the skin at (x, y), in skin pixels, starts a drag.
void DragPress(DragState& state, int x, int y);
// A release of any button ends it.
void DragRelease(DragState& state);

// Where a move to (x, y) takes the window: the horizontal move first, then the
// vertical one. An axis whose coordinate equals its start value does not move.
struct DragStep {
  std::optional<int> newLeft;
  std::optional<int> newTop;
};
DragStep DragMoveTo(const DragState& state, int x, int y, gfx::Point windowPosition);

}  // namespace skin
