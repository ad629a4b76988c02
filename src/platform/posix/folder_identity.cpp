#include "platform/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

#ifdef O_PATH
constexpr int kHoldOnly = O_PATH;  // no right to read the folder is needed
#else
constexpr int kHoldOnly = O_RDONLY;
#endif

}  // namespace

std::optional<FolderIdentity> IdentifyFolder(const std::filesystem::path& path) {
  struct stat status {};
  const int folder = open(path.c_str(), kHoldOnly | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    // Not to be held (not even that is allowed): told by its number alone.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), {}};
  }
  if (fstat(folder, &status) != 0 || !S_ISDIR(status.st_mode)) {
    close(folder);
    return std::nullopt;
  }
  return FolderIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        std::shared_ptr<const void>(nullptr, [folder](const void*) { close(folder); })};
}

}  // namespace platform
