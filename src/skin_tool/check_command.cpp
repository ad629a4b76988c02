// miniview-skin check DIR: every finding, one per line; status 0 when the
// program would start without a message box, 1 when it would show one.
#include <cstdio>
#include <span>
#include <string>

#include "command.h"
#include "command_line.h"
#include "skin_check.h"

namespace skin_tool {

int RunCheck(std::span<const std::string> args) {
  const CommandLine line("check", args, {}, 1);
  RequireFolder(line.Positional(0));
  const SkinCheck check = CheckSkin(line.Positional(0));
  std::fputs(FormatCheck(line.Positional(0), check).c_str(), stdout);
  return check.startsClean ? kExitOk : kExitFailed;
}

}  // namespace skin_tool
