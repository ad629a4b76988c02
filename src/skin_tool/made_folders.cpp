#include "made_folders.h"

#include <stdexcept>
#include <system_error>

#include "base/utf8_path.h"

namespace skin_tool {

namespace fs = std::filesystem;

void MadeFolders::Make(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, error)); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    if (!fs::create_directory(*at, error) && error) {
      RemoveAll();
      throw std::runtime_error("cannot make the folder " + base::Utf8FromPath(*at) + ": " + error.message());
    }
    made_.push_back(*at);
  }
}

void MadeFolders::RemoveAll() {
  std::error_code ignored;
  for (auto at = made_.rbegin(); at != made_.rend(); ++at) fs::remove(*at, ignored);
  made_.clear();
}

}  // namespace skin_tool
