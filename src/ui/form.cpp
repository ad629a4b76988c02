#include "ui/form.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ui/application.h"
#include "ui/control.h"
#include "ui/timer.h"

namespace ui {
namespace {

bool Contains(const gfx::Rect& rect, int x, int y) {
  return x >= rect.left && y >= rect.top &&
         static_cast<long long>(x) < static_cast<long long>(rect.left) + rect.width &&
         static_cast<long long>(y) < static_cast<long long>(rect.top) + rect.height;
}

// Client coordinates relative to a control; wraps rather than overflowing.
int Relative(int value, int origin) {
  return static_cast<int>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(origin));
}

}  // namespace

Form::Form(Application& application, std::string caption, gfx::Rect outerBounds, gfx::Colour colour)
    : app_(application),
      caption_(std::move(caption)),
      left_(outerBounds.left),
      top_(outerBounds.top),
      width_(std::max(outerBounds.width, 0)),
      height_(std::max(outerBounds.height, 0)),
      colour_(colour),
      surface_(width_, height_) {
  RepaintAll();
}

Form::~Form() = default;

platform::Platform& Form::Platform() const { return app_.Platform(); }

int Form::Left() const { return Position().x; }
int Form::Top() const { return Position().y; }

gfx::Point Form::Position() const {
  if (created_) return Platform().GetPosition();
  return {left_, top_};
}

void Form::SetPosition(int left, int top) {
  if (created_) Platform().SetPosition(left, top);
  left_ = left;
  top_ = top;
}

void Form::SetOuterSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  TakePictureOutOfSurface();
  // The new surface is ready, painted, before the window takes its size, so a
  // backend that paints at once already finds it; if it cannot be had, the
  // window keeps its size.
  gfx::Bitmap surface = created_ ? Platform().CreateSurface(width, height) : gfx::Bitmap(width, height);
  surface_ = std::move(surface);
  width_ = width;
  height_ = height;
  const gfx::Rect all = PaintArea({0, 0, width_, height_});
  if (created_) {
    Platform().SetOuterSize(width, height);
    if (!all.Empty() && !destroyed_) Platform().Invalidate(all);
  }
}

void Form::RemoveBorder() {
  if (created_) Platform().RemoveBorder();
}

void Form::SetRegion(const std::vector<gfx::Rect>& rects) {
  if (created_) Platform().SetRegion(rects);
}

void Form::Repaint(const gfx::Rect& rect) {
  const gfx::Rect area = PaintArea(rect);
  if (!area.Empty() && created_ && !destroyed_) Platform().Invalidate(area);
}

void Form::CopyOntoPicture(PictureControl& control, const gfx::Rect& dst, const gfx::Bitmap& source,
                           const gfx::Rect& srcRect, std::optional<gfx::Colour> key) {
  gfx::Bitmap& picture = PictureToDraw(control);
  if (InSurface(control) || !SurfaceShows(control)) {
    if (key) {
      picture.KeyedCopy(dst, source, srcRect, *key);
    } else {
      picture.CopyRect(dst, source, srcRect);
    }
    return;
  }
  // The window's pixels are written with the picture's, as a repaint would
  // write them; the picture stays shown as it is.
  const gfx::Rect place = control.FormRect();
  if (key) {
    picture.KeyedCopyShown(dst, source, srcRect, *key, surface_, {place.left, place.top});
  } else {
    picture.CopyRectShown(dst, source, srcRect, surface_, {place.left, place.top});
  }
  shownStamp_ = picture.Stamp();
}

void Form::ShowPicture(const PictureControl& control, const gfx::Rect& rect) {
  if (!InSurface(control) && !SurfaceShows(control)) {
    Repaint(rect);
    // Painted whole, alone, the surface shows the picture as it is now.
    if (Encloses(rect, control.FormRect()) && PaintedAlone(control)) {
      shownPicture_ = &control;
      shownStamp_ = control.picture_.Stamp();
    }
    return;
  }
  // Drawn on, the picture is what the window shows already: it is only
  // shown, not painted again over itself.
  const gfx::Rect area = gfx::Intersect(rect, {0, 0, surface_.Width(), surface_.Height()});
  if (!area.Empty() && created_ && !destroyed_) Platform().Invalidate(area);
}

gfx::Rect Form::PaintArea(const gfx::Rect& rect) {
  const gfx::Rect area = gfx::Intersect(rect, {0, 0, surface_.Width(), surface_.Height()});
  if (area.Empty()) return area;
  // A picture that lives in the surface keeps its pixels only while nothing
  // else is painted there (its own drawing is only shown, never painted).
  if (inSurface_ != nullptr && !gfx::Intersect(area, surfacePlace_).Empty()) TakePictureOutOfSurface();
  PaintStack(surface_, area, colour_, controls_);
  FollowPaint(area);
  return area;
}

bool Form::PaintedAlone(const PictureControl& control) const {
  return control.picture_.Width() == control.Width() && control.picture_.Height() == control.Height() &&
         ShownAlone(control);
}

bool Form::SurfaceShows(const PictureControl& control) const {
  return shownPicture_ == &control && control.picture_.Stamp() == shownStamp_ && PaintedAlone(control);
}

void Form::FollowPaint(const gfx::Rect& area) {
  if (shownPicture_ == nullptr || gfx::Intersect(area, shownPicture_->FormRect()).Empty()) return;
  // Painted alone there, the picture is what the surface shows: as it is now
  // where it was painted whole or had not changed; anything else painted
  // over it, or a part of a changed picture, and the surface shows something
  // else.
  const std::uint64_t now = shownPicture_->picture_.Stamp();
  if (PaintedAlone(*shownPicture_) && (now == shownStamp_ || Encloses(area, shownPicture_->FormRect()))) {
    shownStamp_ = now;
  } else {
    shownPicture_ = nullptr;
  }
}

