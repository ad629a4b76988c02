#pragma once
// What desktops show and know of the main window besides its pixels: its name
// in the title bar and the task list, its icon (_NET_WM_ICON), and the
// program, process and machine it belongs to.
#include <X11/Xlib.h>

#include <string>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// WM_NAME and _NET_WM_NAME (UTF-8).
void SetWindowName(Display* display, Window window, const std::string& name);
// WM_ICON_NAME and _NET_WM_ICON_NAME: the name of the window's entry when it
// is minimised.
void SetWindowIconName(Display* display, Window window, const std::string& name);
// _NET_WM_ICON: the program's icon at each size it comes in.
void SetWindowIcon(Display* display, Window window);
// WM_CLASS from the program's title: the task list groups and names the
// window by it.
void SetWindowClass(Display* display, Window window, const std::string& programTitle);
// _NET_WM_PID and WM_CLIENT_MACHINE: the process the window belongs to.
void SetWindowOwner(Display* display, Window window, const Atoms& atoms);
// _NET_WM_WINDOW_TYPE: a normal window or a dialog.
void SetWindowType(Display* display, Window window, const Atoms& atoms, Atom type);

}  // namespace platform::x11
