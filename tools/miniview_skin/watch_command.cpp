// miniview-skin watch DIR
#include <cstdio>
#include <span>
#include <string>

#include "command.h"
#include "command_line.h"

namespace skin_tool {

// Validates the command line and the folder first, so the not-built message and kExitFailed come
// after those checks.
int RunWatch(std::span<const std::string> args) {
  const CommandLine line("watch", args, {}, 1);
  RequireFolder(line.Positional(0));
  std::fprintf(stderr, "miniview-skin: watch is not built yet\n");
  return kExitFailed;
}

}  // namespace skin_tool
