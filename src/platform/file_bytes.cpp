#include "platform/file_bytes.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "base/failure.h"
#include "base/utf8_path.h"
#include "platform/regular_file.h"

namespace platform {
namespace {

using File = base::UniqueFile;
using base::Failure;
using base::kOutOfMemory;
using base::kStreamReadError;
using base::PathFromUtf8;

struct OpenFile {
  File file;
  std::uint64_t size = 0;  // when it was opened; it may change while it is read
};

std::optional<OpenFile> OpenForReading(const std::filesystem::path& path) {
  const std::optional<platform::RegularFile> opened = platform::OpenRegularFile(path);
  if (!opened) return std::nullopt;
  return OpenFile{File(opened->file), opened->size};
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

[[noreturn]] void CannotOpen(const std::string& utf8Path) { throw Failure("Cannot open file " + utf8Path); }

}  // namespace

base::UniqueFile OpenFileForReading(const std::string& utf8Path) {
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

}  // namespace platform
