#pragma once
// The program's title, which the application object derives from its
// executable's name.
#include <string>

namespace ui {

// The executable's file name without its folder ('/' or '\\') and without
// anything from its first full stop on, every character after the first in lower
// case: "C:\\Apps\\MINIVIEW.EXE" gives "Miniview".
std::string ProgramTitle(const std::string& executablePath);

}  // namespace ui
