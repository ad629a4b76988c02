#pragma once
// The icon pictures in the forms the two builds carry them: a Windows icon
// file for the executable's resources, and C++ source for the X11 window's
// _NET_WM_ICON.
#include <cstdint>
#include <string>
#include <vector>

#include "icon_art.h"

namespace icons {

// A Windows .ico: one 32-bit picture with alpha per size (at most 256), each
// with its 1-bit mask for the desktops that ignore alpha.
std::vector<std::uint8_t> EncodeIco(const std::vector<IconImage>& images);

// A C++ source file defining platform::x11::ProgramIcon() over the pictures.
std::string IconSource(const std::vector<IconImage>& images);

}  // namespace icons
