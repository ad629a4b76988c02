#pragma once
// The console a command-line tool runs in: whether its error stream is a
// terminal someone watches (progress is shown only there), and what it leaves
// behind when the user ends it with Ctrl+C (SIGINT, a console's Ctrl+C, Break
// or close) or it is sent SIGTERM.
#include <string>
#include <vector>

namespace platform {

bool StderrIsTerminal();

// From now on, an interrupt or SIGTERM first removes these files and then the
// folder (both given in UTF-8), and the program then ends as it would have
// without. One set of paths at a time; a new call replaces the last.
void RemoveOnInterrupt(const std::vector<std::string>& files, const std::string& folder);
// Ends the above: an interrupt removes nothing again.
void ForgetInterruptCleanup();

}  // namespace platform
