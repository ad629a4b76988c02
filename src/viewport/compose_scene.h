#pragma once
// The scene under the view window, composed into the back buffer.
#include <cstdint>

#include "gfx/bitmap.h"

namespace viewport {

// Copies the part of `scene` under the view window (top-left corner sceneX,
// sceneY; size viewWidth x viewHeight, the screen picture's size) into
// `backBuffer` with its canvas's copy mode, joining the scene's far edge to its
// near edge in the loop modes (1, 2) and the steered view (3). In modes 1 and 2
// the view origin then advances by scrollStep with wrap-around. Pixels of the
// back buffer that no copy covers keep what they held.
void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, int viewWidth,
                  int viewHeight, std::uint8_t scrollMode, int scrollStep, int& sceneX,
                  int& sceneY);

}  // namespace viewport
