#pragma once
// The program's one top-level window: its creation, its style changes and the
// translation of its messages into EventSink calls.
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "gfx/rect.h"
#include "platform/platform.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/surface_painter.h"

namespace platform::win32 {

class MainWindow {
 public:
  // Bordered (WS_OVERLAPPEDWINDOW) and hidden, at (left, top) with the given
  // outer size, owned by owner (the application window) when given. Throws
  // base::Failure when Windows refuses the window.
  MainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption, HWND owner,
             EventSink& sink);
  // Destroys the window without calling back into the sink, which may already
  // be gone by then.
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Null once the window has been destroyed (closed by the user).
  HWND Handle() const { return window_; }

  void Show();
  void RemoveBorder();
  void SetOuterSize(int width, int height);
  gfx::Point GetPosition() const;
  void SetPosition(int left, int top);
  void SetRegion(const std::vector<gfx::Rect>& rects);
  void Invalidate(const gfx::Rect& clientRect);
  void CapturePointer();
  void ReleasePointer();
  void StartTimer(int intervalMs);
  // Whether the key is down as the thread's last message left it. A tick
  // reads the whole keyboard once for all the keys it asks about (under Wine
  // each GetKeyState is a call to the server); anything else asks GetKeyState.
  bool KeyHeld(int virtualKey);
  // Messages have been taken from the queue inside a tick: the keys may have
  // changed since the tick read them.
  void ForgetKeys() { keysRead_ = false; }
  // Whether the last tick that read the keyboard found a key down (a mouse
  // button does not count). It is the keyboard as that tick's message left
  // it, kept without asking the system again; a tick that read no key
  // leaves it false.
  bool KeyDownAtLastTick() const { return keyDownAtLastTick_; }
  // The DIB section the form's surface lives in, painted from without
  // conversion for as long as the surface is its pixels.
  void UseSurface(const std::shared_ptr<DibSurface>& section) { section_ = section; }

  // A failure must not unwind through Windows' own frames, so the window
  // procedure keeps it here, every one of them in order (messages sent while
  // one is handled can fail too); the message loop throws the oldest on after
  // the dispatch, the next one after the next dispatch.
  void RethrowPendingFailure();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  // Paints the area straight into the window from the surface, as WM_PAINT
  // would; false when the window gives no device context.
  bool PaintNow(const RECT& area);
  // Tells the sink when whether the window can be seen has changed: it is
  // hidden (as minimising the window that owns the task bar button hides it)
  // or minimised itself.
  void ReportSeen(bool seen);
  bool SeenNow() const;

  WindowClass class_;
  HWND window_ = nullptr;
  EventSink* sink_;
  std::deque<std::exception_ptr> pendingFailures_;
  std::weak_ptr<DibSurface> section_;
  bool seen_ = true;  // as the sink last heard
  // True while the frame timer's tick runs: what it repaints is its frame,
  // shown at once rather than through an invalid area and WM_PAINT.
  bool inTick_ = false;
  // The keyboard as the running tick read it, when keysRead_.
  BYTE keys_[256] = {};
  bool keysRead_ = false;
  bool keyDownAtLastTick_ = false;
};

}  // namespace platform::win32
