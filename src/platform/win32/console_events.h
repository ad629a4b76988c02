#pragma once
// The console's handler of Ctrl+C, Ctrl+Break and closing that
// interrupt_cleanup.h installs: it removes what is listed and ends the
// process (130 for Ctrl+C and Ctrl+Break, 129 for a closed console, a logoff
// or a shutdown). Named here so that a test can run it as the console does,
// on a thread of its own, for an event the system will not send on request
// (a closed console).
#include <windows.h>

namespace platform::win32 {

BOOL WINAPI OnConsoleEvent(DWORD event);

}  // namespace platform::win32
