#pragma once
// What a skin folder's five files look like from outside, without reading
// them: there or not, their sizes and last writes. Two equal stamps mean the
// files have not been touched in between.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace skin_tool {

struct FileStamp {
  bool exists = false;  // a regular file
  // Something else under the name: a FIFO, a socket, a device or a folder,
  // which the program cannot open.
  bool special = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written{};
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

using SetStamp = std::vector<FileStamp>;

SetStamp StampSet(const std::string& skinDir);

// True when one of the five names holds something other than a regular file.
bool HoldsSpecialFile(const SetStamp& stamp);

}  // namespace skin_tool
