#pragma once
// Controls placed on a form. A control's place is relative to its parent (a
// panel, or the form's client area); any change of place, size, visibility or
// picture repaints the part of the form's surface it affects.
#include <functional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/platform.h"

namespace ui {

class Form;
class Panel;

using MouseButtonHandler = std::function<void(platform::MouseButton button, int x, int y)>;
using MouseMoveHandler = std::function<void(int x, int y)>;

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  bool Visible() const { return visible_; }
  // Place and size within the parent.
  gfx::Rect BoundsRect() const { return bounds_; }
  // Place and size in the form's client coordinates.
  gfx::Rect FormRect() const;
  Panel* Parent() const { return parent_; }

  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  void SetVisible(bool visible);

  // Repaints the control's part of the form.
  void Invalidate() const;

  // A windowed control (a panel) lies above every graphic control of its parent.
  virtual bool Windowed() const { return false; }
  // Paints the control into the form's surface, inside clip (form coordinates).
  virtual void PaintTo(gfx::Bitmap& surface, const gfx::Rect& clip) const = 0;
  // True when painting the control sets every pixel of area (form coordinates),
  // so that whatever lies beneath it there need not be painted.
  virtual bool CoversWhole(const gfx::Rect& /*area*/) const { return false; }

  // Mouse handlers; coordinates are the control's own.
  MouseButtonHandler onMouseDown;
  MouseMoveHandler onMouseMove;
  MouseButtonHandler onMouseUp;

 protected:
  Control(Form& owner, Panel* parent, std::string name, gfx::Rect bounds, bool visible);
  Form& Owner() const { return owner_; }

 private:
  Form& owner_;
  Panel* parent_;
  std::string name_;
  gfx::Rect bounds_;
  bool visible_;
};

// Shows one picture at its top-left corner. With AutoSize on, loading a picture
// gives the control the picture's size; a picture of zero width or height
// leaves the size as it was.
class PictureControl : public Control {
 public:
  PictureControl(Form& owner, Panel* parent, std::string name, gfx::Rect bounds, bool visible = true,
                 bool autoSize = true);

  bool AutoSize() const { return autoSize_; }
  const gfx::Bitmap& Picture() const { return picture_; }
  // Replaces the picture (AutoSize applies) and repaints.
  void SetPicture(gfx::Bitmap picture);
  // Reads the picture from a BMP file (Platform::ReadFile); on a failure
  // nothing changes.
  void LoadFromFile(const std::string& utf8Path);
  // The picture to draw on. An empty picture first becomes a white picture of
  // the control's size, so that drawing on it shows. The form may keep the
  // picture's pixels where the window shows them (Form::PictureToDraw); either
  // way, call Changed() afterwards.
  gfx::Bitmap& Canvas();
  // Keeps the picture's pixels in the display format, each fourth byte 0
  // (gfx::Bitmap::ConvertToDisplay): the same colours, which a copy onto
  // display pixels then moves as whole rows. Only a picture that holds every
  // display colour (display, 24-bit, 32-bit of display masks), which grows by
  // a third at most; others stay as they are, and so does the picture when
  // there is no memory for it. A picture in the form's surface stays there.
  void KeepInDisplayFormat();
  // Copies onto the picture as Canvas().CopyRect (plain) and
  // Canvas().KeyedCopy do, in the picture's own coordinates. The form may
  // write what the window shows in the same pass (Form::CopyOntoPicture);
  // either way, call Changed() afterwards.
  void CopyRect(const gfx::Rect& dst, const gfx::Bitmap& source, const gfx::Rect& srcRect);
  void KeyedCopy(const gfx::Rect& dst, const gfx::Bitmap& source, const gfx::Rect& srcRect, gfx::Colour key);
  // The picture was drawn on: the window shows it.
  void Changed() const;
  // Only `part` of the picture (its own coordinates) was drawn on.
  void Changed(const gfx::Rect& part) const;

  void PaintTo(gfx::Bitmap& surface, const gfx::Rect& clip) const override;
  bool CoversWhole(const gfx::Rect& area) const override;

 private:
  // The form moves the picture's pixels into its framebuffer and out again.
  friend class Form;
  gfx::Bitmap picture_;
  bool autoSize_;
};

// A plain rectangle of one colour that holds child controls.
class Panel : public Control {
 public:
  Panel(Form& owner, Panel* parent, std::string name, gfx::Rect bounds, gfx::Colour colour, bool visible = true);

  gfx::Colour Colour() const { return colour_; }

  bool Windowed() const override { return true; }
  void PaintTo(gfx::Bitmap& surface, const gfx::Rect& clip) const override;
  bool CoversWhole(const gfx::Rect& area) const override;
  // The controls inside it, in the order they were added.
  const std::vector<Control*>& Children() const { return children_; }

 private:
  friend class Control;
  gfx::Colour colour_;
  std::vector<Control*> children_;
};

// Paints `picture` with its top-left corner at `origin`, inside clip only.
void PaintPicture(gfx::Bitmap& surface, const gfx::Rect& clip, gfx::Point origin, const gfx::Bitmap& picture);
// Paints area of a surface as a stack: the background colour, then the visible
// controls bottom to top (graphic controls first, windowed ones above them).
// Layers under the topmost control that covers the whole area are skipped, so
// a frame shown in the viewport repaints the viewport alone.
void PaintStack(gfx::Bitmap& surface, const gfx::Rect& area, gfx::Colour background,
                const std::vector<Control*>& controls);

}  // namespace ui
