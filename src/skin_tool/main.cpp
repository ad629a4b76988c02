// miniview-skin: the skin makers' companion to miniview. It reads a skin folder
// with the program's own readers and start-up, so what it reports and shows is
// what the program does.
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/set_files.h"
#include "command.h"
#include "platform/console.h"
#include "platform/running_program.h"

#ifndef MINIVIEW_VERSION
#error "the build defines MINIVIEW_VERSION"
#endif

namespace {

void PrintHelp() {
  std::printf(
      "usage: miniview-skin COMMAND DIR [OPTIONS]\n"
      "       miniview-skin --help | --version\n\n"
      "Commands (DIR is a folder holding %s to %s and %s):\n",
      app::SetFileName(app::AssetFile::Skin), app::SetFileName(app::AssetFile::Sprite),
      app::SetFileName(app::AssetFile::Layout));
  for (const skin_tool::Command& command : skin_tool::Commands()) {
    // Synopsis and summary are printed by length, so neither needs a closing zero byte; the
    // precision of %.*s must be an int, hence the casts.
    std::printf("  %.*s\n      %.*s\n", static_cast<int>(command.synopsis.size()), command.synopsis.data(),
                static_cast<int>(command.summary.size()), command.summary.data());
  }
  std::printf("\n%s\n", skin_tool::SampleSetHelp().c_str());
  std::printf("\nExit status: 0 done, 1 the skin has errors, 2 wrong use.\n");
}

// Returns the exit status, so that main can report and leave in one statement.
int UsageFailure(const std::string& message) {
  std::fprintf(stderr, "miniview-skin: %s (see miniview-skin --help)\n", message.c_str());
  return skin_tool::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::Utf8Console console;
  const std::vector<std::string> words = platform::CommandLineArguments(argc, argv);
  // Must come before front(), which is undefined on an empty vector.
  if (words.empty()) return UsageFailure("no command given");
  const std::string& first = words.front();
  if (first == "--help" || first == "-h" || first == "help") {
    PrintHelp();
    return skin_tool::kExitOk;
  }
  if (first == "--version") {
    std::printf("miniview-skin %s\n", MINIVIEW_VERSION);
    return skin_tool::kExitOk;
  }
  for (const skin_tool::Command& command : skin_tool::Commands()) {
    // Names must match exactly, letter case included. Past this line every path returns, so the
    // loop ends at the first match.
    if (command.name != first) continue;
    // "miniview-skin render --help" asks for the help, as most commands take it.
    if (words.size() > 1 && (words[1] == "--help" || words[1] == "-h")) {
      PrintHelp();
      return skin_tool::kExitOk;
    }
    // Wrong words and failed work part here: a UsageError gets the pointer to --help and
    // kExitUsage, another std::exception its bare message and kExitFailed.
    try {
      // The command's own name is dropped: for "new DIR" the command sees DIR as its first
      // argument. The span only views words, which lives until main returns.
      return command.run(std::span<const std::string>(words).subspan(1));
    } catch (const skin_tool::UsageError& error) {
      return UsageFailure(error.what());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "miniview-skin: %s\n", error.what());
      return skin_tool::kExitFailed;
    }
  }
  // The leading dash changes only the wording; both ways end in kExitUsage.
  if (first.starts_with("-")) return UsageFailure("unknown option '" + first + "'");
  return UsageFailure("unknown command '" + first + "'");
}
