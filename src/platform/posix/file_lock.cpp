// The lock with flock: whole-file, advisory, released with the descriptor.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

int OpenLockFile(const std::filesystem::path& path, int flags, std::error_code& error) {
  const int descriptor = open(path.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    error = LastError();
    return -1;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Removed while still held, so that the folder is left as it was; whoever
// opened it meanwhile finds, once it has the lock, that the name no longer
// leads to its file and tries again.
class FlockLock final : public FileLock {
 public:
  FlockLock(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}
  ~FlockLock() override {
    unlink(path_.c_str());
    close(descriptor_);
  }

 private:
  int descriptor_;
  std::filesystem::path path_;
};

bool StillNamed(int descriptor, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

LockAttempt TryLockFile(const std::filesystem::path& path, const std::string& holder) {
  LockAttempt attempt;
  int descriptor = -1;
  for (int tries = 0; tries < 100 && descriptor < 0; ++tries) {
    descriptor = OpenLockFile(path, O_RDWR | O_CREAT, attempt.error);
    if (descriptor < 0) return attempt;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      attempt.busy = errno == EWOULDBLOCK;
      if (!attempt.busy) attempt.error = LastError();
      close(descriptor);
      return attempt;
    }
    // The holder before removed it as it let go: the lock is on a file
    // nobody else can find.
    if (!StillNamed(descriptor, path)) {
      close(descriptor);
      descriptor = -1;
    }
  }
  if (descriptor < 0) {
    attempt.busy = true;
    return attempt;
  }
  const std::string text = holder + " (process " + std::to_string(getpid()) + ")\n";
  if (ftruncate(descriptor, 0) != 0 || pwrite(descriptor, text.data(), text.size(), 0) < 0) {
    // Only the holder's name is lost; the lock is held all the same.
  }
  attempt.lock = std::make_unique<FlockLock>(descriptor, path);
  return attempt;
}

bool FileLockHeld(const std::filesystem::path& path) {
  std::error_code error;
  const int descriptor = OpenLockFile(path, O_RDONLY, error);
  if (descriptor < 0) return false;
  const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descriptor);
  return held;
}

std::string FileLockHolder(const std::filesystem::path& path) {
  std::error_code error;
  const int descriptor = OpenLockFile(path, O_RDONLY, error);
  if (descriptor < 0) return "";
  char text[256];
  const ssize_t got = read(descriptor, text, sizeof text);
  close(descriptor);
  std::string holder(text, got > 0 ? static_cast<std::size_t>(got) : 0);
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
  return holder;
}

}  // namespace platform
