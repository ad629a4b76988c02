#pragma once
// A command of miniview-skin: its name, one line of help, and the function that
// runs it. Each command lives in a file of its own and has one entry in the
// table of command_table.cpp.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skin_tool {

// What the user typed wrongly (an unknown option, a folder that does not
// exist): one line on stderr and exit status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  std::string_view name;
  std::string_view synopsis;  // "check DIR"
  std::string_view summary;   // one line for --help
  // Gets the words after the command's name; throws UsageError for wrong use.
  int (*run)(std::span<const std::string> args);
};

std::span<const Command> Commands();

// One line for --help: the installed sample sets new --from copies, and
// which one it copies when none is named.
std::string SampleSetHelp();

}  // namespace skin_tool
