#pragma once
// Making a file that nobody else can redirect. The name must be free: a file,
// a folder or a symbolic link already there (even one that points nowhere)
// makes the call fail instead of being opened, truncated or followed, so a
// link planted under the name in a shared folder leads nowhere. What was made
// is checked to be a regular file, and stays readable by its owner only until
// it is finished.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

struct NewFile {
  std::FILE* file = nullptr;  // for writing ("wb"); give it to FinishNewFile
  bool nameTaken = false;     // something already has this name: try another
  std::error_code error;      // why it could not be made
};

NewFile CreateNewFile(const std::filesystem::path& path);

// Flushes what was written to the disk, gives the file the permissions a new
// file normally gets, and closes it; the file is closed whatever happens. Any
// failure (a short write earlier, a full disk, a failed close) is returned.
std::error_code FinishNewFile(std::FILE* file);

// Writes size bytes to a new file; a short write is returned with its reason:
// errno (EIO when it says nothing), or on Windows what the disk said.
std::error_code WriteToNewFile(std::FILE* file, const void* data, std::size_t size);

}  // namespace platform
