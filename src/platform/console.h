#pragma once
// The console a command-line tool runs in: whether its error stream is a
// terminal someone watches (progress is shown only there).

namespace platform {

bool StderrIsTerminal();

}  // namespace platform
