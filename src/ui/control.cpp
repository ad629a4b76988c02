/*
 * Places controls on a form, repaints what their changes affect and paints them bottom to top.
 * Setters store the new state first and then hand the form a rectangle in its client coordinates,
 * which FormRect works out through the parent chain. PaintStack asks CoversWhole where painting
 * can start and then calls PaintTo; a panel's PaintTo calls PaintStack again for its children, so
 * nested panels recurse.
 */
#include "ui/control.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/failure.h"
#include "gfx/bmp_reader.h"
#include "ui/form.h"

namespace ui {

using gfx::Encloses;
using gfx::Intersect;

// Offsets are subtracted in 64 bits because a saturated origin can lie at the end of the int
// range. With clip.left 50 and origin.x 40, copying starts at picture column 10.
void PaintPicture(gfx::Bitmap& surface, const gfx::Rect& clip, gfx::Point origin, const gfx::Bitmap& picture) {
  // The clip rectangle of the surface, read from the picture lying at origin.
  const std::optional<gfx::CopyArea> area = gfx::ClipCopy(
      clip.left, clip.top, std::int64_t{clip.left} - origin.x, std::int64_t{clip.top} - origin.y, clip.width,
      clip.height, {surface.Width(), surface.Height()}, gfx::Size{picture.Width(), picture.Height()});
  if (!area) return;
  surface.CopyRect({area->dx, area->dy, area->w, area->h}, picture, {area->sx, area->sy, area->w, area->h},
                   gfx::CopyMode::SrcCopy);
}

// --- Control -------------------------------------------------------------------

Control::Control(Form& owner, Panel* parent, std::string name, gfx::Rect bounds, bool visible)
    : owner_(owner), parent_(parent), name_(std::move(name)), bounds_(bounds), visible_(visible) {
  bounds_.width = std::max(bounds_.width, 0);
  bounds_.height = std::max(bounds_.height, 0);
  if (parent_ != nullptr) {
    // Only the pointer is kept, and its position in the list decides the stacking order. The
    // derived part isn't built yet, so virtual functions such as PaintTo must not be called from
    // here.
    parent_->children_.push_back(this);
  } else {
    owner_.AddControl(*this);
  }
}

// A child at (5, 5) in a panel at (100, 20) gives (105, 25). The size is not cut to the parent's.
gfx::Rect Control::FormRect() const {
  if (parent_ == nullptr) return bounds_;
  const gfx::Rect outer = parent_->FormRect();
  // Places come from a layout file and may be anywhere in the int range.
  return {gfx::SaturatedSum(outer.left, bounds_.left), gfx::SaturatedSum(outer.top, bounds_.top), bounds_.width,
          bounds_.height};
}

void Control::SetLeft(int left) { SetBounds(left, bounds_.top, bounds_.width, bounds_.height); }
void Control::SetTop(int top) { SetBounds(bounds_.left, top, bounds_.width, bounds_.height); }
void Control::SetWidth(int width) { SetBounds(bounds_.left, bounds_.top, width, bounds_.height); }
void Control::SetHeight(int height) { SetBounds(bounds_.left, bounds_.top, bounds_.width, height); }

void Control::SetBounds(int left, int top, int width, int height) {
  const gfx::Rect next{left, top, std::max(width, 0), std::max(height, 0)};
  // Compared after clamping, so width -5 on a control already 0 wide changes nothing.
  if (next == bounds_) return;
  // Taken before bounds_ changes, since the old place must be repainted too.
  const gfx::Rect before = FormRect();
  bounds_ = next;
  owner_.Repaint(before);
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Not Invalidate(): when hiding, visible_ is already false and it would leave the control's
  // image on the form.
  owner_.Repaint(FormRect());
}

void Control::Invalidate() const {
  // Hidden controls leave nothing on the surface to refresh.
  if (visible_) owner_.Repaint(FormRect());
}

// --- PictureControl -------------------------------------------------------------

PictureControl::PictureControl(Form& owner, Panel* parent, std::string name, gfx::Rect bounds, bool visible,
                               bool autoSize)
    : Control(owner, parent, std::move(name), bounds, visible), autoSize_(autoSize) {}

void PictureControl::SetPicture(gfx::Bitmap picture) {
  picture_ = std::move(picture);
  if (autoSize_ && !picture_.Empty()) {
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  }
  // Needed even after SetBounds, which returns without repainting when the new picture has the old
  // size.
  Invalidate();
}

// Reading and decoding finish before SetPicture runs, so a throw from either leaves the old
// picture in place.
void PictureControl::LoadFromFile(const std::string& utf8Path) {
  // Through the platform, which may hand out a set read already.
  SetPicture(gfx::ReadBmp(*Owner().Platform().ReadFile(utf8Path)));
}

gfx::Bitmap& PictureControl::Canvas() {
  // The blank is filled before it is moved in, so a failed allocation leaves picture_ untouched.
  if (picture_.Empty()) {
    gfx::Bitmap blank(Width(), Height());
    blank.FillRect({0, 0, blank.Width(), blank.Height()}, gfx::kWhite);
    picture_ = std::move(blank);
  }
  return Owner().PictureToDraw(*this);
}

void PictureControl::KeepInDisplayFormat() {
  if (!gfx::HoldsEveryDisplayColour(picture_)) return;
  try {
    picture_.ConvertToDisplay();
  } catch (const base::Failure&) {
    // Out of memory: the picture as it was shows the same colours.
  }
}

void PictureControl::CopyRect(const gfx::Rect& dst, const gfx::Bitmap& source, const gfx::Rect& srcRect) {
  Canvas();  // an empty picture first becomes a white one, as for any drawing
  // No key colour: nullopt marks the plain copy, where KeyedCopy passes its key.
  Owner().CopyOntoPicture(*this, dst, source, srcRect, std::nullopt);
}

void PictureControl::KeyedCopy(const gfx::Rect& dst, const gfx::Bitmap& source, const gfx::Rect& srcRect,
                               gfx::Colour key) {
  Canvas();
  Owner().CopyOntoPicture(*this, dst, source, srcRect, key);
}

void PictureControl::Changed() const { Changed({0, 0, Width(), Height()}); }

// The part is moved to form coordinates and cut to the control: columns 90 to 110 of a control 100
// wide at left 30 become 120 to 130.
void PictureControl::Changed(const gfx::Rect& part) const {
  if (!Visible()) return;
  const gfx::Rect place = FormRect();
  const gfx::Rect area = gfx::Intersect({place.left + part.left, place.top + part.top, part.width, part.height}, place);
  if (area.Empty()) return;
  Owner().ShowPicture(*this, area);
}

void PictureControl::PaintTo(gfx::Bitmap& surface, const gfx::Rect& clip) const {
  const gfx::Rect place = FormRect();
  PaintPicture(surface, Intersect(clip, place), {place.left, place.top}, picture_);
}

// Only the overlap of control and picture gets painted, so an 80-wide picture in a 100-wide
// control does not cover an area reaching column 90.
bool PictureControl::CoversWhole(const gfx::Rect& area) const {
  if (picture_.Empty()) return false;
  const gfx::Rect place = FormRect();
  return Encloses(Intersect(place, {place.left, place.top, picture_.Width(), picture_.Height()}), area);
}

// --- Panel --------------------------------------------------------------------

Panel::Panel(Form& owner, Panel* parent, std::string name, gfx::Rect bounds, gfx::Colour colour, bool visible)
    : Control(owner, parent, std::move(name), bounds, visible), colour_(colour) {
  // Called here rather than in Control's constructor, as colour_ is set only now.
  Invalidate();
}

void Panel::PaintTo(gfx::Bitmap& surface, const gfx::Rect& clip) const {
  // Children receive this cut area as their clip, which keeps them inside the panel.
  const gfx::Rect area = Intersect(clip, FormRect());
  if (area.Empty()) return;
  PaintStack(surface, area, colour_, children_);
}

bool Panel::CoversWhole(const gfx::Rect& area) const { return Encloses(FormRect(), area); }

void PaintStack(gfx::Bitmap& surface, const gfx::Rect& area, gfx::Colour background,
                const std::vector<Control*>& controls) {
  // The stack is walked in place, graphic controls first, then windowed ones,
  // each in the order they were added; nothing is allocated per repaint.
  const auto inStack = [](const Control* control, bool windowed) {
    return control->Visible() && control->Windowed() == windowed;
  };
  // The topmost layer that covers the whole area: (windowed, index).
  bool coverFound = false;
  bool coverWindowed = false;
  std::size_t coverIndex = 0;
  // Searched from the top down, windowed controls first and the last added before earlier ones, so
  // the first hit is the topmost cover.
  for (const bool windowed : {true, false}) {
    for (std::size_t i = controls.size(); i-- > 0 && !coverFound;) {
      if (inStack(controls[i], windowed) && controls[i]->CoversWhole(area)) {
        coverFound = true;
        coverWindowed = windowed;
        coverIndex = i;
      }
    }
    if (coverFound) break;
  }
  if (!coverFound) surface.FillRect(area, background);
  for (const bool windowed : {false, true}) {
    if (coverFound && coverWindowed && !windowed) continue;  // all beneath the cover
    // Take graphic A, B, windowed P, graphic C at indexes 0 to 3. If B covers, the graphic pass
    // starts at 1 (B, C) and P follows; if P covers, only P is painted.
    const std::size_t from = coverFound && coverWindowed == windowed ? coverIndex : 0;
    for (std::size_t i = from; i < controls.size(); ++i) {
      if (inStack(controls[i], windowed)) controls[i]->PaintTo(surface, area);
    }
  }
}

}  // namespace ui
