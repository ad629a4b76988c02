#include "skin/drag.h"

#include <cstdint>

namespace skin {
namespace {

// Window coordinates follow 32-bit two's-complement arithmetic, never undefined
// behaviour, whatever coordinates a backend reports.
int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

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
