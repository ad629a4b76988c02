/*
 * Records the outside state of a set's files in AssetFile order, so that two stamps of one folder
 * can be compared entry by entry.
 */
#include "set_stamp.h"

#include <system_error>

#include "app/startup_files.h"
#include "base/utf8_path.h"

namespace skin_tool {

SetStamp StampSet(const std::string& skinDir) {
  namespace fs = std::filesystem;
  SetStamp stamp;
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    const fs::path path = base::PathFromUtf8(skinDir) / app::AssetFileName(static_cast<app::AssetFile>(i));
    std::error_code error;
    FileStamp file;
    const fs::file_status status = fs::status(path, error);
    file.exists = fs::is_regular_file(status);
    // A missing name leaves both flags false; links are followed to their target.
    file.special = fs::exists(status) && !file.exists;
    if (file.exists) {
      // A file that vanishes after the status call gives the library's error values here, not an
      // exception.
      file.size = fs::file_size(path, error);
      file.written = fs::last_write_time(path, error);
    }
    stamp.push_back(file);
  }
  return stamp;
}

bool HoldsSpecialFile(const SetStamp& stamp) {
  for (const FileStamp& file : stamp) {
    if (file.special) return true;
  }
  return false;
}

}  // namespace skin_tool
