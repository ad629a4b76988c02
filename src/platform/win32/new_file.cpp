// Making a new file on Windows: CREATE_NEW by the wide name, so that neither
// an existing file nor a link under the name is ever opened. Nobody else may
// read or write it meanwhile; deleting is shared so that an interrupted
// command can remove it while it is still open.
#include <fcntl.h>

#include <cerrno>
#include <io.h>
#include <windows.h>

#include "platform/new_file.h"

namespace platform {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

}  // namespace

NewFile CreateNewFile(const std::filesystem::path& path) {
  NewFile made;
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    made.nameTaken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    made.error = {static_cast<int>(code), std::system_category()};
    return made;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    made.error = std::make_error_code(std::errc::invalid_argument);
    ::CloseHandle(handle);
    return made;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    made.error = LastError();
    ::CloseHandle(handle);
    ::DeleteFileW(path.c_str());
    return made;
  }
  made.file = _fdopen(descriptor, "wb");
  if (made.file == nullptr) {
    made.error = std::make_error_code(std::errc::not_enough_memory);
    _close(descriptor);
    ::DeleteFileW(path.c_str());
  }
  return made;
}

std::error_code FinishNewFile(std::FILE* file) {
  // A write that failed earlier marked the stream; its reason (a full disk)
  // is still in errno.
  const int earlier = errno;
  std::error_code error;
  if (std::ferror(file)) {
    error =
        earlier != 0 ? std::error_code(earlier, std::generic_category()) : std::make_error_code(std::errc::io_error);
  }
  if (!error && std::fflush(file) != 0) error = std::error_code(errno, std::generic_category());
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (!error && !::FlushFileBuffers(handle)) error = LastError();
  if (std::fclose(file) != 0 && !error) error = std::make_error_code(std::errc::io_error);
  return error;
}

std::error_code WriteToNewFile(std::FILE* file, const void* data, std::size_t size) {
  errno = 0;
  ::SetLastError(ERROR_SUCCESS);
  if (size == 0 || std::fwrite(data, 1, size, file) == size) return {};
  const int reported = errno;
  const DWORD code = ::GetLastError();
  // WriteFile on a full disk writes what fits and returns success, so a short
  // write with no error of the system's is a full disk (the C runtime says
  // ENOSPC; Wine's leaves EINVAL from an error code of 0).
  if (reported == ENOSPC || code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL ||
      (code == ERROR_SUCCESS && (reported == 0 || reported == EINVAL))) {
    return std::make_error_code(std::errc::no_space_on_device);
  }
  if (code != ERROR_SUCCESS) return {static_cast<int>(code), std::system_category()};
  return {reported, std::generic_category()};
}

}  // namespace platform
