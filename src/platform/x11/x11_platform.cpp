#include "platform/x11/x11_platform.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "base/failure.h"
#include "platform/running_program.h"
#include "platform/x11/x11_message_box.h"
#include "platform/x11/x11_window_identity.h"

namespace platform {
namespace {

// X coordinates are 16-bit; sizes are at least one pixel.
constexpr int kMaxCoordinate = 32767;

int ClampSize(int v) { return std::clamp(v, 1, kMaxCoordinate); }

struct XFreer {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreer>;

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

X11Platform::FontconfigRelease::~FontconfigRelease() { FcFini(); }

X11Platform::X11Platform(DisplayPtr display)
    : display_(std::move(display)),
      dpy_(display_.get()),
      screen_(DefaultScreen(dpy_)),
      root_(RootWindow(dpy_, screen_)),
      atoms_(dpy_) {
  InstallErrorHandler(dpy_);
  int eventBase = 0, errorBase = 0;
  hasShape_ = XShapeQueryExtension(dpy_, &eventBase, &errorBase) == True;
  // Held keys must not flicker through the release/press pairs of auto-repeat.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(dpy_, True, &supported);
}

X11Platform::~X11Platform() {
  painter_.reset();
  if (gc_) XFreeGC(dpy_, gc_);
  if (window_) XDestroyWindow(dpy_, window_);
  if (ownColormap_) XFreeColormap(dpy_, colormap_);
  XFlush(dpy_);
}

std::string X11Platform::ExecutablePath() { return RunningProgramPath(); }

void X11Platform::ChooseVisual() {
  Visual* def = DefaultVisual(dpy_, screen_);
  const int defDepth = DefaultDepth(dpy_, screen_);
  if (def->c_class == TrueColor && (defDepth == 24 || defDepth == 32)) {
    visual_ = def;
    depth_ = defDepth;
    colormap_ = DefaultColormap(dpy_, screen_);
    return;
  }
  for (int depth : {24, 32}) {
    XVisualInfo info{};
    if (XMatchVisualInfo(dpy_, screen_, depth, TrueColor, &info)) {
      visual_ = info.visual;
      depth_ = depth;
      colormap_ = XCreateColormap(dpy_, root_, visual_, AllocNone);
      ownColormap_ = true;
      return;
    }
  }
  throw base::Failure("The display has no true-colour visual of 24 or 32 bits per pixel");
}

bool X11Platform::WindowManagerRunning() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(dpy_, root_, atoms_.netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &raw) != Success)
    return false;
  XPtr<unsigned char> data(raw);
  if (type != XA_WINDOW || format != 32 || count != 1) return false;
  Window check = 0;
  std::memcpy(&check, data.get(), sizeof check);
  // A stale property from a window manager that has gone names no window.
  ErrorTrap trap(dpy_);
  XWindowAttributes attrs{};
  const Status ok = XGetWindowAttributes(dpy_, check, &attrs);
  return trap.Sync() == Success && ok != 0;
}

bool X11Platform::WindowManagerSupports(Atom feature) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(dpy_, root_, atoms_.netSupported, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &raw) != Success)
    return false;
  XPtr<unsigned char> data(raw);
  if (type != XA_ATOM || format != 32) return false;
  const auto* atoms = reinterpret_cast<const Atom*>(data.get());
  return std::find(atoms, atoms + count, feature) != atoms + count;
}

std::optional<FrameExtents> X11Platform::ReadFrameExtents(Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(dpy_, window, atoms_.netFrameExtents, 0, 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &raw) != Success)
    return std::nullopt;
  XPtr<unsigned char> data(raw);
  if (type != XA_CARDINAL || format != 32 || count != 4) return std::nullopt;
  const auto* v = reinterpret_cast<const long*>(data.get());
  const auto sane = [](long x) { return static_cast<int>(std::clamp(x, 0L, 1000L)); };
  return FrameExtents{sane(v[0]), sane(v[1]), sane(v[2]), sane(v[3])};
}

