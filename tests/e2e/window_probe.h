#pragma once
// Reading windows back from the X server: finding the program's windows, their
// place, outline (the Shape extension's bounding shape) and pixels, and driving
// the pointer and keyboard through the XTest extension.
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace e2e {

struct FoundWindow {
  Window id = 0;
  std::string name;
  bool viewable = false;
};

// Every window below the root (a window manager's frames included) that
// carries a name, with its name and map state.
std::vector<FoundWindow> NamedWindows(Display* d);
// Every window below the root whose WM_CLASS names the program (res_name,
// ignoring case): the X11 build's res_name is the program's name, Wine's the
// executable's file name, so "miniview" also finds "miniview.exe".
std::vector<FoundWindow> ProgramWindows(Display* d, const std::string& program);
std::optional<long> WindowPid(Display* d, Window w);
std::string WindowName(Display* d, Window w);
// A UTF8_STRING property of any length, byte for byte, when the window has it.
std::optional<std::string> Utf8Property(Display* d, Window w, const char* name);
bool Viewable(Display* d, Window w);
// The window's own area on the root window (inside any frame).
std::optional<gfx::Rect> RootGeometry(Display* d, Window w);
// The outer area: the frame a window manager put around the window, if any.
std::optional<gfx::Rect> OuterGeometry(Display* d, Window w);
// left, right, top, bottom from _NET_FRAME_EXTENTS, when set.
std::optional<std::vector<long>> FrameExtents(Display* d, Window w);
// The sizes (width x height) of the pictures in _NET_WM_ICON, in order.
std::vector<std::pair<long, long>> IconSizes(Display* d, Window w);
// The decorations field of _MOTIF_WM_HINTS, when the hints ask for one.
std::optional<long> MotifDecorations(Display* d, Window w);

// The atoms of _NET_WM_WINDOW_TYPE, by name.
std::vector<std::string> WindowTypes(Display* d, Window w);
// True when WM_NORMAL_HINTS fix the size (minimum = maximum = the given size).
bool FixedSize(Display* d, Window w, int width, int height);
// Gives the keyboard to another window (the root), as when the user switches
// to another program.
void MoveFocusAway(Display* d);

// The bounding shape as a width x height mask (row-major, 1 = inside).
std::vector<std::uint8_t> OutlineMask(Display* d, Window w, int width, int height);
// Pixels of the root window's area, in the display format.
gfx::Bitmap Screenshot(Display* d, const gfx::Rect& rootArea);

// Asks the window to close, as a window manager's close button does.
void SendDeleteWindow(Display* d, Window w);

// XTest input; every call is flushed to the server.
void PressKey(Display* d, unsigned long keySym);
void ReleaseKey(Display* d, unsigned long keySym);
void MovePointer(Display* d, int rootX, int rootY);
void PressButton(Display* d, unsigned button);
void ReleaseButton(Display* d, unsigned button);
Window FocusWindow(Display* d);
// True when a is b or one is an ancestor of the other.
bool Related(Display* d, Window a, Window b);

}  // namespace e2e
