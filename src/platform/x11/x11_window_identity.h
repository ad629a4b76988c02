#pragma once
// What desktops show of the main window besides its pixels: its name in the
// title bar and the task list, and its icon (_NET_WM_ICON).
#include <X11/Xlib.h>

#include <string>

namespace platform {

// WM_NAME and _NET_WM_NAME (UTF-8).
void SetWindowName(Display* display, Window window, const std::string& name);
// WM_ICON_NAME and _NET_WM_ICON_NAME: the name of the window's entry when it
// is minimised.
void SetWindowIconName(Display* display, Window window, const std::string& name);
// _NET_WM_ICON: the program's icon at each size it comes in.
void SetWindowIcon(Display* display, Window window);

}  // namespace platform
