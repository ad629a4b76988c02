#include "base/file_bytes.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "base/failure.h"

namespace base {
namespace {

// Built from char8_t so that a UTF-8 name reaches the system as UTF-8 text (on
// Windows it becomes the wide name; the narrow code page would garble it).
std::filesystem::path PathFromUtf8(const std::string& utf8Path) {
  const std::u8string u8(utf8Path.begin(), utf8Path.end());
  return std::filesystem::path(u8);
}

[[noreturn]] void CannotOpen(const std::string& utf8Path) {
  throw Failure("Cannot open file " + utf8Path);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& utf8Path) {
  if (utf8Path.empty()) CannotOpen(utf8Path);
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

  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) CannotOpen(utf8Path);

  std::vector<std::uint8_t> bytes;
  try {
    // The size is only a hint (a pipe or a growing file has none we can trust);
    // the loop below keeps the limit either way.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    constexpr std::size_t kChunk = 64 * 1024;
    if (!ec) {
      if (size > kMaxFileBytes) throw Failure(kOutOfMemory);
      // One chunk of headroom so that the read that finds the end does not
      // make the vector grow.
      bytes.reserve(static_cast<std::size_t>(size) + kChunk);
    }

    std::uint64_t total = 0;
    for (;;) {
      const std::size_t old = bytes.size();
      bytes.resize(old + kChunk);
      in.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(kChunk));
      const std::streamsize got = in.gcount();
      bytes.resize(old + static_cast<std::size_t>(got));
      total += static_cast<std::uint64_t>(got);
      if (total > kMaxFileBytes) throw Failure(kOutOfMemory);
      if (in.bad()) throw Failure(kStreamReadError);
      if (in.eof() || got == 0) break;
    }
  } catch (const std::bad_alloc&) {
    throw Failure(kOutOfMemory);
  } catch (const std::length_error&) {
    throw Failure(kOutOfMemory);
  }
  return bytes;
}

}  // namespace base
