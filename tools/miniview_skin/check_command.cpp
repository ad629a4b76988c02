// miniview-skin check DIR
#include <cstdio>
#include <span>
#include <string>

#include "command.h"
#include "command_line.h"

namespace skin_tool {

// Parses the arguments and requires the folder before reporting that the command is not built,
// then returns kExitFailed.
int RunCheck(std::span<const std::string> args) {
  const CommandLine line("check", args, {}, 1);
  RequireFolder(line.Positional(0));
  std::fprintf(stderr, "miniview-skin: check is not built yet\n");
  return kExitFailed;
}

}  // namespace skin_tool
