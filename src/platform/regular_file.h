#pragma once
// Opening a file for reading only when it is a regular file. A FIFO, a socket,
// a device or a folder under a file's name holds no picture or layout to read,
// and a FIFO with no writer would wait for one for good; each is refused at
// once. The type is judged on what was opened, not on the name, which may name
// another file by then.
//
// posix/ and win32/ each have one; the portable reader over it is
// file_bytes.h.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace platform {

struct RegularFile {
  std::FILE* file = nullptr;  // the caller's to close (std::fclose)
  std::uint64_t size = 0;     // when it was opened; it may change while it is read
};

// Read-only; on Windows other programs may read the file meanwhile but not
// write it, so a reader never sees half of someone's write. Nothing when the
// file cannot be opened or is not a regular file.
std::optional<RegularFile> OpenRegularFile(const std::filesystem::path& path);

}  // namespace platform
