/*
 * Turns pointer moves into new window positions while a drag is active. The press point stays
 * fixed until the next press; a move applies the pointer's offset from it to the window position
 * passed in, and the caller does the moving.
 */
#include "skin/drag.h"

#include "base/wrapping_int.h"

namespace skin {

using base::WrapAdd;
using base::WrapSub;

void DragPress(DragState& state, int x, int y) {
  state.dragStartX = x;
  state.dragStartY = y;
  state.dragging = true;
}

void DragRelease(DragState& state) { state.dragging = false; }

DragStep DragMoveTo(const DragState& state, int x, int y, gfx::Point windowPosition) {
  DragStep step;
  if (!state.dragging) return step;
  // Pressed at 10 with the window at 100, a move to 13 gives 103 and a move to 7 gives 97.
  if (x > state.dragStartX) step.newLeft = WrapAdd(WrapSub(x, state.dragStartX), windowPosition.x);
  if (x < state.dragStartX) step.newLeft = WrapSub(windowPosition.x, WrapSub(state.dragStartX, x));
  if (y > state.dragStartY) step.newTop = WrapAdd(WrapSub(y, state.dragStartY), windowPosition.y);
  if (y < state.dragStartY) step.newTop = WrapSub(windowPosition.y, WrapSub(state.dragStartY, y));
  return step;
}

}  // namespace skin
