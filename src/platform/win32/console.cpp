// The console on Windows: a terminal is a console handle (a pipe or a file
// has no console mode).
#include "platform/console.h"

#include "platform/win32/win32_api.h"

namespace platform {

bool StderrIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

Utf8Console::Utf8Console() {
  // Only a real console has a code page to set; GetConsoleMode fails for a
  // file or a pipe.
  DWORD mode = 0;
  if (!::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
      !::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode)) {
    return;
  }
  const UINT previous = ::GetConsoleOutputCP();
  if (previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) previousCodePage_ = previous;
}

Utf8Console::~Utf8Console() {
  if (previousCodePage_ != 0) ::SetConsoleOutputCP(previousCodePage_);
}

}  // namespace platform
