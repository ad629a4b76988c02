#pragma once
// The viewport's frames: the scene under the view window with the sprite over
// it, composed into the back buffer (or the screen picture itself, where that
// keeps what is drawn) and shown in the screen picture. A frame
// that would be the same as the one on screen is not made again, and a window
// nobody can see shows none: the frame is owed and shown the moment the window
// can be seen again.
#include <optional>

#include "gfx/bitmap.h"
#include "ui/control.h"
#include "viewport/compose_scene.h"
#include "viewport/frame_record.h"
#include "viewport/scroll_mode.h"

namespace app {

// Where one frame looks at the scene and draws the sprite.
struct FramePlace {
  int sceneX = 0;
  int sceneY = 0;
  int spriteX = 0;
  int spriteY = 0;
};

class FramePresenter {
 public:
  // The pictures the frames are made from and shown in, and the back buffer
  // (none until start-up makes it). All outlive the presenter.
  FramePresenter(ui::PictureControl& screen, const ui::PictureControl& scene, const ui::PictureControl& sprite,
                 std::optional<gfx::Bitmap>& backBuffer, const viewport::ScrollMode& scrollMode);

  // A tick's frame in two steps around the loops' moving on, as the program
  // has always made it: the scene under the view window first, then the
  // sprite over it and the frame shown (or owed while the window cannot be
  // seen). A tick that fails between them leaves the next tick to make its
  // frame.
  class TickFrame;
  TickFrame ComposeScene(const FramePlace& place, bool seen);
  void Finish(const TickFrame& frame);

  // The window can be seen again: the frame it owes, if any, is shown now.
  void ShowOwed();

 private:
  viewport::FrameInputs InputsAt(const FramePlace& place) const;
  viewport::ScenePlan PlanAt(const FramePlace& place) const;
  // Where this frame is composed: a screen picture that keeps every pixel
  // drawn on it as drawing it there from the back buffer would
  // (viewport::KeepsDrawnPixels) is drawn on itself from its first frame on,
  // whatever memory the form keeps it in; any other is shown each frame from
  // the back buffer.
  void PlaceFrame();
  gfx::Bitmap& Target();
  const gfx::Bitmap& Target() const;
  // The scene's copies of `plan` into the frame.
  void Compose(const viewport::ScenePlan& plan);
  void DrawSprite(const FramePlace& place);
  // The frame's `part` (all of it when none) shown in the screen picture.
  void ShowFrame(const std::optional<gfx::Rect>& part = std::nullopt);
  // What the frame on screen (or owed) was made from, read once everything
  // the tick does to the pictures is done.
  void Record(viewport::FrameAction action, const FramePlace& place, const viewport::FrameInputs& before);

  ui::PictureControl& screen_;
  const ui::PictureControl& scene_;
  const ui::PictureControl& sprite_;
  std::optional<gfx::Bitmap>& backBuffer_;
  const viewport::ScrollMode& scrollMode_;
  viewport::FrameRecord record_;
  // The screen picture, once the frames are composed in it; else none.
  gfx::Bitmap* inScreen_ = nullptr;
};

class FramePresenter::TickFrame {
 public:
  viewport::FrameAction Action() const { return action_; }
  // The back buffer's part this frame composes and shows; none for all of it.
  const std::optional<gfx::Rect>& Part() const { return part_; }

 private:
  friend class FramePresenter;
  viewport::FrameAction action_ = viewport::FrameAction::Keep;
  FramePlace place_;
  viewport::FrameInputs before_;
  std::optional<gfx::Rect> part_;
};

}  // namespace app
