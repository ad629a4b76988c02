/*
 * Turns a failed read into words by asking in turn whether the name converts, what kind of file it
 * names and whether it opens now; the first answer found is returned.
 */
#include "base/file_reason.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/utf8_path.h"

namespace base {

namespace fs = std::filesystem;

std::string SystemReason(int error) {
  if (error == 0) return "";
  return std::generic_category().message(error);
}

std::string WhyNotReadable(const std::string& utf8Path) {
  fs::path path;
  try {
    path = PathFromUtf8(utf8Path);
  } catch (const std::exception&) {
    return "the name is not valid UTF-8";
  }
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return error.message();
  switch (status.type()) {
    case fs::file_type::not_found: return SystemReason(ENOENT);
    case fs::file_type::directory: return "is a folder";
    case fs::file_type::fifo: return "is a FIFO";
    case fs::file_type::socket: return "is a socket";
    case fs::file_type::character:
    case fs::file_type::block: return "is a device";
    case fs::file_type::regular: break;
    default: return "is not a regular file";
  }
  // A regular file after all: the system's own reason for refusing it.
  errno = 0;
  // errno is zeroed just before, so an older error is not reported; if it is still 0 after a
  // failed open, the fixed words are returned.
  const UniqueFile file = FopenUtf8(utf8Path, "rb");
  if (!file) return errno != 0 ? SystemReason(errno) : "cannot be opened";
  // The file opens now, so no error is left to name.
  return "it changed while it was read";
}

}  // namespace base
