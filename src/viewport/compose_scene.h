#pragma once
// The scene under the view window, composed into the back buffer.
#include "gfx/bitmap.h"
#include "viewport/scroll_mode.h"

namespace viewport {

// Copies the part of `scene` under the view window (top-left corner sceneX,
// sceneY; size viewWidth x viewHeight, the screen picture's size) into
// `backBuffer` (plain copies), joining the scene's far edge to its
// near edge in the loops and the steered view. Pixels of the back buffer that
// no copy covers keep what they held. Moving the view on is AdvanceLoop's.
void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, int viewWidth,
                  int viewHeight, ScrollMode scrollMode, int sceneX, int sceneY);

}  // namespace viewport
