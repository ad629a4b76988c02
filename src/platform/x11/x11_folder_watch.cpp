/*
 * Reduces the changes in one folder to a yes or no: the constructor opens a non-blocking inotify
 * descriptor and Drain empties it, discarding what the events say.
 */
#include "platform/x11/x11_folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"

namespace platform::x11 {

FolderWatch::FolderWatch(const std::string& utf8Path) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) throw base::Failure(std::string("Cannot watch folder: ") + std::strerror(errno));
  // Writes, and the creations, renames and removals of a save through a
  // temporary file.
  constexpr std::uint32_t kChanges =
      IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
  if (inotify_add_watch(fd_, utf8Path.c_str(), kChanges) < 0) {
    // The close below may overwrite errno, so the cause is saved first. No destructor runs after a
    // throwing constructor, so the descriptor is closed here.
    const int error = errno;
    close(fd_);
    throw base::Failure("Cannot watch folder " + utf8Path + ": " + std::strerror(error));
  }
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FolderWatch::Drain() {
  bool any = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      any = true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // An empty queue makes read fail with EAGAIN, which ends the loop here.
    return any;
  }
}

}  // namespace platform::x11
