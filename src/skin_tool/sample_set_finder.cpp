/*
 * Finds the installed skin sets from the tool's own path. Candidate folders are tried in order,
 * and the first that holds a complete set supplies the whole result, so sets from two places are
 * not mixed. File system errors arrive as error codes and count as absence, so a missing folder is
 * passed over.
 */
#include "sample_set_finder.h"

#include <algorithm>
#include <system_error>

#include "app/set_files.h"
#include "base/utf8_path.h"

namespace skin_tool {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A set is a folder with all five files and a copy of the program.
bool ReadSet(const fs::path& folder, InstalledSet& set) {
  for (const char* file : app::kSetFileNames) {
    if (!IsFile(folder / file)) return false;
  }
  // Where both names exist, the one without .exe is taken.
  for (const char* program : {"miniview", "miniview.exe"}) {
    if (IsFile(folder / program)) {
      set.name = base::Utf8FromPath(folder.filename());
      set.folder = folder;
      set.program = folder / program;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<fs::path> SampleSetPlaces(const fs::path& toolPath) {
  const fs::path dir = toolPath.parent_path();
  // A tool at /usr/bin/t gives /usr/lib/miniview, /usr/bin and /samples.
  return {dir.parent_path() / "lib" / "miniview", dir, dir.parent_path().parent_path() / "samples"};
}

std::vector<InstalledSet> FindInstalledSets(const fs::path& toolPath) {
  for (const fs::path& place : SampleSetPlaces(toolPath)) {
    std::vector<InstalledSet> sets;
    std::error_code error;
    for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
      InstalledSet set;
      if (it->is_directory(error) && ReadSet(it->path(), set)) sets.push_back(std::move(set));
    }
    if (sets.empty()) continue;
    // Directory iteration has no set order, so sorting keeps the result stable.
    std::sort(sets.begin(), sets.end(), [](const InstalledSet& a, const InstalledSet& b) { return a.name < b.name; });
    return sets;
  }
  return {};
}

}  // namespace skin_tool
