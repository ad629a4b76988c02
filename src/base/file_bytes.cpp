#include "base/file_bytes.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <share.h>  // the C runtime's sharing flags, not a system header
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "base/failure.h"
#include "base/utf8_path.h"

namespace base {
namespace {

using File = UniqueFile;

// The size of the open file when it is a regular file. A FIFO, a socket, a
// device or a folder under the file's name holds no picture or layout to read
// (and a FIFO would wait for a writer for good), so it cannot be opened.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
#ifdef _WIN32
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
#else
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
#endif
  return static_cast<std::uint64_t>(status.st_size);
}

struct OpenFile {
  File file;
  std::uint64_t size = 0;  // when it was opened; it may change while it is read
};

// Read-only, and only a regular file; on Windows other programs may read the
// file meanwhile but not write it, so we never see half of someone's write.
std::optional<OpenFile> OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  File file(_wfsopen(path.c_str(), L"rb", _SH_DENYWR));
#else
  // Opened without blocking, so that a FIFO with no writer answers at once;
  // the type is then judged on what was opened, not on the name, which may
  // name another file by then.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  File file(fdopen(descriptor, "rb"));
  if (!file) {
    close(descriptor);
    return std::nullopt;
  }
#endif
  if (!file) return std::nullopt;
  const std::optional<std::uint64_t> size = RegularFileSize(file.get());
  if (!size) return std::nullopt;
#ifndef _WIN32
  // Reads of a regular file wait for the disk as usual.
  const int flags = fcntl(fileno(file.get()), F_GETFL);
  if (flags >= 0) fcntl(fileno(file.get()), F_SETFL, flags & ~O_NONBLOCK);
#endif
  return OpenFile{std::move(file), *size};
}

std::optional<OpenFile> OpenNamedFile(const std::string& utf8Path) {
  // A zero byte would cut the name short and open some other file.
  if (utf8Path.empty() || utf8Path.find('\0') != std::string::npos) return std::nullopt;
  std::filesystem::path path;
  try {
    path = PathFromUtf8(utf8Path);
  } catch (const std::exception&) {
    // A name that is not valid UTF-8 names no file we could open.
    return std::nullopt;
  }
  return OpenForReading(path);
}

[[noreturn]] void CannotOpen(const std::string& utf8Path) {
  throw Failure("Cannot open file " + utf8Path);
}

}  // namespace

UniqueFile OpenFileForReading(const std::string& utf8Path) {
  std::optional<OpenFile> opened = OpenNamedFile(utf8Path);
  return opened ? std::move(opened->file) : nullptr;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& utf8Path) {
  const std::optional<OpenFile> opened = OpenNamedFile(utf8Path);
  if (!opened) CannotOpen(utf8Path);
  std::FILE* const file = opened->file.get();

  std::vector<std::uint8_t> bytes;
  try {
    constexpr std::size_t kChunk = 64 * 1024;
    // The size is only a hint (a file may grow or shrink while it is read);
    // the loop below keeps the limit either way.
    if (opened->size > kMaxFileBytes) throw Failure(kOutOfMemory);
    // One chunk of headroom so that the read that finds the end does not make
    // the vector grow.
    bytes.reserve(static_cast<std::size_t>(opened->size) + kChunk);

    for (;;) {
      const std::size_t old = bytes.size();
      bytes.resize(old + kChunk);
      const std::size_t got = std::fread(bytes.data() + old, 1, kChunk, file);
      bytes.resize(old + got);
      if (bytes.size() > kMaxFileBytes) throw Failure(kOutOfMemory);
      if (std::ferror(file)) throw Failure(kStreamReadError);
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
