/*
 * Replays the program's frames the plain way, as a reference to compare real output with. Tick
 * moves the view by the held keys, builds the frame in the back buffer, draws it into the screen
 * picture and copies that to the shown surface. All of these carry over from tick to tick, so
 * ticks must be run from the first, in order and without gaps.
 */
#include "tick_model.h"

#include <algorithm>
#include <cstdint>

#include "viewport/compose_scene.h"
#include "viewport/draw_keyed.h"

namespace differential {
namespace {

gfx::Bitmap WhitePicture(int width, int height) {
  gfx::Bitmap picture(width, height);
  picture.FillRect({0, 0, width, height}, gfx::kWhite);
  return picture;
}

}  // namespace

TickModel::TickModel(const app::TForm1& form, const gfx::Bitmap& firstShown)
    : view_(form.viewer),
      sizes_{form.screen.Width(), form.screen.Height(), form.scene.Width(),
             form.scene.Height(), form.sprite.Width(),  form.sprite.Height()},
      scene_(form.scene.Picture()),
      sprite_(form.sprite.Picture()),
      // An empty screen picture is drawn on as a white one of its control's size.
      screen_(form.screen.Picture().Empty() ? WhitePicture(form.screen.Width(), form.screen.Height())
                                            : gfx::Bitmap(form.screen.Picture())),
      backBuffer_(WhitePicture(form.screen.Width(), form.screen.Height())),
      screenPlace_(form.screen.FormRect()),
      viewportPlace_(form.viewport.FormRect()),
      shown_(firstShown) {}

void TickModel::Tick(const std::vector<int>& heldKeys) {
  const viewport::KeyQuery keyHeld = [&heldKeys](int key) {
    return std::find(heldKeys.begin(), heldKeys.end(), key) != heldKeys.end();
  };
  viewport::ApplyPageKeys(view_, sizes_, keyHeld);
  viewport::ApplyArrowKeys(view_, sizes_, keyHeld);
  const gfx::Size target{backBuffer_.Width(), backBuffer_.Height()};
  // The back buffer is not cleared first: where the plan draws nothing, last tick's pixels stay,
  // sprite included.
  viewport::ComposeScene(scene_, backBuffer_,
                         viewport::PlanScene({scene_.Width(), scene_.Height()}, sizes_.viewWidth, sizes_.viewHeight,
                                             target, view_.scrollMode, view_.sceneX, view_.sceneY));
  // Comes after composing, so a step of the scene offset first shows in the next tick's frame.
  viewport::AdvanceLoop(view_, sizes_);
  // The casts keep the low 16 bits: a sprite at 40000 is drawn at -25536.
  viewport::DrawKeyed(backBuffer_, static_cast<std::int16_t>(view_.spriteX), static_cast<std::int16_t>(view_.spriteY),
                      sprite_, 0, 0, static_cast<std::int16_t>(sizes_.spriteWidth),
                      static_cast<std::int16_t>(sizes_.spriteHeight));
  screen_.Draw(0, 0, backBuffer_);

  // The screen picture at its place, inside the viewport and the window.
  for (int y = 0; y < screen_.Height(); ++y) {
    for (int x = 0; x < screen_.Width(); ++x) {
      // Widened before adding, since a place near the int limit plus x would overflow. With left
      // at -5, columns 0 to 4 fall off the window and column 5 maps to window column 0.
      const long long wx = static_cast<long long>(screenPlace_.left) + x;
      const long long wy = static_cast<long long>(screenPlace_.top) + y;
      const bool inViewport = wx >= viewportPlace_.left && wy >= viewportPlace_.top &&
                              wx < static_cast<long long>(viewportPlace_.left) + viewportPlace_.width &&
                              wy < static_cast<long long>(viewportPlace_.top) + viewportPlace_.height;
      if (!inViewport || wx < 0 || wy < 0 || wx >= shown_.Width() || wy >= shown_.Height()) continue;
      shown_.SetPixel(static_cast<int>(wx), static_cast<int>(wy), screen_.PixelAt(x, y));
    }
  }
}

}  // namespace differential
