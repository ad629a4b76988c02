#pragma once
// A folder's files watched through inotify: a descriptor the event loop polls
// beside the X connection.
#include <string>

namespace platform::x11 {

class FolderWatch {
 public:
  // Throws base::Failure when the folder cannot be watched.
  explicit FolderWatch(const std::string& utf8Path);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  int Descriptor() const { return fd_; }
  // Reads every notification waiting, without blocking; true when there was any.
  bool Drain();

 private:
  int fd_ = -1;
};

}  // namespace platform::x11
