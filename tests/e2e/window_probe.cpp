/*
 * Reads window state back from an X server and feeds input into it through Xlib, Shape and XTest.
 * ProgramWindows and NamedWindows walk the window tree to find ids, which the property, geometry,
 * outline and focus functions then take. Windows may vanish between two requests, so most queries
 * run under QuietErrors and report a failure as an empty result, nullopt or false. Functions that
 * only send something end with XSync, so the server has processed the request by the time they
 * return.
 */
#include "window_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace e2e {
namespace {

struct XFreeDeleter {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};

// Requests about windows that vanish meanwhile fail; such failures are only
// a window the search skips.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Xlib's error handler is one per process, not per display. Each instance saves the handler it
// replaces, so nested scopes unwind correctly as long as they end in reverse order.
struct QuietErrors {
  explicit QuietErrors(Display*) : old(XSetErrorHandler(IgnoreErrors)) {}
  ~QuietErrors() { XSetErrorHandler(old); }
  int (*old)(Display*, XErrorEvent*);
};

// Returns up to 64 items of the given type, and never an empty vector: a missing property, another
// type or another format gives nullopt. Callers may therefore read element 0 unchecked.
std::optional<std::vector<long>> CardinalProperty(Display* d, Window w, const char* name, Atom type) {
  const Atom atom = XInternAtom(d, name, False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QuietErrors quiet(d);
  if (XGetWindowProperty(d, w, atom, 0, 64, False, type, &actual, &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (format != 32 || count == 0) return std::nullopt;
  // Xlib hands out format 32 data as an array of C longs, even where a long has 64 bits, so it
  // must not be read as 32-bit integers.
  const auto* v = reinterpret_cast<const long*>(data);
  return std::vector<long>(v, v + count);
}

}  // namespace

std::optional<std::string> Utf8Property(Display* d, Window w, const char* name) {
  QuietErrors quiet(d);
  const Atom property = XInternAtom(d, name, False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  std::string value;
  // In pieces of 4 MB: a reply may not be larger than the server allows.
  constexpr long kPieceLongs = 1 << 20;
  // Offsets count 4-byte units while after counts the bytes still unread. A property of 5 MB gives
  // 4 MB at offset 0 with 1 MB left, then the rest at offset 1 << 20 with after at 0.
  for (long offset = 0;; offset += kPieceLongs) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, offset, kPieceLongs, False, utf8, &actual, &format, &count, &after, &data) !=
        Success)
      return std::nullopt;
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    // An absent property reports type None and ends here as nullopt, whereas one that exists but
    // is empty returns an empty string.
    if (actual != utf8 || format != 8) return std::nullopt;
    value.append(reinterpret_cast<const char*>(data), count);
    if (after == 0) return value;
  }
}

// Prefers _NET_WM_NAME, of which it reads at most 4096 bytes (1024 units of 4), and falls back to
// WM_NAME when that is missing or empty. A window with neither gives an empty string.
std::string WindowName(Display* d, Window w) {
  QuietErrors quiet(d);
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &actual, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (format == 8 && count > 0) return std::string(reinterpret_cast<char*>(data), count);
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    std::string result(name);
    XFree(name);
    return result;
  }
  return {};
}

bool Viewable(Display* d, Window w) {
  QuietErrors quiet(d);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return false;
  // IsViewable requires every ancestor to be mapped too; a mapped window inside an unmapped parent
  // does not count.
  return a.map_state == IsViewable;
}

namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ClassName(Display* d, Window w) {
  XClassHint hint{};
  std::string name;
  // Xlib allocates both strings, so both are freed although only res_name is used.
  if (XGetClassHint(d, w, &hint)) {
    if (hint.res_name) name = hint.res_name;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  return Lower(name);
}

}  // namespace

std::vector<std::pair<long, long>> IconSizes(Display* d, Window w) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QuietErrors quiet(d);
  std::vector<std::pair<long, long>> sizes;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1L << 22, False, XA_CARDINAL, &actual, &format,
                         &count, &after, &data) != Success ||
      data == nullptr)
    return sizes;
  std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (format != 32) return sizes;
  const auto* v = reinterpret_cast<const long*>(data);
  // Width, height, then width x height pixels, for each picture.
  for (unsigned long i = 0; i + 2 <= count;) {
    const long width = v[i], height = v[i + 1];
    // The loop condition guarantees i + 2 <= count, so the subtraction cannot wrap. A picture
    // whose pixels run past the data read ends the list.
    if (width <= 0 || height <= 0 || static_cast<unsigned long>(width * height) > count - i - 2) break;
    sizes.emplace_back(width, height);
    // For 16x16 followed by 32x32, i goes from 0 to 258 (2 + 256) and then to 1284 (258 + 2 +
    // 1024), which ends the loop when count is 1284.
    i += 2 + static_cast<unsigned long>(width * height);
  }
  return sizes;
}

