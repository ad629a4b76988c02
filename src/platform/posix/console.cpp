// The console on Linux: a terminal is what isatty says.
#include <unistd.h>

#include "platform/console.h"

namespace platform {

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// Terminals here take the bytes as they come: UTF-8 is shown as it is.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace platform
