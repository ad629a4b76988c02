#pragma once
// The sample sets installed with miniview-skin: folders that each hold a copy
// of the program beside its five files, found from where the tool itself lies.
#include <filesystem>
#include <string>
#include <vector>

namespace skin_tool {

struct InstalledSet {
  std::string name;
  std::filesystem::path folder;
  std::filesystem::path program;  // miniview, or miniview.exe on Windows
};

// The folders that may hold the sets, for a tool at toolPath, in the order
// they are searched: the Debian package's (TOOL/../lib/miniview), the Windows
// zip's (beside the tool) and a build tree's (build/<preset>/samples).
std::vector<std::filesystem::path> SampleSetPlaces(const std::filesystem::path& toolPath);

// The complete sets in the first place that has any, by name.
std::vector<InstalledSet> FindInstalledSets(const std::filesystem::path& toolPath);

}  // namespace skin_tool