namespace {

// Every window below the root, each before its children.
void WalkWindows(Display* d, const std::function<void(Window)>& visit) {
  QuietErrors quiet(d);
  // A std::function, because the lambda must be able to call itself. A window that is gone when
  // its children are asked for loses only its own subtree; the walk goes on with its siblings.
  std::function<void(Window)> walk = [&](Window parent) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n)) return;
    std::unique_ptr<Window, XFreeDeleter> owned(children);
    for (unsigned int i = 0; i < n; ++i) {
      visit(children[i]);
      walk(children[i]);
    }
  };
  walk(DefaultRootWindow(d));
  // Brings in any outstanding errors while the quiet handler is still installed.
  XSync(d, False);
}

}  // namespace

std::vector<FoundWindow> ProgramWindows(Display* d, const std::string& program) {
  std::string wanted = Lower(program);
  // The suffix is dropped first and both forms are compared, so "MiniView.exe" finds a window of
  // class "miniview" as well as "miniview.exe".
  if (wanted.ends_with(".exe")) wanted.resize(wanted.size() - 4);
  std::vector<FoundWindow> found;
  WalkWindows(d, [&](Window w) {
    const std::string name = ClassName(d, w);
    if (name == wanted || name == wanted + ".exe") found.push_back({w, WindowName(d, w), Viewable(d, w)});
  });
  return found;
}

std::vector<FoundWindow> NamedWindows(Display* d) {
  std::vector<FoundWindow> found;
  WalkWindows(d, [&](Window w) {
    std::string name = WindowName(d, w);
    if (!name.empty()) found.push_back({w, name, Viewable(d, w)});
  });
  return found;
}

std::optional<long> WindowPid(Display* d, Window w) {
  const auto v = CardinalProperty(d, w, "_NET_WM_PID", XA_CARDINAL);
  if (!v) return std::nullopt;
  return (*v)[0];
}

std::optional<gfx::Rect> RootGeometry(Display* d, Window w) {
  QuietErrors quiet(d);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, so the window's own origin is
  // translated instead: a client at (4, 24) in a borderless frame at (100, 50) yields (104, 74).
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return std::nullopt;
  return gfx::Rect{x, y, a.width, a.height};
}

std::optional<gfx::Rect> OuterGeometry(Display* d, Window w) {
  QuietErrors quiet(d);
  // Climb to the child of the root: the frame, or the window itself.
  Window current = w;
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, current, &root, &parent, &children, &n)) return std::nullopt;
    if (children) XFree(children);
    // Parent is 0 only when current is the root itself, which then yields the root's own area.
    if (parent == root || parent == 0) break;
    current = parent;
  }
  return RootGeometry(d, current);
}

std::optional<std::vector<long>> FrameExtents(Display* d, Window w) {
  auto v = CardinalProperty(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (!v || v->size() != 4) return std::nullopt;
  return v;
}

std::optional<long> MotifDecorations(Display* d, Window w) {
  const Atom atom = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QuietErrors quiet(d);
  // The property's type is not a standard one, so any type is accepted. Its fields are flags,
  // functions, decorations, input mode and status.
  if (XGetWindowProperty(d, w, atom, 0, 5, False, AnyPropertyType, &actual, &format, &count, &after, &data) !=
          Success ||
      data == nullptr)
    return std::nullopt;
  std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (format != 32 || count < 3) return std::nullopt;
  const auto* v = reinterpret_cast<const long*>(data);
  // Bit 1 of the flags marks the decorations field as valid. Without it the result is nullopt,
  // which differs from a returned 0, an explicit request for no decorations.
  if ((v[0] & (1L << 1)) == 0) return std::nullopt;
  return v[2];
}

std::vector<std::uint8_t> OutlineMask(Display* d, Window w, int width, int height) {
  std::vector<std::uint8_t> mask(
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0);
  QuietErrors quiet(d);
  int count = 0, ordering = 0;
  // Rectangles are relative to the window's origin. If the request fails, count stays 0 and the
  // mask stays empty.
  XRectangle* rects = XShapeGetRectangles(d, w, ShapeBounding, &count, &ordering);
  std::unique_ptr<XRectangle, XFreeDeleter> owned(rects);
  // Servers and toolkits band rectangles differently: compare pixels, not lists.
  for (int i = 0; i < count; ++i) {
    const XRectangle& r = rects[i];
    // Clipping keeps the index inside the mask: a rectangle at x = -2 with width 5 fills columns 0
    // to 2.
    for (int y = std::max<int>(r.y, 0); y < std::min(r.y + r.height, height); ++y) {
      for (int x = std::max<int>(r.x, 0); x < std::min(r.x + r.width, width); ++x) {
        mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 1;
      }
    }
  }
  return mask;
}

gfx::Bitmap Screenshot(Display* d, const gfx::Rect& area) {
  gfx::Bitmap shot(area.width, area.height);
  QuietErrors quiet(d);
  // The request fails if the area reaches beyond the root window; the bitmap is then returned as
  // constructed.
  XImage* image = XGetImage(d, DefaultRootWindow(d), area.left, area.top, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!image) return shot;
  Visual* v = DefaultVisual(d, DefaultScreen(d));
  // Extracts one channel and scales it to 8 bits. Mask 0xF800 gives shift 11 and 5 bits, so top is
  // 31 and a value of 16 becomes (16 * 255 + 15) / 31 = 132. Channels wider than 8 bits drop their
  // low bits.
  const auto channel = [](unsigned long pixel, unsigned long mask) -> unsigned {
    // With no bit set, the search for the lowest one would not end.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    int bits = 0;
    while (((mask >> (shift + bits)) & 1u) != 0) ++bits;
    unsigned value = static_cast<unsigned>((pixel & mask) >> shift);
    if (bits >= 8) return value >> (bits - 8);
    const unsigned top = (1u << bits) - 1u;
    return (value * 255u + top / 2u) / top;
  };
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      shot.SetPixel(x, y,
                    gfx::MakeColour(channel(p, v->red_mask), channel(p, v->green_mask), channel(p, v->blue_mask)));
    }
  }
  XDestroyImage(image);
  return shot;
}

