// miniview-skin watch DIR: the program's window on DIR, reloaded whenever one
// of its files changes; ends with status 0 when the window is closed.
#include <cstdio>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "command.h"
#include "command_line.h"
#include "platform/platform.h"
#include "watch_session.h"

namespace skin_tool {

int RunWatch(std::span<const std::string> args) {
  const CommandLine line("watch", args, {}, 1);
  RequireFolder(line.Positional(0));
  std::unique_ptr<platform::Platform> native;
  try {
    native = platform::CreateNativePlatform();
  } catch (const std::exception& failure) {
    // No desktop (no display, for one).
    std::fprintf(stderr, "miniview-skin: %s\n", failure.what());
    return kExitFailed;
  }
  WatchSession session(*native, line.Positional(0), [](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  });
  session.Run();
  return kExitOk;
}

}  // namespace skin_tool
