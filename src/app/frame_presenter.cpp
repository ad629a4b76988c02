#include "app/frame_presenter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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
  const bool covers = viewport::CoversView(plan, {Target().Width(), Target().Height()});
  frame.action_ = record_.Decide(frame.before_, seen, covers);
  if (frame.action_ != FrameAction::Make && frame.action_ != FrameAction::Compose) return frame;

  // A frame that keeps pixels of the frames before it needs the last of them
  // in the back buffer, also one the hidden window still owes.
  const std::optional<viewport::FrameRecord::Debt> owed = record_.Owing();
  // Only the sprite moving over the frame on screen: just its old and new
  // places are composed and shown, the rest of the frame is already there.
  if (frame.action_ == FrameAction::Make)
    frame.part_ = record_.SpriteOnlyChange(frame.before_, {sprite_.Width(), sprite_.Height()},
                                           {Target().Width(), Target().Height()});
  record_.Forget();
  PlaceFrame();
  // Placing the frame may move pictures about; that frame is made whole.
  if (frame.part_ && !(InputsAt(place) == frame.before_)) frame.part_.reset();
  if (frame.part_) {
    Compose(viewport::PlanPart(plan, *frame.part_));
    return frame;
  }
  if (!covers && owed && !owed->composed) {
    const FramePlace earlier{owed->inputs.sceneX, owed->inputs.sceneY, owed->inputs.spriteX, owed->inputs.spriteY};
    Compose(PlanAt(earlier));
    DrawSprite(earlier);
  }
  Compose(plan);
  return frame;
}

void FramePresenter::Finish(const TickFrame& frame) {
  switch (frame.action_) {
    case FrameAction::Keep: return;
    case FrameAction::Owe: break;
    case FrameAction::Compose: DrawSprite(frame.place_); break;
    case FrameAction::Make:
      DrawSprite(frame.place_);
      ShowFrame(frame.part_);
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
    PlaceFrame();
    Compose(PlanAt(place));
    DrawSprite(place);
  }
  ShowFrame();
  Record(FrameAction::Make, place, debt.inputs);
}

void FramePresenter::Record(FrameAction action, const FramePlace& place, const viewport::FrameInputs& before) {
  // The stamps are read only now, after the sprite was drawn and the frame
  // shown: drawing changes the back buffer's stamp, and showing the screen
  // picture's (and placing the frame may have moved the screen picture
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
          backBuffer_ ? Target().Stamp() : 0,
          screen_.Picture().Stamp()};
}

viewport::ScenePlan FramePresenter::PlanAt(const FramePlace& place) const {
  // From the scene picture's own size: an empty picture has none, whatever
  // size its control was designed with.
  const gfx::Bitmap& scene = scene_.Picture();
  return viewport::PlanScene({scene.Width(), scene.Height()}, screen_.Width(), screen_.Height(),
                             {Target().Width(), Target().Height()}, scrollMode_, place.sceneX, place.sceneY);
}

gfx::Bitmap& FramePresenter::Target() { return inScreen_ != nullptr ? *inScreen_ : *backBuffer_; }
const gfx::Bitmap& FramePresenter::Target() const { return inScreen_ != nullptr ? *inScreen_ : *backBuffer_; }

void FramePresenter::PlaceFrame() {
  // Asked for now, as the frame is about to be drawn: where the form keeps
  // the screen picture may change, and with it its stamp.
  gfx::Bitmap& picture = screen_.Canvas();
  if (inScreen_ != nullptr || !viewport::KeepsDrawnPixels(picture) || picture.Width() != backBuffer_->Width() ||
      picture.Height() != backBuffer_->Height())
    return;
  // The frames so far left their pixels in the back buffer; they go into the
  // screen picture as showing them would put them there, and from now on the
  // frames are composed in the screen picture itself.
  picture.Draw(0, 0, *backBuffer_);
  inScreen_ = &picture;
  *backBuffer_ = gfx::Bitmap();
}

void FramePresenter::Compose(const viewport::ScenePlan& plan) {
  if (inScreen_ == nullptr) {
    viewport::ComposeScene(scene_.Picture(), Target(), plan);
    return;
  }
  // Composed in the screen picture, the copies go through its control, which
  // may show them as they are made.
  for (std::size_t i = 0; i < plan.count; ++i) {
    const gfx::CopyArea& c = plan.copies[i];
    screen_.CopyRect({c.dx, c.dy, c.w, c.h}, scene_.Picture(), {c.sx, c.sy, c.w, c.h});
  }
}

void FramePresenter::DrawSprite(const FramePlace& place) {
  // Magenta left out; its place passes as its low 16 bits.
  const auto x = static_cast<std::int16_t>(place.spriteX), y = static_cast<std::int16_t>(place.spriteY);
  const auto w = static_cast<std::int16_t>(sprite_.Width()), h = static_cast<std::int16_t>(sprite_.Height());
  if (inScreen_ == nullptr) {
    viewport::DrawKeyed(Target(), x, y, sprite_.Picture(), 0, 0, w, h);
    return;
  }
  if (const std::optional<viewport::KeyedRects> rects = viewport::KeyedCopyRects(x, y, 0, 0, w, h))
    screen_.KeyedCopy(rects->target, sprite_.Picture(), rects->source, gfx::kKeyColour);
}

void FramePresenter::ShowFrame(const std::optional<gfx::Rect>& part) {
  // The frame into the screen picture, in that picture's own format (nothing
  // to copy when it was composed there); the repaint is handled with the
  // window's other events.
  if (inScreen_ != nullptr) {
    if (part) {
      screen_.Changed(*part);
    } else {
      screen_.Changed();
    }
    return;
  }
  if (!part) {
    screen_.Canvas().Draw(0, 0, Target());
    screen_.Changed();
    return;
  }
  screen_.Canvas().CopyRect(*part, Target(), *part);
  screen_.Changed(*part);
}

}  // namespace app