void SendDeleteWindow(Display* d, Window w) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  QuietErrors quiet(d);
  // An empty event mask delivers the event to the client that created the window.
  XSendEvent(d, w, False, NoEventMask, &ev);
  // Must come before quiet is destroyed, so that an error for a vanished window is still ignored.
  XSync(d, False);
}

// The key stays down on the server until ReleaseKey is called with the same keysym. Only that one
// key is pressed, so a keysym that needs Shift must have it pressed separately.
void PressKey(Display* d, unsigned long keySym) {
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, keySym), True, CurrentTime);
  XSync(d, False);
}

void ReleaseKey(Display* d, unsigned long keySym) {
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, keySym), False, CurrentTime);
  XSync(d, False);
}

// Coordinates are absolute on the default screen, matching those of RootGeometry.
void MovePointer(Display* d, int rootX, int rootY) {
  XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
  XSync(d, False);
}

// The event goes to whatever lies under the pointer, so call MovePointer first, and pair each
// press with ReleaseButton.
void PressButton(Display* d, unsigned button) {
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XSync(d, False);
}

void ReleaseButton(Display* d, unsigned button) {
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  XSync(d, False);
}

// The result may be None or PointerRoot, which are not real windows.
Window FocusWindow(Display* d) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  return focus;
}

bool Related(Display* d, Window a, Window b) {
  const auto isAncestor = [&](Window up, Window w) {
    QuietErrors quiet(d);
    while (w != 0) {
      // Compared before climbing, so equal windows are related and the root is an ancestor of
      // every window on its screen. An id that is not a window makes XQueryTree fail and gives
      // false.
      if (w == up) return true;
      Window root = 0, parent = 0;
      Window* children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
      if (children) XFree(children);
      if (w == root) return false;
      w = parent;
    }
    return false;
  };
  return isAncestor(a, b) || isAncestor(b, a);
}

}  // namespace e2e

namespace e2e {

std::vector<std::string> WindowTypes(Display* d, Window w) {
  std::vector<std::string> names;
  // Atoms also arrive as format 32 items, so the same reader serves with XA_ATOM as the type.
  const auto atoms = CardinalProperty(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  if (!atoms) return names;
  for (long a : *atoms) {
    char* name = XGetAtomName(d, static_cast<Atom>(a));
    if (name) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

bool FixedSize(Display* d, Window w, int width, int height) {
  XSizeHints hints{};
  long supplied = 0;
  QuietErrors quiet(d);
  if (!XGetWMNormalHints(d, w, &hints, &supplied)) return false;
  // The size fields mean something only when their flag is set, so both flags are tested first.
  return (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == width && hints.max_width == width &&
         hints.min_height == height && hints.max_height == height;
}

void MoveFocusAway(Display* d) {
  // If the focus window becomes unviewable, focus reverts to PointerRoot.
  XSetInputFocus(d, DefaultRootWindow(d), RevertToPointerRoot, CurrentTime);
  XSync(d, False);
}

}  // namespace e2e
