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
#include <vector>

#include "app/set_files.h"
#include "platform/file_bytes.h"
#include "base/utf8_path.h"
#include "command.h"
#include "command_line.h"
#include "platform/interrupt_cleanup.h"
#include "platform/running_program.h"
#include "made_folders.h"
#include "output_file.h"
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

// One file copied into the folder being built, through the one writer, and
// its size compared with the original's once it is in place.
void CopyInto(const fs::path& from, const fs::path& into) {
  const std::string source = base::Utf8FromPath(from);
  const base::UniqueFile in = platform::OpenFileForReading(source);
  if (!in) throw std::runtime_error("cannot read " + source);
  const fs::path to = into / from.filename();
  std::uint64_t copied = 0;
  try {
    OutputFile out(base::Utf8FromPath(to));
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
      if (std::ferror(in.get())) throw std::runtime_error("cannot read " + source);
      out.Write(buffer.data(), got);
      copied += got;
      if (got < buffer.size()) break;
    }
    out.Commit();
  } catch (const WriteFailure& failure) {
    throw std::runtime_error("cannot copy " + source + ": " + failure.Reason());
  }
  std::error_code error;
  const std::uintmax_t size = fs::file_size(to, error);
  if (error || size != copied) throw std::runtime_error("the copy of " + source + " is not whole");
  // The copies are the user's to edit, whatever the installed files allow; the
  // program stays as runnable as it was.
  const fs::perms perms = fs::status(from, error).permissions();
  if (!error) fs::permissions(to, perms | fs::perms::owner_read | fs::perms::owner_write, error);
}

// The set is built in a folder of its own beside DIR, under a name nobody else
// can have made, and renamed into place only once every file is whole: a full
// disk or a refused write leaves no half-made DIR. Removed again on failure.
class BuildingFolder {
 public:
  explicit BuildingFolder(const fs::path& folder) {
    const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
    std::error_code error;
    for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
      // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+
      // as overlapping copies (-Wrestrict).
      std::string name(1, '.');
      name.append(base::Utf8FromPath(folder.filename())).append(".").append(RandomNamePart()).append(".new");
      const fs::path candidate = parent / base::PathFromUtf8(name);
      bool made = false;
      const int token = platform::MakeListedForCleanup(candidate, platform::CleanupKind::Folder, [&] {
        made = fs::create_directory(candidate, error);
        return made;
      });
      if (made) {
        path_ = candidate;
        cleanupTokens_.push_back(token);
      } else if (error) {
        break;
      }
    }
    if (path_.empty()) {
      throw std::runtime_error("cannot make a folder in " + base::Utf8FromPath(parent) + ": " +
                               (error ? error.message() : std::string("every name tried was taken")));
    }
  }
  ~BuildingFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
    for (const int token : cleanupTokens_) platform::UnlistForCleanup(token);
  }
  BuildingFolder(const BuildingFolder&) = delete;
  BuildingFolder& operator=(const BuildingFolder&) = delete;

  const fs::path& Path() const { return path_; }
  // A file copied in, removed with the folder if the command is interrupted.
  void Holds(const fs::path& file) {
    cleanupTokens_.push_back(platform::ListForCleanup(file, platform::CleanupKind::File));
  }
  // An empty DIR the user made is replaced.
  void MoveTo(const fs::path& folder) {
    std::error_code error;
    fs::rename(path_, folder, error);
    if (error && fs::is_directory(folder) && fs::is_empty(folder)) {
      // Windows renames no folder over another.
      std::error_code removed;
      if (fs::remove(folder, removed)) fs::rename(path_, folder, error);
    }
    if (error)
      throw std::runtime_error("cannot rename " + base::Utf8FromPath(path_) + " to " + base::Utf8FromPath(folder) +
                               ": " + error.message());
    path_.clear();
  }

 private:
  fs::path path_;
  std::vector<int> cleanupTokens_;
};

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
    throw UsageError("new: there is no sample set '" + wanted +
                     "' and no folder of that name; the sets are: " + SetNames(sets));
  }

  RequireNewFolder(folder);
  MadeFolders parents;
  try {
    if (!folder.parent_path().empty()) parents.Make(folder.parent_path());
    BuildingFolder building(folder);
    for (const char* file : app::kSetFileNames) {
      building.Holds(building.Path() / file);
      CopyInto(from->folder / file, building.Path());
    }
    building.Holds(building.Path() / from->program.filename());
    CopyInto(from->program, building.Path());
    building.MoveTo(folder);
  } catch (const std::exception& failure) {
    parents.RemoveAll();
    throw std::runtime_error("new: " + std::string(failure.what()) + "; " + base::Utf8FromPath(folder) +
                             " was not made");
  }

  const fs::path program = folder / from->program.filename();
  std::printf("Made %s from the %s '%s'. Edit its pictures and %s, then start %s\n", base::Utf8FromPath(folder).c_str(),
              installed ? "sample set" : "set", from->name.c_str(), app::AssetFileName(app::AssetFile::Layout).c_str(),
              base::Utf8FromPath(program).c_str());
  return kExitOk;
}

}  // namespace skin_tool
