#pragma once
// The program's one window: the skin, the viewport with the screen picture, the
// hidden picture stores of the scene and the sprite, and the frame timer.
#include <cstdint>

#include "app/viewer_state.h"
#include "gfx/bitmap.h"
#include "platform/platform.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "viewport/frame_record.h"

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
  // The frame's inputs now, at the given view origin and sprite place.
  viewport::FrameInputs FrameInputsAt(int sceneX, int sceneY, int spriteX, int spriteY) const;
  // Where the frame is composed: the screen picture's own pixels where they
  // keep what is drawn on them exactly, and those the surface's where they can be.
  void PlaceBackBuffer();
  void DrawSprite(int spriteX, int spriteY);
  // The back buffer onto the screen picture, and the screen repainted.
  void ShowFrame();

  void ShapeWindow();
  void DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture,
                 std::int16_t srcLeft, std::int16_t srcTop, std::int16_t width, std::int16_t height);
  void ComposeScene(int sceneX, int sceneY);

  // What the frame on screen was made from, and the frame owed while the
  // window cannot be seen.
  viewport::FrameRecord frames_;
};

}  // namespace app
