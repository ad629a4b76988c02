#pragma once
// The error message box: the system's own, with the program's title, an error
// icon and one OK button. A long message is shown cut (its beginning and its
// end) and broken into lines, since the system's box grows with its text and
// breaks lines only between words; the text the box's message control gives
// whoever asks for it (WM_GETTEXT: a screen reader, the box's own Ctrl+C, the
// tests) is the exact message.
#include <string>

#include "platform/win32/win32_api.h"

namespace platform::win32 {

// Modal; returns once the box is answered. owner may be null.
void ShowErrorBox(HWND owner, const std::string& title, const std::string& text);

}  // namespace platform::win32
