#pragma once
// Reading a whole file into memory, for the pictures and the layout file.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace base {

// Files larger than this are refused with "Out of memory" before anything is read.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The bytes of the file at utf8Path, opened for reading only. Throws
// base::Failure("Cannot open file " + utf8Path) when it cannot be opened,
// base::Failure(kOutOfMemory) when it is too large to hold, and
// base::Failure(kStreamReadError) when reading breaks off.
std::vector<std::uint8_t> ReadFileBytes(const std::string& utf8Path);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The file at utf8Path opened for reading, the same way: only a regular file,
// opened without waiting (a FIFO with no writer, a socket, a device or a folder
// gives none at once); null when it cannot be opened.
UniqueFile OpenFileForReading(const std::string& utf8Path);

}  // namespace base
