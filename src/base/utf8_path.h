#pragma once
// Paths are UTF-8 text throughout the program, whatever the system. On
// Windows a std::string given to std::filesystem is read in the narrow code
// page, which garbles any name outside ASCII; these go through UTF-8 instead.
// Elsewhere a path is its bytes, UTF-8 or not, and they change nothing.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace base {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Throws std::system_error for text that is not UTF-8 (on Windows only).
std::filesystem::path PathFromUtf8(const std::string& utf8Path);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen by a UTF-8 name: mode is fopen's ("rb", "wb"). Null when the
// file cannot be opened (errno says why).
UniqueFile FopenUtf8(const std::string& utf8Path, const char* mode);

}  // namespace base
