#pragma once
// The text of a failure's message box.
#include <string>

namespace ui {

// A failure's message as its box shows it: a full stop is appended when the last
// character's code is above the full stop's, so "List index out of bounds (6)"
// stays as it is while a message ending in a letter or a path gets one.
std::string FailureText(const std::string& message);

}  // namespace ui
