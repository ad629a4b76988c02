/*
 * Records a file's bytes or read failure under its path and answers later reads from that record,
 * going to the disk for unrecorded paths.
 */
#include "app/served_files.h"

#include <utility>

#include "app/set_files.h"
#include "app/startup_files.h"
#include "platform/file_bytes.h"

namespace app {

platform::SharedBytes ReadServedFile(const ServedFiles* files, const std::string& utf8Path) {
  const auto served = files ? files->find(utf8Path) : ServedFiles::const_iterator{};
  // The null test comes first: without a map, served is a singular iterator that must not be
  // compared.
  if (!files || served == files->end()) return platform::ShareBytes(platform::ReadFileBytes(utf8Path));
  if (served->second.failure) std::rethrow_exception(served->second.failure);
  return served->second.bytes;
}

std::shared_ptr<const ServedFiles> ReadSetFiles(const std::string& assetDir, ServedFiles known) {
  auto files = std::make_shared<ServedFiles>(std::move(known));
  for (int i = 0; i < kAssetFileCount; ++i) {
    const std::string path = SetFilePath(assetDir, AssetFileName(static_cast<AssetFile>(i)));
    if (files->contains(path)) continue;
    ServedFile& file = (*files)[path];
    try {
      file.bytes = platform::ShareBytes(platform::ReadFileBytes(path));
    } catch (...) {
      // Kept rather than thrown, so one unreadable file does not stop the rest from being read.
      file.failure = std::current_exception();
    }
  }
  return files;
}

}  // namespace app
