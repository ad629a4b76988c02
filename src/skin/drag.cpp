#include "skin/drag.h"

#include "base/wrapping_int.h"

namespace skin {

using base::WrapAdd;
using base::WrapSub;

void DragPress(DragState& state, int x, int y) {
  state.DragStartX = x;
  state.DragStartY = y;
  state.Dragging = true;
}

void DragRelease(DragState& state) { state.Dragging = false; }

DragStep DragMoveTo(const DragState& state, int x, int y, gfx::Point windowPosition) {
  DragStep step;
  if (!state.Dragging) return step;
  if (x > state.DragStartX) step.NewLeft = WrapAdd(WrapSub(x, state.DragStartX), windowPosition.x);
  if (x < state.DragStartX) step.NewLeft = WrapSub(windowPosition.x, WrapSub(state.DragStartX, x));
  if (y > state.DragStartY) step.NewTop = WrapAdd(WrapSub(y, state.DragStartY), windowPosition.y);
  if (y < state.DragStartY) step.NewTop = WrapSub(windowPosition.y, WrapSub(state.DragStartY, y));
  return step;
}

}  // namespace skin
