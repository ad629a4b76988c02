#include "app/frame_presenter.h"

#include <cstdint>
#include <utility>

#include "viewport/back_buffer.h"
#include "viewport/draw_keyed.h"

namespace app {

using viewport::FrameAction;

FramePresenter::FramePresenter(ui::PictureControl& screen, const ui::PictureControl& scene,
                               const ui::PictureControl& sprite, std::optional<gfx::Bitmap>& backBuffer,
                               const viewport::ScrollMode& scrollMode)
    : screen_(screen), scene_(scene), sprite_(sprite), backBuffer_(backBuffer), scrollMode_(scrollMode) {}

FramePresenter::TickFrame FramePresenter::ComposeScene(const FramePlace& place, bool seen) {
  TickFrame frame;
  frame.place_ = place;
  if (!backBuffer_) return frame;  // the timer only starts after a whole start-up
  frame.before_ = InputsAt(place);
  // One plan decides whether the frame keeps pixels of the frames before it
  // and is the copies that compose it.
  const viewport::ScenePlan plan = PlanAt(place);
  const bool covers = viewport::CoversView(plan, {backBuffer_->Width(), backBuffer_->Height()});
  frame.action_ = record_.Decide(frame.before_, seen, covers);
  if (frame.action_ != FrameAction::Make && frame.action_ != FrameAction::Compose) return frame;

  // A frame that keeps pixels of the frames before it needs the last of them
  // in the back buffer, also one the hidden window still owes.
  const std::optional<viewport::FrameRecord::Debt> owed = record_.Owing();
  // Only the sprite moving over the frame on screen: just its old and new
  // places are composed and shown, the rest of the frame is already there.
  if (frame.action_ == FrameAction::Make)
    frame.part_ = record_.SpriteOnlyChange(frame.before_, {sprite_.Width(), sprite_.Height()},
                                           {backBuffer_->Width(), backBuffer_->Height()});
  record_.Forget();
  PlaceBackBuffer();
  // Placing the back buffer may move pictures about; that frame is made whole.
  if (frame.part_ && !(InputsAt(place) == frame.before_)) frame.part_.reset();
  if (frame.part_) {
    viewport::ComposeScene(scene_.Picture(), *backBuffer_, plan, *frame.part_);
    return frame;
  }
  if (!covers && owed && !owed->composed) {
    const FramePlace earlier{owed->inputs.sceneX, owed->inputs.sceneY, owed->inputs.spriteX, owed->inputs.spriteY};
    viewport::ComposeScene(scene_.Picture(), *backBuffer_, PlanAt(earlier));
    DrawSprite(earlier);
  }
  viewport::ComposeScene(scene_.Picture(), *backBuffer_, plan);
  return frame;
}

void FramePresenter::Finish(const TickFrame& frame) {
  switch (frame.action_) {
    case FrameAction::Keep: return;
    case FrameAction::Owe: break;
    case FrameAction::Compose: DrawSprite(frame.place_); break;
    case FrameAction::Make:
      DrawSprite(frame.place_);
      ShowBackBuffer(frame.part_);
      break;
  }
  Record(frame.action_, frame.place_, frame.before_);
}

void FramePresenter::ShowOwed() {
  if (!backBuffer_ || !record_.Owing()) return;
  const viewport::FrameRecord::Debt debt = *record_.Owing();
  const FramePlace place{debt.inputs.sceneX, debt.inputs.sceneY, debt.inputs.spriteX, debt.inputs.spriteY};
  record_.Forget();
  if (!debt.composed) {
    PlaceBackBuffer();
    viewport::ComposeScene(scene_.Picture(), *backBuffer_, PlanAt(place));
    DrawSprite(place);
  }
  ShowBackBuffer();
  Record(FrameAction::Make, place, debt.inputs);
}

void FramePresenter::Record(FrameAction action, const FramePlace& place, const viewport::FrameInputs& before) {
  // The stamps are read only now, after the sprite was drawn and the frame
  // shown: drawing changes the back buffer's stamp, and showing the screen
  // picture's (and placing the back buffer may have swapped the back buffer
  // itself). Read any earlier, the next tick would find them changed and make
  // the same frame again; the inputs the frame was decided on (`before`) only
  // name the frame owed.
  const viewport::FrameInputs after = InputsAt(place);
  switch (action) {
    case FrameAction::Make: record_.Shown(after); break;
    case FrameAction::Compose: record_.Owed(before, true, after); break;
    case FrameAction::Owe: record_.Owed(before, false, after); break;
    case FrameAction::Keep: break;
  }
}

viewport::FrameInputs FramePresenter::InputsAt(const FramePlace& place) const {
  return {place.sceneX,
          place.sceneY,
          place.spriteX,
          place.spriteY,
          backBuffer_ ? backBuffer_->Stamp() : 0,
          screen_.Picture().Stamp()};
}

viewport::ScenePlan FramePresenter::PlanAt(const FramePlace& place) const {
  // From the scene picture's own size: an empty picture has none, whatever
  // size its control was designed with.
  const gfx::Bitmap& scene = scene_.Picture();
  return viewport::PlanScene({scene.Width(), scene.Height()}, screen_.Width(), screen_.Height(),
                             {backBuffer_->Width(), backBuffer_->Height()}, scrollMode_, place.sceneX, place.sceneY);
}

void FramePresenter::PlaceBackBuffer() {
  // A screen picture that holds every colour lives in the surface, when it is
  // shown whole with nothing over it: the frame is composed straight into
  // what the window shows.
  const bool inSurface = screen_.MoveIntoSurface();
  if (backBuffer_->SharesPixelsWith(screen_.Picture())) return;
  if (!inSurface && !viewport::KeepsDrawnPixels(screen_.Picture())) return;
  // The frames so far left their pixels in the back buffer; they go into the
  // screen picture as showing them would put them there, and from now on the
  // screen picture's pixels are the back buffer.
  gfx::Bitmap& picture = screen_.SharedCanvas();
  picture.Draw(0, 0, *backBuffer_);
  std::optional<gfx::Bitmap> shared = picture.SharedPart({0, 0, picture.Width(), picture.Height()});
  if (shared && shared->Width() == backBuffer_->Width() && shared->Height() == backBuffer_->Height())
    backBuffer_ = std::move(shared);
}

void FramePresenter::DrawSprite(const FramePlace& place) {
  // Magenta left out; its place passes as its low 16 bits.
  viewport::DrawKeyed(*backBuffer_, static_cast<std::int16_t>(place.spriteX), static_cast<std::int16_t>(place.spriteY),
                      sprite_.Picture(), 0, 0, static_cast<std::int16_t>(sprite_.Width()),
                      static_cast<std::int16_t>(sprite_.Height()));
}

void FramePresenter::ShowBackBuffer(const std::optional<gfx::Rect>& part) {
  // The frame into the screen picture, in that picture's own format (nothing
  // to copy when the back buffer is its own pixels); the repaint is handled
  // with the window's other events.
  if (!part) {
    screen_.Canvas().Draw(0, 0, *backBuffer_);
    screen_.Changed();
    return;
  }
  screen_.Canvas().CopyRect(*part, *backBuffer_, *part);
  screen_.Changed(*part);
}

}  // namespace app
