/*
 * Converts between UTF-8 strings and filesystem paths and opens C files by UTF-8 name, through
 * wide characters on Windows and with the bytes unchanged elsewhere.
 */
#include "base/utf8_path.h"

#include <cerrno>
#include <cstring>
#include <exception>

namespace base {

std::filesystem::path PathFromUtf8(const std::string& utf8Path) {
#ifdef _WIN32
  // The char8_t string makes the path decode UTF-8; plain chars would be taken in the system's
  // code page.
  return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
#else
  return std::filesystem::path(utf8Path);
#endif
}

std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

UniqueFile FopenUtf8(const std::string& utf8Path, const char* mode) {
#ifdef _WIN32
  std::filesystem::path path;
  try {
    path = PathFromUtf8(utf8Path);
  } catch (const std::exception&) {
    // A failed conversion is reported as fopen reports failure, by null and errno, not by an
    // exception.
    errno = EINVAL;
    return nullptr;
  }
  // Each byte is widened by itself, which suits ASCII modes such as "rb".
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return UniqueFile(_wfopen(path.c_str(), wideMode.c_str()));
#else
  return UniqueFile(std::fopen(utf8Path.c_str(), mode));
#endif
}

}  // namespace base
