// Making a new file on POSIX systems: O_EXCL with O_NOFOLLOW, so that neither
// an existing file nor a link under the name is ever opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/new_file.h"

namespace platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// What open(..., 0666) would have given: the umask is read by setting it, so
// it is read once, before anything else could be running.
mode_t DefaultMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(077);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

NewFile CreateNewFile(const std::filesystem::path& path) {
  DefaultMode();
  NewFile made;
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    made.nameTaken = errno == EEXIST || errno == ELOOP;
    made.error = LastError();
    return made;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    made.error = LastError();
  } else if (!S_ISREG(status.st_mode)) {
    made.error = std::make_error_code(std::errc::invalid_argument);
  } else {
    made.file = fdopen(descriptor, "wb");
    if (made.file == nullptr) made.error = LastError();
  }
  if (made.file == nullptr) {
    close(descriptor);
    unlink(path.c_str());
  }
  return made;
}

std::error_code FinishNewFile(std::FILE* file) {
  // A write that failed earlier marked the stream; its reason (a full disk)
  // is still in errno, since the writes after it failed the same way, and a
  // flush now would report nothing.
  const int earlier = errno;
  std::error_code error;
  if (std::ferror(file)) {
    error =
        earlier != 0 ? std::error_code(earlier, std::generic_category()) : std::make_error_code(std::errc::io_error);
  }
  if (!error && std::fflush(file) != 0) error = LastError();
  const int descriptor = fileno(file);
  if (!error && fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS) error = LastError();
  if (!error && fchmod(descriptor, DefaultMode()) != 0) error = LastError();
  if (std::fclose(file) != 0 && !error) error = LastError();
  return error;
}

std::error_code WriteToNewFile(std::FILE* file, const void* data, std::size_t size) {
  errno = 0;
  if (size == 0 || std::fwrite(data, 1, size, file) == size) return {};
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace platform
