#include "platform/x11/x11_window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "base/program_icon.h"

namespace platform {
namespace {

void SetUtf8Property(Display* display, Window window, const char* property, const std::string& text) {
  XChangeProperty(display, window, XInternAtom(display, property, False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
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
  for (const base::ProgramIconImage& image : base::ProgramIcon()) {
    data.push_back(image.size);
    data.push_back(image.size);
    for (std::uint32_t pixel : image.argb) data.push_back(static_cast<long>(pixel));
  }
  if (data.empty()) return;
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

}  // namespace platform
