// miniview-skin new DIR [--from SET]: a new skin folder, made from one of the
// installed sample sets (or from a set folder of one's own, given by its
// path), with a copy of the program beside its five files, so that it can be
// edited and started at once.
#include <cstdio>
#include <optional>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/set_files.h"
#include "base/utf8_path.h"
#include "command.h"
#include "command_line.h"
#include "platform/running_program.h"
#include "sample_set_finder.h"

#ifndef MINIVIEW_DEFAULT_SET
#error "the build defines MINIVIEW_DEFAULT_SET"
#endif

namespace skin_tool {
namespace {

namespace fs = std::filesystem;

std::string SetNames(const std::vector<InstalledSet>& sets) {
  std::string names;
  for (const InstalledSet& set : sets) names += (names.empty() ? "" : ", ") + set.name;
  return names;
}

// A folder that does not exist yet, or an empty one: nothing of the user's is
// ever overwritten.
void RequireNewFolder(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) throw std::runtime_error(base::Utf8FromPath(folder) + " exists and is not a folder");
  if (!fs::is_empty(folder, error) || error)
    throw std::runtime_error(base::Utf8FromPath(folder) + " is not empty; new makes a folder of its own");
}

void CopyInto(const fs::path& from, const fs::path& folder) {
  std::error_code error;
  fs::copy_file(from, folder / from.filename(), fs::copy_options::none, error);
  if (error) {
    throw std::runtime_error("cannot copy " + base::Utf8FromPath(from) + " into " + base::Utf8FromPath(folder) + ": " +
                             error.message());
  }
}


bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A set folder of the user's: its five files, and the program beside them
// when it has one, else an installed set's.
InstalledSet OwnSet(const fs::path& folder, const std::vector<InstalledSet>& installed) {
  InstalledSet set;
  set.name = base::Utf8FromPath(folder);
  set.folder = folder;
  for (const char* file : app::kSetFileNames) {
    if (!IsFile(folder / file)) {
      throw std::runtime_error("new: " + base::Utf8FromPath(folder) + " is not a set: " + file + " is missing");
    }
  }
  for (const char* program : {"miniview", "miniview.exe"}) {
    if (IsFile(folder / program)) set.program = folder / program;
  }
  if (set.program.empty()) {
    if (installed.empty()) {
      throw std::runtime_error("new: no copy of the program in " + base::Utf8FromPath(folder) +
                               " nor beside miniview-skin");
    }
    set.program = installed.front().program;
  }
  return set;
}

}  // namespace

std::string SampleSetHelp() {
  const std::vector<InstalledSet> sets = FindInstalledSets(base::PathFromUtf8(platform::RunningProgramPath()));
  if (sets.empty()) return "No sample sets are installed beside miniview-skin.";
  std::string names;
  for (const InstalledSet& set : sets) {
    names += (names.empty() ? "" : ", ") + set.name;
    if (set.name == MINIVIEW_DEFAULT_SET) names += " (the default)";
  }
  return "Sample sets for new --from: " + names + "; or the path of a set folder of your own.";
}

int RunNew(std::span<const std::string> args) {
  const KnownOption options[] = {{"--from", true}};
  const CommandLine line("new", args, options, 1);
  const std::string wanted = line.Value("--from").value_or(MINIVIEW_DEFAULT_SET);
  const fs::path folder = base::PathFromUtf8(line.Positional(0));

  const std::vector<InstalledSet> sets = FindInstalledSets(base::PathFromUtf8(platform::RunningProgramPath()));
  std::optional<InstalledSet> from;
  for (const InstalledSet& set : sets) {
    if (set.name == wanted) from = set;
  }
  // Not a set's name: the path of a set folder.
  const bool installed = from.has_value();
  if (!from && IsFolder(base::PathFromUtf8(wanted))) from = OwnSet(base::PathFromUtf8(wanted), sets);
  if (!from && sets.empty()) throw std::runtime_error("new: no sample sets are installed beside miniview-skin");
  if (!from) {
    throw UsageError("new: there is no sample set '" + wanted + "' and no folder of that name; the sets are: " +
                     SetNames(sets));
  }

  RequireNewFolder(folder);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot make " + base::Utf8FromPath(folder) + ": " + error.message());
  for (const char* file : app::kSetFileNames)
    CopyInto(from->folder / file, folder);
  CopyInto(from->program, folder);
  // The copies are the user's to edit, whatever the installed files allow.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
  }

  const fs::path program = folder / from->program.filename();
  std::printf("Made %s from the %s '%s'. Edit its pictures and %s, then start %s\n",
              base::Utf8FromPath(folder).c_str(), installed ? "sample set" : "set", from->name.c_str(),
              app::AssetFileName(app::AssetFile::Layout).c_str(), base::Utf8FromPath(program).c_str());
  return kExitOk;
}

}  // namespace skin_tool
