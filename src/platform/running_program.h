#pragma once
// Where the running executable lies, for programs that need it without a
// window (miniview-skin finds the installed sample sets beside itself).
#include <string>

namespace platform {

// The full path of the running executable; throws base::Failure when the
// system does not tell.
std::string RunningProgramPath();

}  // namespace platform
