#pragma once
// One writer of a set folder at a time: import and layout hold the folder's
// lock file for as long as they write, a second writer waits for the first
// (up to kLockWaitMs, then gives up naming it), and watch reloads only once
// no writer holds it, so nobody ever sees half of one writer's set mixed with
// another's. The lock file is removed afterwards; check takes no notice of it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_lock.h"

namespace skin_tool {

inline constexpr const char* kLockFileName = ".miniview-skin.lock";
inline constexpr std::chrono::milliseconds kLockWait{10000};

class SetWriteLock {
 public:
  // Throws std::runtime_error ("COMMAND: DIR is being written by HOLDER; ...")
  // when another still holds it after wait, or the lock file cannot be made.
  // waiting hears once that this writer waits.
  SetWriteLock(const std::string& dir, const std::string& command, std::chrono::milliseconds wait = kLockWait,
               const std::function<void(const std::string&)>& waiting = {});
  ~SetWriteLock();
  SetWriteLock(const SetWriteLock&) = delete;
  SetWriteLock& operator=(const SetWriteLock&) = delete;

 private:
  std::unique_ptr<platform::FileLock> lock_;
  int cleanupToken_ = 0;  // an interrupted writer lets go of it too
};

// Whether a writer holds the folder's lock now.
bool SetBeingWritten(const std::string& dir);

}  // namespace skin_tool
