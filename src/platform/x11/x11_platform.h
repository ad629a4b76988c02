#pragma once
// The X11 backend: one main window (Xlib, the Shape extension for its region),
// the frame timer and the event loop, and the error message box (Xft text).
// It translates OS calls and events only; every decision is the caller's.
#include <X11/Xlib.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/periodic_deadline.h"
#include "platform/platform.h"
#include "platform/x11/x11_folder_watch.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_message_box.h"
#include "platform/x11/x11_surface_painter.h"

namespace platform::x11 {

// X coordinates are 16-bit; sizes are at least one pixel.
inline constexpr int kMaxCoordinate = 32767;

class X11Platform final : public Platform {
 public:
  explicit X11Platform(DisplayPtr display);
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;
  ~X11Platform() override;

  std::string ExecutablePath() override;
  void SetApplicationTitle(const std::string& title) override { applicationTitle_ = title; }
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                        EventSink& sink) override;
  void ShowMainWindow() override;
  void RemoveBorder() override;
  void SetOuterSize(int width, int height) override;
  gfx::Point GetPosition() override;
  void SetPosition(int left, int top) override;
  void SetRegion(const std::vector<gfx::Rect>& rects) override;
  gfx::Bitmap CreateSurface(int width, int height) override;
  void Invalidate(const gfx::Rect& clientRect) override;
  bool KeyHeld(int virtualKey) override;
  void CapturePointer() override;
  void ReleasePointer() override;
  void StartTimer(int intervalMs) override;
  void RunEventLoop() override;
  void HandlePendingEvents() override;
  void Sleep(int ms) override;
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  void WatchFolder(const std::string& utf8Path) override;
  SharedBytes ReadFile(const std::string& utf8Path) override { return ShareBytes(ReadFileBytes(utf8Path)); }

 private:
  void ChooseVisual();
  bool WindowManagerRunning();
  bool WindowManagerSupports(Atom feature);
  // The frame a window manager will put around the (unmapped) window, when it
  // says so within a short wait.
  std::optional<FrameExtents> RequestFrameExtents(Window window);
  std::optional<FrameExtents> ReadFrameExtents(Window window);
  void ApplyClientSize();
  gfx::Point ClientOrigin() const;

  // Handles one thing that is ready without waiting: an event, else the
  // repaint, else a due tick, else a change in the watched folder. False when
  // nothing was ready.
  // HandlePendingEvents runs it until nothing is.
  bool HandleOneReady();
  // One pass of the event loop: one ready thing, or else a wait for the next
  // event or the timer's deadline.
  void Step();
  // Flushes the requests made since the last time, if any.
  void SendRequests();
  // Whether the wait leaves the connection unread until the tick is due.
  bool ReadsAtTheTick() const;
  void Dispatch(XEvent& event);
  void DispatchMain(XEvent& event);
  void FireTimer(PeriodicDeadline::TimePoint now);
  void PaintInvalid();
  void RequestClose();
  void Close();
  void PositionReported(gfx::Point outer);
  // Tells the sink when whether the window can be seen has changed.
  void ReportSeen();
  // Delivers a change of the watched folder, when one has come.
  bool DeliverFolderChange();

  // Declared first so that it goes last: fontconfig's caches (filled by the
  // message box's fonts) are released once the display, and Xft with it, is closed.
  struct FontconfigRelease {
    FontconfigRelease() = default;
    FontconfigRelease(const FontconfigRelease&) = delete;
    FontconfigRelease& operator=(const FontconfigRelease&) = delete;
    ~FontconfigRelease();
  } fontconfig_;
  DisplayPtr display_;
  Display* dpy_;
  int screen_;
  Window root_;
  Atoms atoms_;

  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = 0;
  bool ownColormap_ = false;
  bool hasShape_ = false;
  bool wmPresent_ = false;
  std::string applicationTitle_ = "miniview";

  Window window_ = 0;
  GC gc_ = nullptr;
  EventSink* sink_ = nullptr;
  std::optional<SurfacePainter> painter_;

  gfx::Point position_;                  // outer top-left, as the program last set it
  std::deque<gfx::Point> pendingMoves_;  // moves the server has not reported yet
  int outerWidth_ = 0, outerHeight_ = 0;
  bool bordered_ = true;
  bool reparented_ = false;
  bool mapped_ = false;
  // Whether anyone can see the window: it has been mapped, is mapped now, is
  // not iconic (WM_STATE) and not wholly covered (VisibilityNotify).
  bool everMapped_ = false;
  bool iconic_ = false;
  bool obscured_ = false;
  bool seen_ = true;  // as the sink last heard
  FrameExtents frame_;

  KeyState keys_;
  PeriodicDeadline timer_;
  unsigned long sentBefore_ = 0;  // the request number the last SendRequests flushed up to
  bool invalid_ = false;
  gfx::Rect invalidRect_;
  bool captured_ = false;

  int handlerDepth_ = 0;  // sink callbacks now running
  bool closeRequested_ = false;
  bool destroyed_ = false;
  std::vector<MessageBoxWindow*> boxes_;
  std::optional<FolderWatch> folderWatch_;
};

}  // namespace platform::x11
