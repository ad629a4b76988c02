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

namespace app {

// The form's colour, a light grey button face.
inline constexpr gfx::Colour clBtnFace = 0xF0F0F0;

class TForm1 : public ui::Form {
 public:
  explicit TForm1(ui::Application& application);

  // Declared in their z-order: later graphic controls lie above earlier ones,
  // and the panel Visor above them all.
  ui::PictureControl Painel;
  ui::PictureControl Cena;
  ui::PictureControl Jog;
  ui::Panel Visor;
  ui::PictureControl Tela;
  ui::Timer Timer1;

  ViewerState Viewer;

  void FormCreate();
  void FormDestroy();
  void PainelMouseDown(platform::MouseButton Button, int X, int Y);
  void PainelMouseMove(int X, int Y);
  void PainelMouseUp(platform::MouseButton Button, int X, int Y);
  void Timer1Timer();

 private:
  void ShapeWindow();
  void DrawKeyed(gfx::Bitmap& Canvas, std::int16_t X, std::int16_t Y, const gfx::Bitmap& Bitmap,
                 std::int16_t SrcLeft, std::int16_t SrcTop, std::int16_t Width, std::int16_t Height);
  void ComposeScene();
};

}  // namespace app
