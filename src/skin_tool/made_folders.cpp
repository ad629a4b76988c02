/*
 * Makes a folder path step by step from the outermost missing folder inwards, noting each folder
 * it made itself with its cleanup token, so that RemoveAll can undo them, while the destructor
 * only drops the tokens from the cleanup list.
 */
#include "made_folders.h"

#include <stdexcept>
#include <system_error>

#include "base/utf8_path.h"
#include "platform/interrupt_cleanup.h"

namespace skin_tool {

namespace fs = std::filesystem;

void MadeFolders::Make(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, error)); at = at.parent_path()) {
    missing.push_back(at);
    // The parent of a root is the root itself, so without this the climb would not end.
    if (at == at.parent_path()) break;
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    bool made = false;
    const int token = platform::MakeListedForCleanup(*at, platform::CleanupKind::Folder, [&] {
      made = fs::create_directory(*at, error);
      return made;
    });
    if (error) {
      RemoveAll();
      throw std::runtime_error("cannot make the folder " + base::Utf8FromPath(*at) + ": " + error.message());
    }
    // Made meanwhile by someone else: not ours to remove.
    if (!made) continue;
    made_.push_back(*at);
    cleanupTokens_.push_back(token);
  }
}

void MadeFolders::RemoveAll() {
  std::error_code ignored;
  // Removal comes before unlisting, so an interruption in between still finds the folders listed.
  for (auto at = made_.rbegin(); at != made_.rend(); ++at) fs::remove(*at, ignored);
  made_.clear();
  for (const int token : cleanupTokens_) platform::UnlistForCleanup(token);
  cleanupTokens_.clear();
}

MadeFolders::~MadeFolders() {
  for (const int token : cleanupTokens_) platform::UnlistForCleanup(token);
}

}  // namespace skin_tool
