/*
 * Sorts a command's words into positional words and options in one pass of the constructor, so a
 * constructed CommandLine has already passed the checks on option names, repeats, missing values
 * and word count. The accessors only read what that pass stored, and IntValue adds the number and
 * range check when asked. RequireFolder stands apart, for a positional word that must name a
 * folder. Wrong use ends in a thrown UsageError.
 */
#include "command_line.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/utf8_path.h"
#include "command.h"

namespace skin_tool {

namespace {

const KnownOption* FindOption(std::span<const KnownOption> options, const std::string& name) {
  for (const KnownOption& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

CommandLine::CommandLine(std::string_view command, std::span<const std::string> args,
                         std::span<const KnownOption> options, std::size_t positionalCount)
    : command_(command) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" is shorter than two characters and so counts as positional, as does every word
    // after "--".
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      positional_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> inlineValue;
    // Split at the first "=" only: "--from=a=b" gives the value "a=b". A single-dash word is not
    // split, so "-o=x" is looked up whole.
    if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != std::string::npos) {
      name = word.substr(0, eq);
      inlineValue = word.substr(eq + 1);
    }
    const KnownOption* option = FindOption(options, name);
    if (option == nullptr) throw UsageError(command_ + ": unknown option '" + name + "'");
    // Which of two would count is a guess: neither is taken.
    if (values_.count(name) != 0) throw UsageError(command_ + ": option '" + name + "' is given twice; give it once");
    if (!option->takesValue) {
      if (inlineValue) throw UsageError(command_ + ": option '" + name + "' takes no value");
      values_[name] = "";
    } else if (inlineValue) {
      values_[name] = *inlineValue;
    } else {
      if (i + 1 >= args.size()) throw UsageError(command_ + ": option '" + name + "' needs a value");
      // Taken whatever it looks like, so a value may begin with a dash; ++i keeps the loop from
      // reading it again as a word of its own.
      values_[name] = args[++i];
    }
  }
  if (positional_.size() < positionalCount) {
    throw UsageError(command_ + ": missing folder");
  }
  if (positional_.size() > positionalCount) {
    throw UsageError(command_ + ": unexpected argument '" + positional_[positionalCount] + "'");
  }
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
  const auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int CommandLine::IntValue(const std::string& option, int fallback, int min, int max) const {
  const std::optional<std::string> text = Value(option);
  if (!text) return fallback;
  int value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  // from_chars reports overflow in error and stops at the first character that is no digit: "12x"
  // gives 12 with end short of last.
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || text->empty() || value < min || value > max) {
    throw UsageError(command_ + ": " + option + " wants a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + *text + "'");
  }
  return value;
}

void RequireFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::file_status status;
  try {
    // A throw here leaves status at its default, neither a directory nor existing, so the last
    // message is chosen.
    status = std::filesystem::status(base::PathFromUtf8(path), error);
  } catch (const std::exception&) {
    // Not UTF-8: no name of a folder.
  }
  if (std::filesystem::is_directory(status)) return;
  if (std::filesystem::exists(status)) throw UsageError(path + ": not a folder");
  throw UsageError("no such folder: " + path);
}

}  // namespace skin_tool
