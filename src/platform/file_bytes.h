#pragma once
// Reading a whole file into memory, for the pictures and the layout file: the
// portable part of it, over the system's way of opening only regular files
// (regular_file.h).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8_path.h"  // UniqueFile

namespace platform {

// Files larger than this are refused with "Out of memory" before anything is read.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The bytes of the file at utf8Path, opened for reading only. Throws
// base::Failure("Cannot open file " + utf8Path) when it cannot be opened,
// base::Failure(kOutOfMemory) when it is too large to hold, and
// base::Failure(kStreamReadError) when reading breaks off.
std::vector<std::uint8_t> ReadFileBytes(const std::string& utf8Path);

// A file's bytes as read, shared by all who look at them: a set read once is
// handed to each reader without a copy. Never null.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
inline SharedBytes ShareBytes(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// The file at utf8Path opened for reading, the same way: only a regular file,
// opened without waiting (a FIFO with no writer, a socket, a device or a folder
// gives none at once); null when it cannot be opened.
base::UniqueFile OpenFileForReading(const std::string& utf8Path);

}  // namespace platform
