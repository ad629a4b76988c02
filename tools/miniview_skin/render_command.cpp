// miniview-skin render DIR -o OUT [--frames N] [--keys TIMELINE]
#include <cstdio>
#include <span>
#include <string>

#include "command.h"
#include "command_line.h"

namespace skin_tool {

namespace {

const OptionSpec kOptions[] = {{"-o"}, {"--frames"}, {"--keys"}};

}  // namespace

int RunRender(std::span<const std::string> args) {
  const CommandLine line("render", args, kOptions, 1);
  RequireFolder(line.Positional(0));
  if (!line.Has("-o")) throw UsageError("render: -o OUT is required");
  line.IntValue("--frames", 1, 1, 100000);
  std::fprintf(stderr, "miniview-skin: render is not built yet\n");
  return kExitFailed;
}

}  // namespace skin_tool
