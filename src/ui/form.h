#pragma once
// A form: the main window's client area with its controls. It receives the
// platform's events, hit-tests the pointer (windowed controls lie above graphic
// ones, later controls above earlier ones), captures the pointer while the left
// button is held after a press on a graphic control, and keeps the surface the
// platform shows: the form's colour with the controls painted over it, as large
// as the window's outer size the program last set.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/platform.h"

namespace ui {

class Application;
class Control;
class PictureControl;
class Timer;

class Form : public platform::EventSink {
 public:
  Form(Application& application, std::string caption, gfx::Rect outerBounds, gfx::Colour colour);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& App() const { return app_; }
  platform::Platform& Platform() const;
  const std::string& Caption() const { return caption_; }
  gfx::Colour Colour() const { return colour_; }

  // The window's place on the desktop and its outer size.
  int Left() const;
  int Top() const;
  gfx::Point Position() const;
  void SetPosition(int left, int top);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetOuterSize(int width, int height);
  void RemoveBorder();
  void SetRegion(const std::vector<gfx::Rect>& rects);

  // Repaints a part of the surface (client coordinates) and has the platform
  // show it.
  void Repaint(const gfx::Rect& rect);
  void RepaintAll() { Repaint({0, 0, width_, height_}); }

  // The top-level control under a client point: windowed first, then graphic,
  // the later above the earlier; visible ones only. Null when none.
  Control* ControlAt(int x, int y) const;
  // Which control holds the pointer capture; null when none.
  Control* CaptureControl() const { return capture_; }
  // Lets go of the pointer (a failure box is about to open).
  void CancelMouseCapture();

  // Whether anyone can see the window, as the platform last said: not while
  // it is minimised, unmapped or wholly covered.
  bool Seen() const { return seen_; }

  // The form's own events: after its window is created, when it is destroyed,
  // and when it can be seen again after it could not.
  std::function<void()> onCreate;
  std::function<void()> onDestroy;
  std::function<void()> onSeenAgain;

  // --- used by the application object, controls and timers -----------------
  void CreateHandle();
  void DoCreate();
  void Show();
  bool HandleCreated() const { return created_; }
  void AddControl(Control& control);
  void AddTimer(Timer& timer);
  void StartTimer(int intervalMs);
  // The picture a picture control is drawn on (PictureControl::Canvas). Where
  // the control is shown whole with nothing over it, and its picture, of the
  // control's size, has a format whose every colour the surface holds as it
  // is (gfx::HoldsEveryDisplayColour), the picture's pixels become the
  // surface's there (the surface being the memory the platform shows the
  // window from): what is drawn on it is then what the window shows, and
  // showing it copies nothing. The picture gets pixels of its own again, the
  // same as it had, before anything else is painted over that place and
  // before the surface is replaced. At most one picture lives in the surface.
  gfx::Bitmap& PictureToDraw(PictureControl& control);
  // A copy onto a picture control's picture (PictureControl::CopyRect,
  // KeyedCopy; keyed when `key` is given), drawn on the picture
  // PictureToDraw gives. A picture the surface shows as it is now (painted
  // there whole, or drawn on only through this call since, with the control
  // shown alone and the picture of its size: a picture that cannot live in
  // the surface, as an 8-bit one) has the surface written in the same pass,
  // as painting it would, so that showing it then paints nothing.
  void CopyOntoPicture(PictureControl& control, const gfx::Rect& dst, const gfx::Bitmap& source,
                       const gfx::Rect& srcRect, std::optional<gfx::Colour> key);
  // A picture control's picture was drawn on in rect (client coordinates):
  // the platform shows it there, painted first unless the surface shows the
  // picture as it is already (its pixels are the surface's own, or every
  // drawing since it was painted went into the surface too).
  void ShowPicture(const PictureControl& control, const gfx::Rect& rect);

  // --- platform::EventSink ---------------------------------------------------
  const gfx::Bitmap& Surface() const override { return surface_; }
  void OnMouseDown(platform::MouseButton button, int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseUp(platform::MouseButton button, int x, int y) override;
  void OnTimer() override;
  void OnDestroy() override;
  void OnVisibilityChanged(bool seen) override;

 private:
  // Paints a part of the surface without asking the platform to show it.
  gfx::Rect PaintArea(const gfx::Rect& rect);
  // True when the control's whole place lies on the surface, the control and
  // every panel around it are visible and hold it whole, and no control is
  // painted over any part of it.
  bool ShownAlone(const Control& control) const;
  // True when the picture living in the surface still is that control's
  // picture (a new picture given to it lives elsewhere).
  bool InSurface(const PictureControl& control) const;
  // Gives the picture living in the surface pixels of its own again.
  void TakePictureOutOfSurface();
  // True when the control is shown alone and its picture, of its size, covers
  // its place: the surface there is then that picture's pixels painted.
  bool PaintedAlone(const PictureControl& control) const;
  // True when the surface shows that control's picture as it is now.
  bool SurfaceShows(const PictureControl& control) const;
  // After the surface was painted in area: what it shows of the picture
  // followed (see shownPicture_).
  void FollowPaint(const gfx::Rect& area);
  bool InputBlocked() const;
  Control* MouseTarget(int x, int y) const;

  Application& app_;
  std::string caption_;
  int left_;
  int top_;
  int width_;
  int height_;
  gfx::Colour colour_;
  gfx::Bitmap surface_;
  bool created_ = false;
  bool destroyed_ = false;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  Control* capture_ = nullptr;
  bool seen_ = true;
  // The picture control whose picture lives in the surface, those pixels, and
  // their place.
  PictureControl* inSurface_ = nullptr;
  std::optional<gfx::Bitmap> surfacePart_;
  gfx::Rect surfacePlace_;
  // A picture control, shown alone, whose picture the surface shows as it was
  // at that picture's stamp shownStamp_ (painted there whole, and since then
  // drawn on only by CopyOntoPicture, which writes the surface too). Null
  // when none.
  const PictureControl* shownPicture_ = nullptr;
  std::uint64_t shownStamp_ = 0;
};

}  // namespace ui
