#include "viewport/frame_tick.h"

#include <cstdint>

#include "base/wrapping_int.h"
#include "layout/layout_file.h"
#include "platform/platform.h"

namespace viewport {
namespace {

using base::WrapAdd;
using base::WrapSub;

bool HorizontalStrip(const TickSizes& sizes) { return sizes.SceneWidth > sizes.SceneHeight; }

// Where page `index` starts along the strip: index * (view + 1).
int PageStart(int viewExtent, int index) {
  return WrapAdd(static_cast<int>(static_cast<std::uint32_t>(viewExtent) *
                                  static_cast<std::uint32_t>(index)),
                 index);
}

int PageCount(int sceneExtent, int viewExtent) {
  // The view extent is a control size and never negative; the divisor is >= 1.
  const long long divisor = static_cast<long long>(viewExtent) + 1;
  return static_cast<int>(static_cast<long long>(sceneExtent) / divisor);
}

}  // namespace

void ApplyPageKeys(ViewState& state, const TickSizes& sizes, const KeyQuery& keyHeld) {
  if (state.ScrollMode != kPageMode) return;
  const bool horizontal = HorizontalStrip(sizes);
  const int viewExtent = horizontal ? sizes.ViewWidth : sizes.ViewHeight;
  const int sceneExtent = horizontal ? sizes.SceneWidth : sizes.SceneHeight;
  int& origin = horizontal ? state.SceneX : state.SceneY;

  if (keyHeld(platform::kVkF4)) {
    if (state.PageIndex < PageCount(sceneExtent, viewExtent) - 1) state.PageIndex += 1;
    origin = PageStart(viewExtent, state.PageIndex);
  }
  if (keyHeld(platform::kVkF1)) {
    if (state.PageIndex > 0) state.PageIndex -= 1;
    origin = PageStart(viewExtent, state.PageIndex);
  }
}

void ApplyArrowKeys(ViewState& state, const TickSizes& sizes, const KeyQuery& keyHeld) {
  const bool steered = state.ScrollMode == kSteeredMode;
  const int centreX = (sizes.ViewWidth - sizes.SpriteWidth) / 2;
  const int centreY = (sizes.ViewHeight - sizes.SpriteHeight) / 2;
  const int maxSceneX = sizes.SceneWidth - sizes.ViewWidth;
  const int maxSceneY = sizes.SceneHeight - sizes.ViewHeight;
  const int maxSpriteX = sizes.ViewWidth - sizes.SpriteWidth;
  const int maxSpriteY = sizes.ViewHeight - sizes.SpriteHeight;

  if (layout::LeftRightEnabled(state.MoveAxes)) {
    if (keyHeld(platform::kVkLeft)) {
      if (steered) {
        state.SpriteX = centreX;
        state.SceneX = WrapSub(state.SceneX, state.ScrollStep);
        if (state.SceneX < 0) state.SceneX = 0;
      } else {
        state.SpriteX = WrapSub(state.SpriteX, 2);
        if (state.SpriteX < 0) state.SpriteX = 0;
      }
    }
    if (keyHeld(platform::kVkRight)) {
      if (steered) {
        state.SpriteX = centreX;
        state.SceneX = WrapAdd(state.SceneX, state.ScrollStep);
        if (state.SceneX > maxSceneX) state.SceneX = maxSceneX;
      } else {
        state.SpriteX = WrapAdd(state.SpriteX, 2);
        if (state.SpriteX > maxSpriteX) state.SpriteX = maxSpriteX;
      }
    }
  }
  if (layout::UpDownEnabled(state.MoveAxes)) {
    if (keyHeld(platform::kVkUp)) {
      if (steered) {
        state.SpriteY = centreY;
        state.SceneY = WrapSub(state.SceneY, state.ScrollStep);
        if (state.SceneY < 0) state.SceneY = 0;
      } else {
        state.SpriteY = WrapSub(state.SpriteY, 2);
        if (state.SpriteY < 0) state.SpriteY = 0;
      }
    }
    if (keyHeld(platform::kVkDown)) {
      if (steered) {
        state.SpriteY = centreY;
        state.SceneY = WrapAdd(state.SceneY, state.ScrollStep);
        if (state.SceneY > maxSceneY) state.SceneY = maxSceneY;
      } else {
        state.SpriteY = WrapAdd(state.SpriteY, 2);
        if (state.SpriteY > maxSpriteY) state.SpriteY = maxSpriteY;
      }
    }
  }
}

bool PagePauseWanted(const ViewState& state, const KeyQuery& keyHeld) {
  if (state.ScrollMode != kPageMode) return false;
  return keyHeld(platform::kVkF1) || keyHeld(platform::kVkF4);
}

}  // namespace viewport