gfx::Bitmap& Form::PictureToDraw(PictureControl& control) {
  gfx::Bitmap& picture = control.picture_;
  if (InSurface(control)) return picture;
  if (!gfx::HoldsEveryDisplayColour(picture) || picture.Width() != control.Width() ||
      picture.Height() != control.Height() || !ShownAlone(control))
    return picture;
  const gfx::Rect place = control.FormRect();
  std::optional<gfx::Bitmap> part = surface_.SharedPart(place);
  if (!part) return picture;
  TakePictureOutOfSurface();
  // The surface shows the picture there already; copied, it surely does.
  part->Draw(0, 0, picture);
  surfacePart_ = surface_.SharedPart(place);
  picture = std::move(*part);
  inSurface_ = &control;
  surfacePlace_ = place;
  return picture;
}

bool Form::InSurface(const PictureControl& control) const {
  return inSurface_ == &control && control.picture_.SharesPixelsWith(*surfacePart_);
}

void Form::TakePictureOutOfSurface() {
  if (inSurface_ == nullptr) return;
  if (InSurface(*inSurface_)) inSurface_->picture_ = gfx::Bitmap(inSurface_->picture_);
  inSurface_ = nullptr;
  surfacePart_.reset();
}

bool Form::ShownAlone(const Control& control) const {
  const gfx::Rect place = control.FormRect();
  if (place.Empty() || !gfx::Encloses({0, 0, surface_.Width(), surface_.Height()}, place)) return false;
  for (const Control* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Visible()) return false;
    if (c->Parent() != nullptr && !gfx::Encloses(c->Parent()->FormRect(), place)) return false;
    // Above c on its level: later controls of its kind, and windowed controls
    // over a graphic one.
    const std::vector<Control*>& level = c->Parent() != nullptr ? c->Parent()->Children() : controls_;
    bool after = false;
    for (const Control* other : level) {
      if (other == c) {
        after = true;
        continue;
      }
      const bool above = other->Windowed() == c->Windowed() ? after : other->Windowed();
      if (above && other->Visible() && !gfx::Intersect(other->FormRect(), place).Empty()) return false;
    }
  }
  return true;
}

Control* Form::ControlAt(int x, int y) const {
  for (const bool windowed : {true, false}) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      Control* control = *it;
      if (control->Visible() && control->Windowed() == windowed && Contains(control->FormRect(), x, y)) {
        return control;
      }
    }
  }
  return nullptr;
}

void Form::CancelMouseCapture() {
  if (capture_ == nullptr) return;
  capture_ = nullptr;
  if (created_) Platform().ReleasePointer();
}

void Form::CreateHandle() {
  Platform().CreateMainWindow(left_, top_, width_, height_, caption_, *this);
  created_ = true;
  for (Timer* timer : timers_) timer->WindowCreated();
}

void Form::DoCreate() {
  if (onCreate) onCreate();
}

void Form::Show() { Platform().ShowMainWindow(); }

void Form::AddControl(Control& control) { controls_.push_back(&control); }

void Form::AddTimer(Timer& timer) { timers_.push_back(&timer); }

void Form::StartTimer(int intervalMs) {
  if (created_) Platform().StartTimer(intervalMs);
}

bool Form::InputBlocked() const { return destroyed_ || app_.ShowingFailure(); }

Control* Form::MouseTarget(int x, int y) const { return capture_ != nullptr ? capture_ : ControlAt(x, y); }

void Form::OnMouseDown(platform::MouseButton button, int x, int y) {
  // While a failure's box is open the press is dropped, not kept for later.
  if (InputBlocked()) return;
  Control* target = MouseTarget(x, y);
  if (target == nullptr) return;
  // Only the left button grabs the pointer, and only for a graphic control.
  if (button == platform::MouseButton::Left && capture_ == nullptr && !target->Windowed()) {
    capture_ = target;
    Platform().CapturePointer();
  }
  if (!target->onMouseDown) return;
  const gfx::Rect place = target->FormRect();
  app_.Dispatch([&] { target->onMouseDown(button, Relative(x, place.left), Relative(y, place.top)); });
}

void Form::OnMouseMove(int x, int y) {
  if (InputBlocked()) return;
  Control* target = MouseTarget(x, y);
  if (target == nullptr || !target->onMouseMove) return;
  const gfx::Rect place = target->FormRect();
  app_.Dispatch([&] { target->onMouseMove(Relative(x, place.left), Relative(y, place.top)); });
}

void Form::OnMouseUp(platform::MouseButton button, int x, int y) {
  if (InputBlocked()) return;
  Control* target = MouseTarget(x, y);
  if (button == platform::MouseButton::Left && capture_ != nullptr) {
    capture_ = nullptr;
    Platform().ReleasePointer();
  }
  if (target == nullptr || !target->onMouseUp) return;
  const gfx::Rect place = target->FormRect();
  app_.Dispatch([&] { target->onMouseUp(button, Relative(x, place.left), Relative(y, place.top)); });
}

void Form::OnTimer() {
  // While a failure's box is open the tick is skipped; the timer keeps running.
  if (InputBlocked()) return;
  for (Timer* timer : timers_) {
    if (timer->Enabled() && timer->onTimer) app_.Dispatch(timer->onTimer);
  }
}

void Form::OnVisibilityChanged(bool seen) {
  if (seen == seen_) return;
  seen_ = seen;
  // While a failure's box is open the frame waits for the next tick.
  if (seen && onSeenAgain && !InputBlocked()) app_.Dispatch(onSeenAgain);
}

void Form::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  capture_ = nullptr;
  if (onDestroy) app_.Dispatch(onDestroy);
}

}  // namespace ui
