/*
 * Changes the view origin, the sprite's place and the page index of one shared ViewState from the
 * tick's sizes and the keys held. The scroll mode decides which function has work: pages turn only
 * in Pages, the loops advance only in their own two modes, and the arrows move the origin in
 * Steered and the sprite in the other modes. AdvanceLoop belongs after the frame is composed, so
 * that frame still shows the origin from before the step. Steps wrap as integers first and are
 * held to their limits afterwards.
 */
#include "viewport/frame_tick.h"

#include <cstdint>

#include "base/wrapping_int.h"
#include "platform/key_codes.h"
#include "viewport/page_strip.h"

namespace viewport {
namespace {

using base::WrapAdd;
using base::WrapSub;

}  // namespace

void ApplyPageKeys(ViewState& state, const TickSizes& sizes, const KeyQuery& keyHeld) {
  if (state.scrollMode != ScrollMode::Pages) return;
  const PageStrip strip = PageStripOf(sizes.viewWidth, sizes.viewHeight, sizes.sceneWidth, sizes.sceneHeight);
  // A reference, so both key branches write straight into the state; the other axis keeps its
  // origin.
  int& origin = strip.across ? state.sceneX : state.sceneY;

  if (keyHeld(platform::kVkF4)) {
    // The index stops at the last page, yet the origin is set again even then. With a view of 100
    // and a scene of 303, Count() is 3, and F4 on page 1 leads to page 2 at 202.
    if (state.pageIndex < strip.Count() - 1) state.pageIndex += 1;
    origin = strip.Start(state.pageIndex);
  }
  if (keyHeld(platform::kVkF1)) {
    if (state.pageIndex > 0) state.pageIndex -= 1;
    origin = strip.Start(state.pageIndex);
  }
}

void ApplyArrowKeys(ViewState& state, const TickSizes& sizes, const KeyQuery& keyHeld) {
  const bool steered = state.scrollMode == ScrollMode::Steered;
  const int centreX = (sizes.viewWidth - sizes.spriteWidth) / 2;
  const int centreY = (sizes.viewHeight - sizes.spriteHeight) / 2;
  const int maxSceneX = sizes.sceneWidth - sizes.viewWidth;
  const int maxSceneY = sizes.sceneHeight - sizes.viewHeight;
  const int maxSpriteX = sizes.viewWidth - sizes.spriteWidth;
  const int maxSpriteY = sizes.viewHeight - sizes.spriteHeight;

  if (state.moveAxes.leftRight) {
    if (keyHeld(platform::kVkLeft)) {
      if (steered) {
        state.spriteX = centreX;
        state.sceneX = WrapSub(state.sceneX, state.scrollStep);
        if (state.sceneX < 0) state.sceneX = 0;
      } else {
        state.spriteX = WrapSub(state.spriteX, 2);
        if (state.spriteX < 0) state.spriteX = 0;
      }
    }
    if (keyHeld(platform::kVkRight)) {
      if (steered) {
        state.spriteX = centreX;
        state.sceneX = WrapAdd(state.sceneX, state.scrollStep);
        if (state.sceneX > maxSceneX) state.sceneX = maxSceneX;
      } else {
        state.spriteX = WrapAdd(state.spriteX, 2);
        if (state.spriteX > maxSpriteX) state.spriteX = maxSpriteX;
      }
    }
  }
  if (state.moveAxes.upDown) {
    if (keyHeld(platform::kVkUp)) {
      if (steered) {
        state.spriteY = centreY;
        state.sceneY = WrapSub(state.sceneY, state.scrollStep);
        if (state.sceneY < 0) state.sceneY = 0;
      } else {
        state.spriteY = WrapSub(state.spriteY, 2);
        if (state.spriteY < 0) state.spriteY = 0;
      }
    }
    if (keyHeld(platform::kVkDown)) {
      if (steered) {
        state.spriteY = centreY;
        state.sceneY = WrapAdd(state.sceneY, state.scrollStep);
        if (state.sceneY > maxSceneY) state.sceneY = maxSceneY;
      } else {
        state.spriteY = WrapAdd(state.spriteY, 2);
        if (state.spriteY > maxSpriteY) state.spriteY = maxSpriteY;
      }
    }
  }
}

void AdvanceLoop(ViewState& state, const TickSizes& sizes) {
  if (state.scrollMode == ScrollMode::HorizontalLoop) {
    int next = WrapAdd(state.sceneX, state.scrollStep);
    // With a width of 100 and a step of 10, an origin of 95 becomes 105 and then 5.
    if (next >= sizes.sceneWidth) next = WrapAdd(next, -sizes.sceneWidth);
    state.sceneX = next;
  } else if (state.scrollMode == ScrollMode::VerticalLoop) {
    int next = WrapAdd(state.sceneY, state.scrollStep);
    if (next >= sizes.sceneHeight) next = WrapAdd(next, -sizes.sceneHeight);
    state.sceneY = next;
  }
}

bool PagePauseWanted(const ViewState& state, const KeyQuery& keyHeld) {
  if (state.scrollMode != ScrollMode::Pages) return false;
  // Asks about the keys, not about a turn, so F4 held on the last page still pauses.
  return keyHeld(platform::kVkF1) || keyHeld(platform::kVkF4);
}

}  // namespace viewport
