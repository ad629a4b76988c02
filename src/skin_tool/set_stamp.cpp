#include "set_stamp.h"

#include <system_error>

#include "app/startup_files.h"

namespace skin_tool {

SetStamp StampSet(const std::string& skinDir) {
  namespace fs = std::filesystem;
  SetStamp stamp;
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    const fs::path path = fs::path(skinDir) / app::AssetFileName(static_cast<app::AssetFile>(i));
    std::error_code error;
    FileStamp file;
    file.exists = fs::is_regular_file(path, error);
    if (file.exists) {
      file.size = fs::file_size(path, error);
      file.written = fs::last_write_time(path, error);
    }
    stamp.push_back(file);
  }
  return stamp;
}

}  // namespace skin_tool
