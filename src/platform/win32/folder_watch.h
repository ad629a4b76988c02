#pragma once
// A folder's files watched through a change notification handle, which the
// event loop waits on beside its messages.
#include <string>

namespace platform::win32 {

class FolderWatch {
 public:
  // Throws base::Failure when the folder cannot be watched.
  explicit FolderWatch(const std::string& utf8Path);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // The waitable handle (a HANDLE).
  void* Handle() const { return handle_; }
  // True, and armed again, when a change has been signalled; never blocks.
  bool TakeChange();

 private:
  void* handle_ = nullptr;
};

}  // namespace platform::win32
