#pragma once
// Which folder a path names now: a folder removed and made again under the
// same name is another folder, and a watch on the old one hears nothing more.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FolderIdentity&) const = default;
};

// Nothing when no folder is there.
std::optional<FolderIdentity> IdentifyFolder(const std::filesystem::path& path);

}  // namespace platform
