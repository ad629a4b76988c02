// The X11 backend's event side: the event loop and its order (input, the
// repaint, a due tick, a folder change), the translation of the main window's
// events into EventSink calls, the message box's wait, and closing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Runs a sink callback and keeps count of how many are on the stack, so that a
// close request never pulls the window from under a running handler.
class HandlerScope {
 public:
  explicit HandlerScope(int& depth) : depth_(depth) { ++depth_; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
  ~HandlerScope() { --depth_; }

 private:
  int& depth_;
};

// A root coordinate in the client area whose corner is at origin, held to the
// range of int: the position the program set may be anywhere an int reaches.
int ClientCoordinate(int root, int origin) {
  const long long v = static_cast<long long>(root) - origin;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

void X11Platform::RunEventLoop() {
  while (window_ && !destroyed_) {
    if (closeRequested_ && boxes_.empty() && handlerDepth_ == 0) {
      Close();
      break;
    }
    Step();
  }
}

void X11Platform::HandlePendingEvents() {
  for (;;) {
    if (destroyed_) return;
    if (HandleOneReady()) continue;
    // Nothing left that Xlib holds: take in what the server has sent since.
    if (XPending(dpy_) == 0) break;
  }
  XFlush(dpy_);
}

void X11Platform::Sleep(int ms) {
  XFlush(dpy_);
  if (ms <= 0) return;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += ms / 1000;
  until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void X11Platform::ShowErrorBox(const std::string& title, const std::string& text) {
  MessageBoxWindow box(dpy_, atoms_, mapped_ && !destroyed_ ? window_ : 0, !wmPresent_, title, text);
  box.Show(RequestFrameExtents(box.Handle()).value_or(FrameExtents{}));
  boxes_.push_back(&box);
  struct Pop {
    std::vector<MessageBoxWindow*>& boxes;
    ~Pop() { boxes.pop_back(); }
  } pop{boxes_};
  // The main window's events keep flowing while the box waits for its answer.
  while (!box.Answered()) Step();
}

bool X11Platform::HandleOneReady() {
  // Input first, then the repaint, then a due tick, the order in which Windows
  // hands out its messages: a key released during a page pause is seen as
  // released by the tick that follows.
  // Only the events Xlib already holds: the connection is read when poll says
  // the server has sent something, so a frame costs no reads that find nothing.
  if (XEventsQueued(dpy_, QueuedAlready) > 0) {
    XEvent ev;
    XNextEvent(dpy_, &ev);
    Dispatch(ev);
    return true;
  }
  if (invalid_) {
    PaintInvalid();
    return true;
  }
  const auto now = PeriodicDeadline::Clock::now();
  if (timer_.Due(now) && !destroyed_) {
    FireTimer(now);
    return true;
  }
  return DeliverFolderChange();
}

void X11Platform::Step() {
  if (HandleOneReady()) return;
  SendRequests();
  // Flushing may have read events (while Xlib waited to write); they come first.
  if (XEventsQueued(dpy_, QueuedAlready) > 0) return;
  const int timeout = timer_.WaitTimeoutMs(PeriodicDeadline::Clock::now());
  pollfd p[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {folderWatch_ ? folderWatch_->Descriptor() : -1, POLLIN, 0}};
  if (ReadsAtTheTick()) {
    // Until the tick only a folder change wakes the loop; then whatever the
    // server sent meanwhile is taken in (a read that does not wait), to be
    // handled before the tick.
    p[0].fd = -1;
    poll(p, 2, timeout);
    XEventsQueued(dpy_, QueuedAfterReading);
    return;
  }
  poll(p, folderWatch_ ? 2 : 1, timeout);
  // A broken connection reads as readable too: Xlib then reports it.
  if (p[0].revents != 0) XEventsQueued(dpy_, QueuedAfterReading);
}

bool X11Platform::ReadsAtTheTick() const {
  // A held key is repeated by the server some 25 times a second, and each
  // repeat would wake the loop to say what the tick reads anyway: that the key
  // is down. While one is held and the timer runs, the connection is read once
  // a tick; its other events (a press, an expose) wait at most that long. A
  // drag or an open box reads at once, so the window follows the pointer.
  return keys_.AnyHeld() && timer_.Running() && !captured_ && boxes_.empty();
}

void X11Platform::SendRequests() {
  // XFlush also reads the connection once, which finds nothing whenever
  // nothing was sent. With no request made since the last flush there is
  // nothing to send, and nothing was read into xcb's own queue either (only
  // sending and waiting for a reply do that), so poll sees all that comes.
  const unsigned long next = XNextRequest(dpy_);
  if (next == sentBefore_) return;
  XFlush(dpy_);
  sentBefore_ = XNextRequest(dpy_);
}

void X11Platform::WatchFolder(const std::string& utf8Path) { folderWatch_.emplace(utf8Path); }

bool X11Platform::DeliverFolderChange() {
  if (!folderWatch_ || !folderWatch_->Drain()) return false;
  if (sink_ && !destroyed_) {
    HandlerScope scope(handlerDepth_);
    sink_->OnFolderChanged();
  }
  return true;
}

void X11Platform::FireTimer(PeriodicDeadline::TimePoint now) {
  // The next deadline is set before the tick runs, so that a tick which handles
  // pending events inside itself sees only a tick that is due again.
  timer_.Advance(now);
  if (!sink_) return;
  HandlerScope scope(handlerDepth_);
  sink_->OnTimer();
}

void X11Platform::PaintInvalid() {
  invalid_ = false;
  if (!window_ || destroyed_ || !mapped_ || !sink_ || !painter_) return;
  const gfx::Bitmap& surface = sink_->Surface();
  const bool sent = surface.Format() == gfx::PixelFormat::Display
                        ? painter_->Paint(window_, gc_, surface, invalidRect_)
                        : painter_->Paint(window_, gc_, surface.ToDisplay(), invalidRect_);
  // A put that waited for the server has sent everything: the loop need not
  // flush again (a flush reads the connection once, to find nothing).
  if (sent) sentBefore_ = XNextRequest(dpy_);
}

void X11Platform::Dispatch(XEvent& event) {
  if (painter_ && painter_->HandleEvent(event)) return;
  if (event.type == MappingNotify) {
    // The keyboard's layout changed: key codes name other symbols now.
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  for (MessageBoxWindow* box : boxes_) {
    if (event.xany.window == box->Handle()) {
      box->HandleEvent(event);
      return;
    }
  }
  if (window_ && event.xany.window == window_) DispatchMain(event);
}

void X11Platform::PositionReported(gfx::Point outer) {
  const auto it = std::find(pendingMoves_.begin(), pendingMoves_.end(), outer);
  if (it != pendingMoves_.end()) {
    // One of our moves, and the earlier ones it overtook.
    pendingMoves_.erase(pendingMoves_.begin(), it + 1);
    return;
  }
  if (!pendingMoves_.empty()) {
    // The answer to our oldest move, which the window manager changed or
    // refused; while later moves of ours are on the way they have the last word.
    pendingMoves_.pop_front();
    if (!pendingMoves_.empty()) return;
  }
  position_ = outer;  // placed by someone else (the window manager, the user)
}

void X11Platform::DispatchMain(XEvent& event) {
  switch (event.type) {
    case Expose: Invalidate({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height}); break;
    case KeyPress: keys_.Press(VirtualKeyOfKeySym(XLookupKeysym(&event.xkey, 0))); break;
    case KeyRelease: {
      // Without detectable auto-repeat a held key sends release and press with
      // the same time stamp; that release is no release.
      if (XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == KeyPress && next.xkey.window == event.xkey.window && next.xkey.keycode == event.xkey.keycode &&
            next.xkey.time == event.xkey.time)
          break;
      }
      keys_.Release(VirtualKeyOfKeySym(XLookupKeysym(&event.xkey, 0)));
      break;
    }
    case FocusOut:
      if (event.xfocus.detail != NotifyInferior) keys_.ReleaseAll();
      break;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned b = event.xbutton.button;
      if (b == Button1 || b == Button2 || b == Button3) {
        const MouseButton button =
            b == Button1 ? MouseButton::Left : (b == Button2 ? MouseButton::Middle : MouseButton::Right);
        const gfx::Point origin = ClientOrigin();
        const int x = ClientCoordinate(event.xbutton.x_root, origin.x);
        const int y = ClientCoordinate(event.xbutton.y_root, origin.y);
        if (sink_) {
          HandlerScope scope(handlerDepth_);
          if (event.type == ButtonPress) {
            sink_->OnMouseDown(button, x, y);
          } else {
            sink_->OnMouseUp(button, x, y);
          }
        }
      }
      // X grabs the pointer on every press; only a capture asked for keeps it.
      if (event.type == ButtonPress && !captured_) {
        XUngrabPointer(dpy_, CurrentTime);
        XFlush(dpy_);
      }
      break;
    }
    case MotionNotify: {
      // Only the latest position counts: queued moves are merged into one.
      while (XEventsQueued(dpy_, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type != MotionNotify || next.xmotion.window != window_) break;
        XNextEvent(dpy_, &event);
      }
      // Root coordinates less the position the program set: a move queued
      // before the window moved still lands where the pointer really is.
      const gfx::Point origin = ClientOrigin();
      if (sink_) {
        HandlerScope scope(handlerDepth_);
        sink_->OnMouseMove(ClientCoordinate(event.xmotion.x_root, origin.x),
                           ClientCoordinate(event.xmotion.y_root, origin.y));
      }
      break;
    }
    case ClientMessage:
      if (event.xclient.message_type == atoms_.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow)
        RequestClose();
      break;
    case ConfigureNotify:
      // Only a mapped window's place counts, and under a window manager only its
      // synthetic notices give root coordinates (the real ones arrive while it
      // reparents the window, relative to whatever parent it has at the time).
      if (mapped_ && (wmPresent_ ? event.xconfigure.send_event != 0 : !reparented_)) {
        PositionReported({event.xconfigure.x - frame_.left, event.xconfigure.y - frame_.top});
      }
      break;
    case ReparentNotify: reparented_ = event.xreparent.parent != root_; break;
    case PropertyNotify:
      if (event.xproperty.atom == atoms_.netFrameExtents) {
        if (const auto extents = ReadFrameExtents(window_)) {
          frame_ = *extents;
          ApplyClientSize();
        }
      } else if (event.xproperty.atom == atoms_.wmState) {
        // The window manager's word on the window: 3 is iconic (minimised).
        const auto state = ReadProperty32(dpy_, window_, atoms_.wmState, atoms_.wmState, 1);
        iconic_ = state && !state->empty() && (*state)[0] == IconicState;
        ReportSeen();
      }
      break;
    case VisibilityNotify:
      obscured_ = event.xvisibility.state == VisibilityFullyObscured;
      ReportSeen();
      break;
    case MapNotify:
      mapped_ = true;
      everMapped_ = true;
      // The frame the window owes comes first, then the whole window is painted.
      ReportSeen();
      Invalidate({0, 0, kMaxCoordinate, kMaxCoordinate});
      // Nobody else hands out the keyboard when no window manager runs.
      if (!wmPresent_) XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
      break;
    case UnmapNotify:
      mapped_ = false;
      ReportSeen();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_ && !destroyed_) {
        window_ = 0;  // already gone on the server
        Close();
      }
      break;
    default: break;
  }
}

void X11Platform::ReportSeen() {
  // Until the window is first shown nothing is said: it starts out seen.
  const bool seen = !everMapped_ || (mapped_ && !iconic_ && !obscured_);
  if (seen == seen_ || !sink_ || destroyed_) return;
  seen_ = seen;
  HandlerScope scope(handlerDepth_);
  sink_->OnVisibilityChanged(seen);
}

void X11Platform::RequestClose() {
  if (boxes_.empty() && handlerDepth_ == 0) {
    Close();
  } else {
    closeRequested_ = true;  // done once the running handler or box is finished
  }
}

void X11Platform::Close() {
  if (destroyed_) return;
  destroyed_ = true;
  timer_.Stop();
  if (sink_) {
    HandlerScope scope(handlerDepth_);
    sink_->OnDestroy();
  }
  if (captured_) ReleasePointer();
  if (window_) {
    XDestroyWindow(dpy_, window_);
    window_ = 0;
  }
  XFlush(dpy_);
}

}  // namespace platform::x11
