/*
 * Sets the X properties that tell a desktop what a window is called, how its icon looks and which
 * program and process it belongs to. Each function works alone and replaces earlier values, so
 * calls can be repeated and come in any order. Some atoms are interned by name at the call, others
 * come ready from the caller's Atoms.
 */
#include "platform/x11/x11_window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <vector>

#include "platform/x11/x11_program_icon.h"

namespace platform::x11 {
namespace {

void SetUtf8Property(Display* display, Window window, const char* property, const std::string& text) {
  // Format 8 makes the count one of bytes, so the string's terminating zero is not stored.
  XChangeProperty(display, window, XInternAtom(display, property, False), XInternAtom(display, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

}  // namespace

void SetWindowName(Display* display, Window window, const std::string& name) {
  XStoreName(display, window, name.c_str());
  SetUtf8Property(display, window, "_NET_WM_NAME", name);
}

void SetWindowIconName(Display* display, Window window, const std::string& name) {
  XSetIconName(display, window, name.c_str());
  SetUtf8Property(display, window, "_NET_WM_ICON_NAME", name);
}

void SetWindowIcon(Display* display, Window window) {
  // Width, height, then the pixels, for each size; a format-32 property is
  // handed to Xlib as longs, whatever their width.
  std::vector<long> data;
  for (const ProgramIconImage& image : ProgramIcon()) {
    data.push_back(image.size);
    data.push_back(image.size);
    for (std::uint32_t pixel : image.argb) data.push_back(static_cast<long>(pixel));
  }
  // With no images the property is left as it was, not replaced by an empty one.
  if (data.empty()) return;
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void SetWindowClass(Display* display, Window window, const std::string& programTitle) {
  std::string className = programTitle;
  std::string name = programTitle;
  // Only ASCII capitals change: "Player" gives the instance name "player" beside the class
  // "Player".
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  XClassHint classHint{name.data(), className.data()};
  XSetClassHint(display, window, &classHint);
}

void SetWindowOwner(Display* display, Window window, const Atoms& atoms) {
  // Xlib reads format-32 data as longs, so passing a narrower pid_t directly would make it read
  // past the value.
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  // The last byte stays zero, because gethostname need not terminate a name it cuts short.
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine{};
    char* list[] = {host};
    if (XStringListToTextProperty(list, 1, &machine)) {
      XSetWMClientMachine(display, window, &machine);
      XFree(machine.value);
    }
  }
}

void SetWindowType(Display* display, Window window, const Atoms& atoms, Atom type) {
  XChangeProperty(display, window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
}

}  // namespace platform::x11