std::optional<FrameExtents> X11Platform::RequestFrameExtents(Window window) {
  // No window, no answer: asking would only wait out the deadline.
  if (window == 0 || !wmPresent_ || !WindowManagerSupports(atoms_.netRequestFrameExtents)) return std::nullopt;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = atoms_.netRequestFrameExtents;
  request.xclient.format = 32;
  XSendEvent(dpy_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
  XFlush(dpy_);
  // The window manager answers by setting the property; other events stay queued.
  const auto deadline = PeriodicDeadline::Clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    XEvent ev;
    while (XCheckTypedWindowEvent(dpy_, window, PropertyNotify, &ev)) {
      if (ev.xproperty.atom == atoms_.netFrameExtents) {
        if (auto extents = ReadFrameExtents(window)) return extents;
      }
    }
    const auto now = PeriodicDeadline::Clock::now();
    if (now >= deadline) return std::nullopt;
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    poll(&p, 1, static_cast<int>(left));
    XEventsQueued(dpy_, QueuedAfterReading);
  }
}

gfx::Point X11Platform::ClientOrigin() const {
  return {gfx::SaturatedSum(position_.x, frame_.left), gfx::SaturatedSum(position_.y, frame_.top)};
}
void X11Platform::ApplyClientSize() {
  if (!window_) return;
  const int w = ClampSize(outerWidth_ - frame_.left - frame_.right);
  const int h = ClampSize(outerHeight_ - frame_.top - frame_.bottom);
  if (!bordered_) {
    // Without a border the window cannot be resized by the user.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
    hints.x = position_.x;
    hints.y = position_.y;
    hints.min_width = hints.max_width = w;
    hints.min_height = hints.max_height = h;
    hints.win_gravity = NorthWestGravity;
    XSetWMNormalHints(dpy_, window_, &hints);
  }
  XResizeWindow(dpy_, window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
}

void X11Platform::CreateMainWindow(int left, int top, int outerWidth, int outerHeight,
                                   const std::string& caption, EventSink& sink) {
  wmPresent_ = WindowManagerRunning();
  ChooseVisual();  // a failure here is shown by the application, then ends it
  sink_ = &sink;
  position_ = {left, top};
  outerWidth_ = outerWidth;
  outerHeight_ = outerHeight;

  XSetWindowAttributes attrs{};
  attrs.background_pixmap = None;  // every pixel comes from the form's surface
  attrs.border_pixel = 0;
  attrs.colormap = colormap_;
  attrs.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                     FocusChangeMask | PropertyChangeMask;
  window_ = XCreateWindow(dpy_, root_, left, top, static_cast<unsigned>(ClampSize(outerWidth)),
                          static_cast<unsigned>(ClampSize(outerHeight)), 0, depth_, InputOutput,
                          visual_, CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attrs);
  if (!window_) throw base::Failure("Cannot create the main window");

  // The bordered window's title bar shows the caption; the task list names the
  // program by its title once the border is gone (RemoveBorder).
  SetWindowName(dpy_, window_, caption);
  SetWindowIconName(dpy_, window_, applicationTitle_);
  SetWindowIcon(dpy_, window_);
  // The task list groups and names the window by its class and icon name.
  std::string className = applicationTitle_;
  std::string name = applicationTitle_;
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  XClassHint classHint{name.data(), className.data()};
  XSetClassHint(dpy_, window_, &classHint);
  Atom protocols[] = {atoms_.wmDeleteWindow};
  XSetWMProtocols(dpy_, window_, protocols, 1);
  const long pid = static_cast<long>(getpid());
  XChangeProperty(dpy_, window_, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine{};
    char* list[] = {host};
    if (XStringListToTextProperty(list, 1, &machine)) {
      XSetWMClientMachine(dpy_, window_, &machine);
      XFree(machine.value);
    }
  }
  Atom type = atoms_.netWmWindowTypeNormal;
  XChangeProperty(dpy_, window_, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(dpy_, window_, &wmHints);
  // The program places the window itself; the frame's top-left goes where asked.
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | PWinGravity;
  hints.x = left;
  hints.y = top;
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(dpy_, window_, &hints);

  gc_ = XCreateGC(dpy_, window_, 0, nullptr);
  painter_.emplace(dpy_, visual_, depth_);

  // The outer size includes the frame a window manager draws around the window.
  frame_ = RequestFrameExtents(window_).value_or(FrameExtents{});
  ApplyClientSize();
  XFlush(dpy_);
}

void X11Platform::ShowMainWindow() {
  if (!window_ || destroyed_) return;
  XMapWindow(dpy_, window_);
  XFlush(dpy_);
  // Start-up is over: what the heap kept of the buffers the pictures were
  // read through (KeepLargeBlocksInTheHeap) goes back to the system.
  malloc_trim(0);
}

void X11Platform::RemoveBorder() {
  if (!window_) return;
  // _MOTIF_WM_HINTS: flags = decorations given, decorations = none.
  const long motif[5] = {1L << 1, 0, 0, 0, 0};
  XChangeProperty(dpy_, window_, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  bordered_ = false;
  // Without a title bar the name is seen only in the task list and the window
  // switcher, where it is the program's title.
  SetWindowName(dpy_, window_, applicationTitle_);
  // The window manager reports the frame it keeps (if any) once the window
  // maps; asking now, while it is unmapped, makes openbox misplace it.
  frame_ = {};
  // The window keeps its place and its outer size.
  XMoveWindow(dpy_, window_, position_.x, position_.y);
  pendingMoves_.push_back(position_);
  ApplyClientSize();
  XFlush(dpy_);
}

void X11Platform::SetOuterSize(int width, int height) {
  outerWidth_ = width;
  outerHeight_ = height;
  ApplyClientSize();
  XFlush(dpy_);
}

gfx::Point X11Platform::GetPosition() { return position_; }

void X11Platform::SetPosition(int left, int top) {
  position_ = {left, top};
  if (!window_) return;
  pendingMoves_.push_back(position_);
  if (pendingMoves_.size() > 256) pendingMoves_.pop_front();
  XMoveWindow(dpy_, window_, left, top);
  XFlush(dpy_);
}

void X11Platform::SetRegion(const std::vector<gfx::Rect>& rects) {
  if (!window_) return;
  if (!hasShape_)
    throw base::Failure("Cannot shape the window: the display has no X Shape extension");
  std::vector<XRectangle> xr;
  xr.reserve(rects.size());
  // The part of each rectangle that X's 16-bit coordinates can name.
  const gfx::Rect xRange{-kMaxCoordinate - 1, -kMaxCoordinate - 1, 2 * kMaxCoordinate + 1,
                         2 * kMaxCoordinate + 1};
  for (const auto& r : rects) {
    const gfx::Rect part = gfx::Intersect(r, xRange);
    if (part.Empty()) continue;
    xr.push_back({static_cast<short>(part.left), static_cast<short>(part.top),
                  static_cast<unsigned short>(part.width), static_cast<unsigned short>(part.height)});
  }
  // Rows of runs, top to bottom and left to right, are y-x banded; anything
  // else is handed over unsorted and the server sorts it.
  bool banded = true;
  for (std::size_t i = 1; i < xr.size() && banded; ++i) {
    const auto& a = xr[i - 1];
    const auto& b = xr[i];
    const bool sameBand = a.y == b.y && a.height == b.height;
    banded = sameBand ? a.x + a.width <= b.x : b.y >= a.y + a.height;
  }
  ErrorTrap trap(dpy_);
  XShapeCombineRectangles(dpy_, window_, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()),
                          ShapeSet, banded ? YXBanded : Unsorted);
  if (trap.Sync() != Success) throw base::Failure("Cannot set the window region");
  Invalidate({0, 0, kMaxCoordinate, kMaxCoordinate});
}

gfx::Bitmap X11Platform::CreateSurface(int width, int height) {
  if (painter_) {
    if (std::optional<gfx::Bitmap> shared = painter_->CreateSharedSurface(width, height)) return std::move(*shared);
  }
  return gfx::Bitmap(width, height);
}

void X11Platform::Invalidate(const gfx::Rect& clientRect) {
  if (clientRect.Empty()) return;
  invalidRect_ = invalid_ ? gfx::Bounding(invalidRect_, clientRect) : clientRect;
  invalid_ = true;
}

bool X11Platform::KeyHeld(int virtualKey) { return keys_.Held(virtualKey); }

void X11Platform::CapturePointer() {
  if (!window_ || destroyed_) return;
  const int result = XGrabPointer(dpy_, window_, False,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  captured_ = result == GrabSuccess;
}

void X11Platform::ReleasePointer() {
  if (!captured_) return;
  captured_ = false;
  XUngrabPointer(dpy_, CurrentTime);
  XFlush(dpy_);
}

void X11Platform::StartTimer(int intervalMs) {
  timer_.Start(PeriodicDeadline::Clock::now(), std::chrono::milliseconds(intervalMs));
}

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
  XFlush(dpy_);
  // Flushing may have read events (while Xlib waited to write); they come first.
  if (XEventsQueued(dpy_, QueuedAlready) > 0) return;
  pollfd p[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {folderWatch_ ? folderWatch_->Descriptor() : -1, POLLIN, 0}};
  poll(p, folderWatch_ ? 2 : 1, timer_.WaitTimeoutMs(PeriodicDeadline::Clock::now()));
  // A broken connection reads as readable too: Xlib then reports it.
  if (p[0].revents != 0) XEventsQueued(dpy_, QueuedAfterReading);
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
  if (surface.Format() == gfx::PixelFormat::Display) {
    painter_->Paint(window_, gc_, surface, invalidRect_);
  } else {
    painter_->Paint(window_, gc_, surface.ToDisplay(), invalidRect_);
  }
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
    case Expose:
      Invalidate({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      break;
    case KeyPress:
      keys_.Press(VirtualKeyOfKeySym(XLookupKeysym(&event.xkey, 0)));
      break;
    case KeyRelease: {
      // Without detectable auto-repeat a held key sends release and press with
      // the same time stamp; that release is no release.
      if (XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == KeyPress && next.xkey.window == event.xkey.window &&
            next.xkey.keycode == event.xkey.keycode && next.xkey.time == event.xkey.time)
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
    case ReparentNotify:
      reparented_ = event.xreparent.parent != root_;
      break;
    case PropertyNotify:
      if (event.xproperty.atom == atoms_.netFrameExtents) {
        if (const auto extents = ReadFrameExtents(window_)) {
          frame_ = *extents;
          ApplyClientSize();
        }
      }
      break;
    case MapNotify:
      mapped_ = true;
      Invalidate({0, 0, kMaxCoordinate, kMaxCoordinate});
      // Nobody else hands out the keyboard when no window manager runs.
      if (!wmPresent_) XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
      break;
    case UnmapNotify:
      mapped_ = false;
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_ && !destroyed_) {
        window_ = 0;  // already gone on the server
        Close();
      }
      break;
    default:
      break;
  }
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

namespace {

// A picture is read through a buffer of about its file's size, freed as soon
// as the picture is decoded. glibc hands blocks that large back to the system
// at once, so the next file's buffer and picture are faulted in and cleared
// by the kernel afresh, page by page: most of the start-up time of a large
// set. Kept in the heap, freed blocks are reused instead.
void KeepLargeBlocksInTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // glibc's largest
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace

std::unique_ptr<Platform> CreateNativePlatform() {
  KeepLargeBlocksInTheHeap();
  return std::make_unique<X11Platform>(OpenDisplay());
}

}  // namespace platform
