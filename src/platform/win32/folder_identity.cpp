#include <windows.h>

#include "platform/folder_identity.h"

namespace platform {

std::optional<FolderIdentity> IdentifyFolder(const std::filesystem::path& path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0 &&
                     (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  // Not held: a folder held open would stay, pending deletion, after it was
  // removed, and none could be made under its name until it went. NTFS gives
  // a number again with a new sequence part, so a new folder is told apart.
  return FolderIdentity{information.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                        {}};
}

}  // namespace platform
