/*
 * Turns a change notification into something to poll: the constructor arms the handle, and
 * TakeChange tests it and arms it again.
 */
#include "platform/win32/folder_watch.h"

#include "base/failure.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_api.h"

namespace platform::win32 {

FolderWatch::FolderWatch(const std::string& utf8Path) {
  // Names (a save through a temporary file renames), sizes and write times.
  const HANDLE handle = ::FindFirstChangeNotificationW(
      Utf8ToWide(utf8Path).c_str(), FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
  if (handle == INVALID_HANDLE_VALUE) throw base::Failure("Cannot watch folder " + utf8Path);
  handle_ = handle;
}

FolderWatch::~FolderWatch() {
  if (handle_ != nullptr) ::FindCloseChangeNotification(handle_);
}

bool FolderWatch::TakeChange() {
  // The zero timeout only tests the handle, which stays signalled until FindNextChangeNotification
  // below, so without that call every later poll would return true.
  if (::WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0) return false;
  ::FindNextChangeNotification(handle_);
  return true;
}

}  // namespace platform::win32
