#pragma once
// The small argument parser every command uses: positional words and named
// options, each option either a flag or followed by one value
// ("-o OUT", "--frames=90" and "--frames 90" alike).
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skin_tool {

struct KnownOption {
  std::string name;  // "--frames" or "-o"
  bool takesValue = true;
};

class CommandLine {
 public:
  // Throws UsageError for an option not in options, an option given twice,
  // an option without its value, or a positional count other than
  // positionalCount.
  CommandLine(std::string_view command, std::span<const std::string> args, std::span<const KnownOption> options,
              std::size_t positionalCount);

  const std::string& Positional(std::size_t index) const { return positional_.at(index); }
  bool Has(const std::string& option) const { return values_.count(option) != 0; }
  std::optional<std::string> Value(const std::string& option) const;
  // The option's value as a whole number in [min, max], or fallback when absent.
  int IntValue(const std::string& option, int fallback, int min, int max) const;

 private:
  std::string command_;
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
};

// Throws UsageError unless path is an existing folder ("not a folder" for a
// file, "no such folder" for nothing there).
void RequireFolder(const std::string& path);

}  // namespace skin_tool
