#pragma once
// The one boundary between the program and the operating system. Backends
// (x11/, win32/, headless/) implement Platform and translate OS events into calls
// on the EventSink; they hold no frame logic of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/file_bytes.h"
#include "platform/key_codes.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

// What a backend calls back. Coordinates are in the main window's client area.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // The client-area surface the backend shows: display format, client size.
  virtual const gfx::Bitmap& Surface() const = 0;
  virtual void OnMouseDown(MouseButton button, int x, int y) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseUp(MouseButton button, int x, int y) = 0;
  virtual void OnTimer() = 0;
  // The main window is being destroyed (closed by the desktop's own means).
  virtual void OnDestroy() = 0;
  // Whether anyone can see the main window changed: false once it is
  // minimised or unmapped, or (where the desktop tells) wholly covered by
  // other windows; true once it can be seen again, before the backend paints
  // what came into view. A window starts out seen.
  virtual void OnVisibilityChanged(bool /*seen*/) {}
  // A file in the folder given to Platform::WatchFolder was created, written,
  // renamed or removed. Several changes may come as one call.
  virtual void OnFolderChanged() {}
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Full path of the running executable.
  virtual std::string ExecutablePath() = 0;
  // The program's title, which names its entry in the desktop's task list;
  // given before the main window is created.
  virtual void SetApplicationTitle(const std::string& title) = 0;

  // Creates the main window, bordered (caption, system menu, minimise and
  // maximise buttons, sizeable border) and hidden, with its top-left corner at
  // (left, top) on the desktop and the given outer size, border included.
  virtual void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                                EventSink& sink) = 0;
  virtual void ShowMainWindow() = 0;
  // Removes the border and the border icons; the window keeps its place.
  virtual void RemoveBorder() = 0;
  virtual void SetOuterSize(int width, int height) = 0;
  virtual gfx::Point GetPosition() = 0;
  virtual void SetPosition(int left, int top) = 0;
  // Sets the window region to the union of the rectangles (window coordinates);
  // an empty list gives an empty region. Redraws at once.
  virtual void SetRegion(const std::vector<gfx::Rect>& rects) = 0;
  // The main window's framebuffer: a display-format surface of the given
  // size that the sink draws the window into and hands back as
  // EventSink::Surface(). Its memory is the backend's, shown without copying
  // where the backend has such (X11: memory shared with the server; Win32: a
  // DIB section), else a plain bitmap; either way memory that
  // gfx::Bitmap::SharedPart shares. Throws base::Failure("Out of memory") as
  // a bitmap does.
  virtual gfx::Bitmap CreateSurface(int width, int height) = 0;
  // Shows a client rectangle of the surface: the backend paints it from
  // EventSink::Surface() when it handles its events.
  virtual void Invalidate(const gfx::Rect& clientRect) = 0;

  // True when the key is held in the key state of the window's own input queue.
  virtual bool KeyHeld(int virtualKey) = 0;
  // Pointer capture: while captured, the main window gets every pointer move and
  // the button release even outside itself.
  virtual void CapturePointer() = 0;
  virtual void ReleasePointer() = 0;

  // Starts the periodic timer (EventSink::OnTimer); due ticks never pile up.
  virtual void StartTimer(int intervalMs) = 0;
  // Runs the event loop until the main window is closed.
  virtual void RunEventLoop() = 0;
  // Handles every pending event, one after another, until none is left; a timer
  // tick that has fallen due runs nested, whole.
  virtual void HandlePendingEvents() = 0;
  // Blocks for the given time; no events are handled meanwhile.
  virtual void Sleep(int ms) = 0;
  // Watches a folder's files from now on: the main window's sink gets
  // OnFolderChanged, from the event loop, after any of them changes. Throws
  // base::Failure when the folder cannot be watched.
  virtual void WatchFolder(const std::string& utf8Path) = 0;
  // A modal message box: title, text, error icon, one OK button. Returns when
  // it is answered. Events of the main window may still be delivered meanwhile.
  virtual void ShowErrorBox(const std::string& title, const std::string& text) = 0;

  // The whole file at utf8Path, as platform::ReadFileBytes reads it and failing as
  // it does ("Cannot open file <path>", "Out of memory", "Stream read error").
  // A headless run may hand out a set it has read already, without a copy.
  virtual SharedBytes ReadFile(const std::string& utf8Path) = 0;
};

// The backend for this build's operating system (x11 or win32).
std::unique_ptr<Platform> CreateNativePlatform();

}  // namespace platform
