#pragma once
// A form: the main window's client area with its controls. It receives the
// platform's events, hit-tests the pointer (windowed controls lie above graphic
// ones, later controls above earlier ones), captures the pointer while the left
// button is held after a press on a graphic control, and keeps the surface the
// platform shows: the form's colour with the controls painted over it, as large
// as the window's outer size the program last set.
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
  // The surface changed there by itself (drawing on a picture whose pixels
  // are the surface's): the platform shows it, with nothing painted.
  void ShowDrawn(const gfx::Rect& rect);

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

  // The pixels of the surface under a control, as a picture sharing them:
  // only where the control's whole place lies on the surface, the control and
  // every panel around it are visible and hold it whole, and no control is
  // painted over any part of it. None otherwise.
  std::optional<gfx::Bitmap> SurfaceUnder(const Control& control) const;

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
  // The picture control whose picture is now the surface's own pixels (at
  // most one); it is given pixels of its own again before anything else is
  // painted over its place or the surface is replaced.
  void SetPictureInSurface(PictureControl* control) { inSurface_ = control; }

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
  PictureControl* inSurface_ = nullptr;
};

}  // namespace ui
