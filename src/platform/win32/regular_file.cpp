// Opening a regular file on Windows. A device name (CON, NUL, COM1) or a pipe
// opens as a character device or a pipe and is refused by its type.
#include "platform/regular_file.h"

#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

std::optional<RegularFile> OpenRegularFile(const std::filesystem::path& path) {
  std::FILE* const file = _wfsopen(path.c_str(), L"rb", _SH_DENYWR);
  if (!file) return std::nullopt;
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(file);
    return std::nullopt;
  }
  return RegularFile{file, static_cast<std::uint64_t>(status.st_size)};
}

}  // namespace platform
