#pragma once
// Texts the application object derives: the program's title and the text of a
// failure's message box.
#include <string>

namespace ui {

// The executable's file name without its folder ('/' or '\\') and without
// anything from its first full stop on, every character after the first in lower
// case: "C:\\Apps\\MINIVIEW.EXE" gives "Miniview".
std::string ProgramTitle(const std::string& executablePath);

// A failure's message as its box shows it: a full stop is appended when the last
// character's code is above the full stop's, so "List index out of bounds (6)"
// stays as it is while a message ending in a letter or a path gets one.
std::string FailureText(const std::string& message);

}  // namespace ui
