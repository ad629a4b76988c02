#pragma once
// The program's one window: the skin, the viewport with the screen picture, the
// hidden picture stores of the scene and the sprite, and the frame timer.
#include <cstdint>

#include "app/frame_presenter.h"
#include "app/viewer_state.h"
#include "gfx/bitmap.h"
#include "platform/platform.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace app {

// The form's colour, a light grey button face.
inline constexpr gfx::Colour kButtonFace = 0xF0F0F0;

class TForm1 : public ui::Form {
 public:
  explicit TForm1(ui::Application& application);

  // Declared in their z-order: later graphic controls lie above earlier ones,
  // and the viewport panel above them all.
  ui::PictureControl skin;
  ui::PictureControl scene;
  ui::PictureControl sprite;
  ui::Panel viewport;
  ui::PictureControl screen;
  ui::Timer frameTimer;

  ViewerState viewer;

  void FormCreate();
  void FormDestroy();
  void SkinMouseDown(platform::MouseButton button, int x, int y);
  void SkinMouseMove(int x, int y);
  void SkinMouseUp(platform::MouseButton button, int x, int y);
  void FrameTimerTick();
  // The window can be seen again: the frame it owes is shown at once.
  void FrameSeenAgain();

 private:
  void ShapeWindow();

  // The viewport's frames: what the one on screen was made from, the one owed
  // while the window cannot be seen, and where the back buffer lives.
  FramePresenter frames_;
};

}  // namespace app
