#pragma once
// The scene under the view window, composed into the back buffer.
#include <cstddef>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "viewport/scroll_mode.h"

namespace viewport {

// The rectangle copies of one frame's scene, each already cut to the scene
// and to the back buffer, in the order they are made: at most four.
struct ScenePlan {
  gfx::CopyArea copies[4];
  std::size_t count = 0;
};

// The copies that put the part of the scene (sceneWidth x sceneHeight) under
// the view window (top-left corner sceneX, sceneY; size viewWidth x
// viewHeight, the screen picture's size) into a back buffer of `target` size,
// joining the scene's far edge to its near edge in the loops and the steered
// view.
ScenePlan PlanScene(gfx::Size scene, int viewWidth, int viewHeight, gfx::Size target, ScrollMode scrollMode, int sceneX,
                    int sceneY);

// True when the copies write every pixel of a back buffer of `target` size:
// the frame then holds nothing of the frames before it.
bool CoversView(const ScenePlan& plan, gfx::Size target);

// Makes the copies of `plan` (PlanScene's for this scene and back buffer)
// from `scene` into `backBuffer`, plainly. Pixels of the back buffer that no
// copy covers keep what they held. Moving the view on is AdvanceLoop's.
void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, const ScenePlan& plan);
// The same, only inside `part` of the back buffer: the rest keeps its pixels.
void ComposeScene(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, const ScenePlan& plan, const gfx::Rect& part);
// The plan's copies cut to `part` of the back buffer: those that compose it.
ScenePlan PlanPart(const ScenePlan& plan, const gfx::Rect& part);

}  // namespace viewport
