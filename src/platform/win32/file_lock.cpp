// The lock with LockFileEx. The locked byte lies far past the holder's name,
// so that another process can still read who holds it.
#include <windows.h>

#include <string>

#include "platform/file_lock.h"

namespace platform {
namespace {

constexpr DWORD kLockedOffsetHigh = 1;  // the byte at 4 GiB

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

HANDLE OpenLockFile(const std::filesystem::path& path, DWORD access, DWORD disposition, std::error_code& error) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return handle;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    error = std::make_error_code(std::errc::invalid_argument);
    ::CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

bool LockByte(HANDLE handle, DWORD flags) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockedOffsetHigh;
  return ::LockFileEx(handle, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

void UnlockByte(HANDLE handle) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockedOffsetHigh;
  ::UnlockFileEx(handle, 0, 1, 0, &at);
}

// Emptied while still held, then removed, so that the folder is left as it
// was. A file being removed cannot be opened: whoever tries meanwhile waits
// as for a holder; whoever opened it before and locks it holds a file that
// goes when it closes it.
class LockFileExLock final : public FileLock {
 public:
  LockFileExLock(HANDLE handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
  ~LockFileExLock() override {
    ::SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    ::SetEndOfFile(handle_);
    UnlockByte(handle_);
    ::CloseHandle(handle_);
    ::DeleteFileW(path_.c_str());
  }

 private:
  HANDLE handle_;
  std::filesystem::path path_;
};

}  // namespace

LockAttempt TryLockFile(const std::filesystem::path& path, const std::string& holder) {
  LockAttempt attempt;
  const HANDLE handle = OpenLockFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, attempt.error);
  if (handle == INVALID_HANDLE_VALUE) {
    // Being removed by the holder before.
    attempt.busy = attempt.error.value() == ERROR_ACCESS_DENIED;
    if (attempt.busy) attempt.error.clear();
    return attempt;
  }
  if (!LockByte(handle, LOCKFILE_EXCLUSIVE_LOCK)) {
    const DWORD code = ::GetLastError();
    attempt.busy = code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING;
    if (!attempt.busy) attempt.error = {static_cast<int>(code), std::system_category()};
    ::CloseHandle(handle);
    return attempt;
  }
  const std::string text = holder + " (process " + std::to_string(::GetCurrentProcessId()) + ")\r\n";
  ::SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
  ::SetEndOfFile(handle);
  DWORD written = 0;
  ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  attempt.lock = std::make_unique<LockFileExLock>(handle, path);
  return attempt;
}

bool FileLockHeld(const std::filesystem::path& path) {
  std::error_code error;
  const HANDLE handle = OpenLockFile(path, GENERIC_READ, OPEN_EXISTING, error);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool held = !LockByte(handle, 0);
  if (!held) UnlockByte(handle);
  ::CloseHandle(handle);
  return held;
}

std::string FileLockHolder(const std::filesystem::path& path) {
  std::error_code error;
  const HANDLE handle = OpenLockFile(path, GENERIC_READ, OPEN_EXISTING, error);
  if (handle == INVALID_HANDLE_VALUE) return "";
  char text[256];
  DWORD got = 0;
  if (!::ReadFile(handle, text, sizeof text, &got, nullptr)) got = 0;
  ::CloseHandle(handle);
  std::string holder(text, got);
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
  return holder;
}

}  // namespace platform
