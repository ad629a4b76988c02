#pragma once
// What a program without a window needs of the system: where the running
// executable lies (miniview-skin finds the installed sample sets beside
// itself), and its arguments as UTF-8.
#include <string>
#include <vector>

namespace platform {

// The full path of the running executable; throws base::Failure when the
// system does not tell.
std::string RunningProgramPath();

// The arguments after the program's name, as UTF-8 text. On Windows argv holds
// them in the narrow code page, which has no room for most names; they are
// read as the system's wide text instead.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace platform
