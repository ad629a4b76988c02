#pragma once
// Which folder a path names now: a folder removed and made again under the
// same name is another folder, and a watch on the old one hears nothing more.
// On POSIX a folder identified is held while its identity is kept: the
// system would otherwise give its number to the next folder made (ext4 and
// tmpfs do so at once), and one removed and made again between two looks
// would pass for the old one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  // Keeps the folder open while any copy lives (POSIX); not compared.
  std::shared_ptr<const void> hold;
  bool operator==(const FolderIdentity& other) const { return device == other.device && file == other.file; }
};

// Nothing when no folder is there.
std::optional<FolderIdentity> IdentifyFolder(const std::filesystem::path& path);

}  // namespace platform
