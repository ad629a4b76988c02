// miniview-skin layout DIR [--skin-at X,Y] [--viewport X,Y] [--mode MODE]
//                          [--step N] [--arrows AXES]
// The layout file in words, and changed by what its lines set. With no option
// it says what the program will do with the set; with options it rewrites
// only the lines named (under a temporary name, renamed into place), then
// says it again. Check's findings follow, and the exit status is check's.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "app/set_files.h"
#include "app/startup_files.h"
#include "platform/file_bytes.h"
#include "base/utf8_path.h"
#include "command.h"
#include "command_line.h"
#include "finding.h"
#include "layout/layout_file.h"
#include "layout_options.h"
#include "layout_words.h"
#include "output_file.h"
#include "platform/headless/headless_platform.h"
#include "set_lock.h"
#include "skin_check.h"
#include "started_set.h"

namespace skin_tool {
namespace {

namespace fs = std::filesystem;
using app::LayoutLine;

std::string LayoutPath(const std::string& dir) {
  return app::SetFilePath(dir, app::AssetFileName(app::AssetFile::Layout));
}

// The value 64,40 gives {64, 40}; 64 alone or 64,4x throws, naming the option and the command so
// that the user sees which word was wrong.
std::array<int, 2> NumberPair(const std::string& option, const std::string& command, const std::string& value) {
  const std::optional<std::array<int, 2>> parsed = ParsePoint(value);
  if (!parsed) {
    throw UsageError(command + ": " + option + " wants X,Y, two whole numbers (as 64,40), not '" + value + "'");
  }
  return *parsed;
}

// The lines as the program reads them from the bytes check read.
std::optional<std::string> ServedLine(const CheckedSet& checked, const std::string& dir, LayoutLine which) {
  try {
    const layout::LineList lines = layout::LayoutLines(*app::ReadServedFile(checked.files.get(), LayoutPath(dir)));
    // A file too short to have this line gives nullopt, the same answer as one that could not be
    // read.
    if (app::IndexOf(which) < lines.Count()) return lines.At(app::IndexOf(which));
  } catch (const std::exception&) {
    // check reports it
  }
  return std::nullopt;
}

}  // namespace

// Without placeOptions the two options that take a point, --skin-at and --viewport, are left out.
// RunLayout takes all five.
std::vector<KnownOption> LayoutOptions(bool placeOptions) {
  std::vector<KnownOption> options = {{"--mode"}, {"--step"}, {"--arrows"}};
  if (placeOptions) {
    options.push_back({"--skin-at"});
    options.push_back({"--viewport"});
  }
  return options;
}

// Collects the wanted lines without touching a file, and throws UsageError at the first value it
// cannot take. Lines whose option was not given stay unset, which EditLayout reads as leave alone.
// Numbers are stored in plain form: --step +08 becomes 8.
LayoutChanges LayoutChangesOf(const CommandLine& line, const std::string& command) {
  LayoutChanges changes;
  if (const auto value = line.Value("--skin-at")) {
    const std::array<int, 2> point = NumberPair("--skin-at", command, *value);
    changes.Set(LayoutLine::SkinLeft, std::to_string(point[0]));
    changes.Set(LayoutLine::SkinTop, std::to_string(point[1]));
  }
  // The word keep asks for no change, so both viewport lines stay unset, as if the option were
  // missing.
  if (const auto value = line.Value("--viewport"); value && *value != "keep") {
    const std::array<int, 2> point = NumberPair("--viewport", command, *value);
    changes.Set(LayoutLine::ViewportLeft, std::to_string(point[0]));
    changes.Set(LayoutLine::ViewportTop, std::to_string(point[1]));
  }
  if (const auto value = line.Value("--step")) {
    const std::optional<int> step = ParseWholeNumber(*value);
    if (!step) throw UsageError(command + ": --step wants a whole number of pixels, not '" + *value + "'");
    changes.Set(LayoutLine::ScrollStep, std::to_string(*step));
  }
  if (const auto value = line.Value("--mode")) {
    const std::optional<std::string> mode = ParseModeWord(*value);
    if (!mode) {
      throw UsageError(command + ": --mode wants hloop, vloop, steer, pages, fixed or a number, not '" + *value + "'");
    }
    // What is stored is the text of the line, not the word: pages becomes 4.
    changes.Set(LayoutLine::ScrollMode, *mode);
  }
  if (const auto value = line.Value("--arrows")) {
    const std::optional<std::string> axes = ParseArrowsWord(*value);
    if (!axes) {
      throw UsageError(command + ": --arrows wants both, left-right, up-down or none, not '" + *value + "'");
    }
    changes.Set(LayoutLine::ArrowAxes, *axes);
  }
  return changes;
}

// Gives nullopt when there is no layout file, which EditLayout takes as a request for a new set's
// lines. The bytes come back as they are, line ends included, so that the edit can keep them.
std::optional<std::string> ReadLayoutForEdit(const std::string& dir) {
  const std::string path = LayoutPath(dir);
  std::error_code error;
  // Asks about the name itself and does not follow a link. A link to nowhere thus goes on to the
  // read below instead of passing for a missing file.
  const fs::file_status status = fs::symlink_status(base::PathFromUtf8(path), error);
  if (!fs::exists(status)) return std::nullopt;
  try {
    const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  } catch (const std::exception& failure) {
    // A file that is there but cannot be read has to stop the command. Returning nullopt would
    // have it replaced by a new set's lines.
    throw std::runtime_error(std::string(failure.what()) + ": the layout cannot be changed");
  }
}

// The order of the tests matters: EditLayout sets completed for a missing file as well, since that
// has too few lines, so existed is asked first. An ordinary edit gives no words here.
std::string LayoutChangeWords(const std::string& dir, const EditedLayout& edited, bool existed) {
  const std::string path = LayoutPath(dir);
  if (!existed) return path + ": note: there was no layout file: written with the lines of a new set and the changes\n";
  if (edited.completed) {
    return path + ": note: the layout file was short: completed with the lines of a new set\n";
  }
  return "";
}

// The options are parsed before the lock is taken, so a bad one ends the command with the layout
// untouched. The lock covers reading, editing and writing; the check comes after it and runs with
// or without options.
int RunLayout(std::span<const std::string> args) {
  const std::vector<KnownOption> options = LayoutOptions(true);
  const CommandLine line("layout", args, options, 1);
  const std::string& dir = line.Positional(0);
  RequireFolder(dir);
  const LayoutChanges changes = LayoutChangesOf(line, "layout");
  if (changes.Any()) {
    // Read and written under the folder's lock: no other writer's change is
    // lost between the two.
    const SetWriteLock lock(dir, "layout", kLockWait,
                            [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    const std::optional<std::string> file = ReadLayoutForEdit(dir);
    EditedLayout edited;
    try {
      // EditLayout knows only the text, so its error is thrown again with the path in front.
      edited = EditLayout(file, changes);
    } catch (const LayoutEditError& failure) {
      throw std::runtime_error("layout: " + LayoutPath(dir) + ": " + failure.what());
    }
    // False when the lines already hold what was asked; then nothing is written and no note is
    // printed.
    if (edited.changed) {
      // Under a temporary name, renamed into place: a failure leaves the file as it was.
      WriteWholeFile(LayoutPath(dir), edited.bytes);
      std::fputs(LayoutChangeWords(dir, edited, file.has_value()).c_str(), stdout);
    }
  }
  // Read from the folder after the write, so that the description and the findings are about the
  // set as it now stands.
  const CheckedSet checked = ReadAndCheck(dir, app::ShownFrames::NotKept);
  // The session is tested first because StartedSetOf needs one to describe.
  if (checked.session && checked.check.startsClean) {
    const StartedSet set = StartedSetOf(*checked.session);
    std::fputs(DescribeLayout(set, ServedLine(checked, dir, LayoutLine::ScrollMode),
                              ServedLine(checked, dir, LayoutLine::ArrowAxes))
                   .c_str(),
               stdout);
  } else {
    std::printf(
        "layout: the program would stop at start-up with a message box, so it shows no layout; "
        "mend the errors below first\n");
  }
  std::fputs(FormatCheck(dir, checked.check).c_str(), stdout);
  // Tells whether the set starts, not whether the edit worked: a layout written without trouble
  // still ends in kExitFailed when the set has an error elsewhere.
  return checked.check.startsClean ? kExitOk : kExitFailed;
}

}  // namespace skin_tool
