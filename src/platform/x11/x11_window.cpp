// The X11 backend's window side: the connection's visual, the main window and
// what the window manager says of its frame, its size, place and region, the
// surface it is painted from, the pointer grab.
#include "platform/x11/x11_platform.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <fontconfig/fontconfig.h>
#include <poll.h>

#include <algorithm>
#include <memory>

#include "base/failure.h"
#include "platform/running_program.h"
#include "platform/x11/x11_window_identity.h"

namespace platform::x11 {
namespace {

int ClampSize(int v) { return std::clamp(v, 1, kMaxCoordinate); }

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
  const auto check = ReadProperty32(dpy_, root_, atoms_.netSupportingWmCheck, XA_WINDOW, 1);
  if (!check || check->size() != 1) return false;
  // A stale property from a window manager that has gone names no window.
  ErrorTrap trap(dpy_);
  XWindowAttributes attrs{};
  const Status ok = XGetWindowAttributes(dpy_, static_cast<Window>((*check)[0]), &attrs);
  return trap.Sync() == Success && ok != 0;
}

bool X11Platform::WindowManagerSupports(Atom feature) {
  const auto supported = ReadProperty32(dpy_, root_, atoms_.netSupported, XA_ATOM, 4096);
  return supported && std::find(supported->begin(), supported->end(), feature) != supported->end();
}

std::optional<FrameExtents> X11Platform::ReadFrameExtents(Window window) {
  const auto v = ReadProperty32(dpy_, window, atoms_.netFrameExtents, XA_CARDINAL, 4);
  if (!v || v->size() != 4) return std::nullopt;
  // CARDINALs as Xlib hands them over; a negative one is no frame.
  const auto sane = [](unsigned long x) { return static_cast<int>(std::clamp(static_cast<long>(x), 0L, 1000L)); };
  return FrameExtents{sane((*v)[0]), sane((*v)[1]), sane((*v)[2]), sane((*v)[3])};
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

void X11Platform::CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                                   EventSink& sink) {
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
  attrs.event_mask = ExposureMask | VisibilityChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
  window_ = XCreateWindow(dpy_, root_, left, top, static_cast<unsigned>(ClampSize(outerWidth)),
                          static_cast<unsigned>(ClampSize(outerHeight)), 0, depth_, InputOutput, visual_,
                          CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attrs);
  if (!window_) throw base::Failure("Cannot create the main window");

  // The bordered window's title bar shows the caption; the task list names the
  // program by its title once the border is gone (RemoveBorder).
  SetWindowName(dpy_, window_, caption);
  SetWindowIconName(dpy_, window_, applicationTitle_);
  SetWindowIcon(dpy_, window_);
  SetWindowClass(dpy_, window_, applicationTitle_);
  Atom protocols[] = {atoms_.wmDeleteWindow};
  XSetWMProtocols(dpy_, window_, protocols, 1);
  SetWindowOwner(dpy_, window_, atoms_);
  SetWindowType(dpy_, window_, atoms_, atoms_.netWmWindowTypeNormal);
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
  if (!hasShape_) throw base::Failure("Cannot shape the window: the display has no X Shape extension");
  std::vector<XRectangle> xr;
  xr.reserve(rects.size());
  // The part of each rectangle that X's 16-bit coordinates can name.
  const gfx::Rect xRange{-kMaxCoordinate - 1, -kMaxCoordinate - 1, 2 * kMaxCoordinate + 1, 2 * kMaxCoordinate + 1};
  for (const auto& r : rects) {
    const gfx::Rect part = gfx::Intersect(r, xRange);
    if (part.Empty()) continue;
    xr.push_back({static_cast<short>(part.left), static_cast<short>(part.top), static_cast<unsigned short>(part.width),
                  static_cast<unsigned short>(part.height)});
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
  XShapeCombineRectangles(dpy_, window_, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet,
                          banded ? YXBanded : Unsorted);
  if (trap.Sync() != Success) throw base::Failure("Cannot set the window region");
  Invalidate({0, 0, kMaxCoordinate, kMaxCoordinate});
}

gfx::Bitmap X11Platform::CreateSurface(int width, int height) {
  if (painter_) {
    if (std::optional<gfx::Bitmap> shared = painter_->CreateSharedSurface(width, height)) return std::move(*shared);
  }
  return gfx::Bitmap(width, height).InSharedMemory();
}

void X11Platform::Invalidate(const gfx::Rect& clientRect) {
  if (clientRect.Empty()) return;
  invalidRect_ = invalid_ ? gfx::Bounding(invalidRect_, clientRect) : clientRect;
  invalid_ = true;
}

bool X11Platform::KeyHeld(int virtualKey) { return keys_.Held(virtualKey); }

void X11Platform::CapturePointer() {
  if (!window_ || destroyed_) return;
  const int result = XGrabPointer(dpy_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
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

}  // namespace platform::x11

namespace platform {

std::unique_ptr<Platform> CreateNativePlatform() { return std::make_unique<x11::X11Platform>(x11::OpenDisplay()); }

}  // namespace platform
