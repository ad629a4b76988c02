#pragma once
// An advisory lock on a file, so that two writers of one folder take turns:
// flock on POSIX systems, LockFileEx on Windows. The lock goes with the
// process, so one that dies holds nothing. While held, the file says who
// holds it ("import (process 1234)") for another writer to name; it is
// removed when released. A link or anything but a regular file under the name
// is refused, never followed.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace platform {

class FileLock {
 public:
  virtual ~FileLock() = default;
};

struct LockAttempt {
  std::unique_ptr<FileLock> lock;  // held while it lives
  bool busy = false;               // another holds it
  std::error_code error;           // the file could not be opened or locked
};

// Makes the file when it is missing. holder is written into it with this
// process's number.
LockAttempt TryLockFile(const std::filesystem::path& path, const std::string& holder);

// Whether another holds the lock now (a missing file is not held).
bool FileLockHeld(const std::filesystem::path& path);

// What the holder wrote, "" when nothing.
std::string FileLockHolder(const std::filesystem::path& path);

}  // namespace platform
