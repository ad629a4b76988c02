#pragma once
// The viewer state's part of one frame tick: turning pages with F4/F1, moving
// the view or the sprite with the arrow keys, and moving the loops on after
// each frame. Plain functions over explicit inputs, so they run without a
// window.
#include <functional>

#include "layout/layout_file.h"
#include "viewport/scroll_mode.h"

namespace viewport {

// The part of the viewer state a tick reads and writes.
struct ViewState {
  ScrollMode scrollMode = ScrollMode::Fixed;
  int scrollStep = 0;
  layout::ArrowAxes moveAxes;  // none until the layout enables them
  int pageIndex = 0;
  int sceneX = 0;
  int sceneY = 0;
  int spriteX = 0;
  int spriteY = 0;
};

// Sizes read afresh on every tick: the viewport (screen picture), the scene and
// the sprite.
struct TickSizes {
  int viewWidth = 0;
  int viewHeight = 0;
  int sceneWidth = 0;
  int sceneHeight = 0;
  int spriteWidth = 0;
  int spriteHeight = 0;
};

// Answers whether a key (a virtual-key code) is held.
using KeyQuery = std::function<bool(int virtualKey)>;

// The pause after a page has been turned, in milliseconds.
inline constexpr int kPagePauseMs = 300;

// F4 (next page), then F1 (previous page); only in page mode. The scene is a strip
// of view-sized pages with a one-pixel gap after each, horizontal when the scene
// is wider than high, vertical otherwise.
void ApplyPageKeys(ViewState& state, const TickSizes& sizes, const KeyQuery& keyHeld);

// Left, Right, Up, Down, in that order, where the axes line enables them: the
// steered view moves the view origin (the sprite stays centred), every other mode
// moves the sprite by 2 pixels within the viewport.
void ApplyArrowKeys(ViewState& state, const TickSizes& sizes, const KeyQuery& keyHeld);

// After the scene has been composed: the loops move the view origin on by the
// scroll step, starting over once it reaches the scene's far edge (one
// subtraction of the scene's width or height; an origin below zero stays as
// it is). The other modes leave the origin where it is.
void AdvanceLoop(ViewState& state, const TickSizes& sizes);

// True when the tick ends with the page pause: page mode with F1 or F4 held
// (F1 tested first).
bool PagePauseWanted(const ViewState& state, const KeyQuery& keyHeld);

}  // namespace viewport
