// Opening a regular file with POSIX calls.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<RegularFile> OpenRegularFile(const std::filesystem::path& path) {
  // Opened without blocking, so that a FIFO with no writer answers at once.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return std::nullopt;
  }
  // Reads of a regular file wait for the disk as usual.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* const file = fdopen(descriptor, "rb");
  if (!file) {
    close(descriptor);
    return std::nullopt;
  }
  return RegularFile{file, static_cast<std::uint64_t>(status.st_size)};
}

}  // namespace platform
