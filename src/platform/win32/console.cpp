// The console on Windows: a terminal is a console handle (a pipe or a file
// has no console mode).
#include "platform/console.h"

#include "platform/win32/win32_api.h"

namespace platform {

bool StderrIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace platform
