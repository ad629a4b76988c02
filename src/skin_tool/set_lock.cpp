/*
 * Holds a folder's lock file for the lifetime of an object. The constructor polls until it gets
 * the lock or the deadline passes; meanwhile the caller hears once who is in the way. Once taken,
 * the file is also listed for cleanup, under a token that the destructor hands back.
 */
#include "set_lock.h"

#include <stdexcept>
#include <thread>

#include "base/utf8_path.h"
#include "platform/interrupt_cleanup.h"

namespace skin_tool {

namespace {

std::filesystem::path LockPath(const std::string& dir) { return base::PathFromUtf8(dir) / kLockFileName; }

}  // namespace

SetWriteLock::SetWriteLock(const std::string& dir, const std::string& command, std::chrono::milliseconds wait,
                           const std::function<void(const std::string&)>& waiting) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool told = false;
  for (;;) {
    platform::LockAttempt attempt = platform::TryLockFile(LockPath(dir), command);
    if (attempt.lock) {
      lock_ = std::move(attempt.lock);
      cleanupToken_ = platform::ListForCleanup(LockPath(dir), platform::CleanupKind::File);
      return;
    }
    // Only a busy lock is worth waiting for; another failure ends the wait at once.
    if (!attempt.busy) {
      throw std::runtime_error(command + ": cannot lock " + dir + " for writing (" + kLockFileName + ": " +
                               attempt.error.message() + ")");
    }
    const std::string holder = platform::FileLockHolder(LockPath(dir));
    const std::string other = holder.empty() ? "another command" : holder;
    // Tested after the attempt, so even a wait of zero tries once.
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error(command + ": " + dir + " is being written by " + other + "; waited " +
                               std::to_string(wait.count() / 1000) + " s, try again once it has finished");
    }
    if (!told && waiting) waiting(command + ": waiting for " + other + " to finish writing " + dir);
    told = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

SetWriteLock::~SetWriteLock() {
  // Released before it is unlisted: an interruption between the two still finds the file listed.
  lock_.reset();
  platform::UnlistForCleanup(cleanupToken_);
}

bool SetBeingWritten(const std::string& dir) { return platform::FileLockHeld(LockPath(dir)); }

}  // namespace skin_tool
