#include "base/file_bytes.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#ifdef _WIN32
#include <share.h>  // the C runtime's sharing flags, not a system header
#endif

#include "base/failure.h"

namespace base {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Built from char8_t so that a UTF-8 name reaches the system as UTF-8 text (on
// Windows it becomes the wide name; the narrow code page would garble it).
std::filesystem::path PathFromUtf8(const std::string& utf8Path) {
  const std::u8string u8(utf8Path.begin(), utf8Path.end());
  return std::filesystem::path(u8);
}

// Read-only; on Windows other programs may read the file meanwhile but not
// write it, so we never see half of someone's write.
File OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return File(_wfsopen(path.c_str(), L"rb", _SH_DENYWR));
#else
  return File(std::fopen(path.c_str(), "rb"));
#endif
}

[[noreturn]] void CannotOpen(const std::string& utf8Path) {
  throw Failure("Cannot open file " + utf8Path);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& utf8Path) {
  // A zero byte would cut the name short and open some other file.
  if (utf8Path.empty() || utf8Path.find('\0') != std::string::npos) CannotOpen(utf8Path);
  std::filesystem::path path;
  try {
    path = PathFromUtf8(utf8Path);
  } catch (const std::exception&) {
    // A name that is not valid UTF-8 names no file we could open.
    CannotOpen(utf8Path);
  }

  std::error_code ec;
  // A folder opens as a stream on some systems but holds no bytes to read.
  if (std::filesystem::is_directory(path, ec)) CannotOpen(utf8Path);

  const File file = OpenForReading(path);
  if (!file) CannotOpen(utf8Path);

  std::vector<std::uint8_t> bytes;
  try {
    constexpr std::size_t kChunk = 64 * 1024;
    // The size is only a hint (a pipe or a growing file has none we can trust);
    // the loop below keeps the limit either way.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) {
      if (size > kMaxFileBytes) throw Failure(kOutOfMemory);
      // One chunk of headroom so that the read that finds the end does not
      // make the vector grow.
      bytes.reserve(static_cast<std::size_t>(size) + kChunk);
    }

    for (;;) {
      const std::size_t old = bytes.size();
      bytes.resize(old + kChunk);
      const std::size_t got = std::fread(bytes.data() + old, 1, kChunk, file.get());
      bytes.resize(old + got);
      if (bytes.size() > kMaxFileBytes) throw Failure(kOutOfMemory);
      if (std::ferror(file.get())) throw Failure(kStreamReadError);
      if (got < kChunk) break;
    }
  } catch (const std::bad_alloc&) {
    throw Failure(kOutOfMemory);
  } catch (const std::length_error&) {
    throw Failure(kOutOfMemory);
  }
  return bytes;
}

}  // namespace base
