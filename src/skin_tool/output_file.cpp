#include "output_file.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "base/failure.h"
#include "base/utf8_path.h"
#include "platform/interrupt_cleanup.h"
#include "platform/new_file.h"

namespace skin_tool {

namespace fs = std::filesystem;

namespace {

// Enough tries that only a folder full of planted names makes it fail.
constexpr int kNameTries = 100;

}  // namespace

std::string RandomNamePart() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string part(12, 'x');
  for (char& letter : part) letter = kLetters[pick(random)];
  return part;
}

OutputFile::OutputFile(const std::string& path, TemporaryNamePart namePart) : path_(path) {
  const fs::path target = base::PathFromUtf8(path);
  std::error_code error;
  // A link is fine: it is replaced. Whatever else is there is not the user's
  // picture to replace.
  const fs::file_status status = fs::symlink_status(target, error);
  if (fs::is_directory(status)) Fail("it is a folder");
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) Fail("it is not a regular file");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string shown = base::Utf8FromPath(folder);
  if (!fs::is_directory(folder, error)) Fail("no folder " + shown);
  for (int tries = 0; tries < kNameTries; ++tries) {
    // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+ as
    // overlapping copies (-Wrestrict).
    std::string name(1, '.');
    name.append(base::Utf8FromPath(target.filename())).append(".").append(namePart()).append(".tmp");
    const fs::path temporary = target.parent_path() / base::PathFromUtf8(name);
    platform::NewFile made;
    const int token = platform::MakeListedForCleanup(temporary, platform::CleanupKind::File, [&] {
      made = platform::CreateNewFile(temporary);
      return made.file != nullptr;
    });
    if (made.file != nullptr) {
      stream_ = made.file;
      temporary_ = temporary;
      cleanupToken_ = token;
      // So that a failed write later is told by its own reason.
      errno = 0;
      return;
    }
    if (!made.nameTaken) Fail("cannot create a file in " + shown + ": " + made.error.message());
  }
  Fail("cannot create a file in " + shown + ": every temporary name tried was taken");
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(temporary_, ignored);
  platform::UnlistForCleanup(cleanupToken_);
}

void OutputFile::Fail(const std::string& why) const { throw WriteFailure(path_, why); }

void OutputFile::Write(const void* data, std::size_t size) {
  if (const std::error_code error = platform::WriteToNewFile(stream_, data, size)) Fail(error.message());
}

void OutputFile::Finish() {
  if (stream_ == nullptr) return;
  const std::error_code error = platform::FinishNewFile(stream_);
  stream_ = nullptr;
  if (error) Fail(error.message());
}

void OutputFile::Commit() {
  Finish();
  std::error_code error;
  fs::rename(temporary_, base::PathFromUtf8(path_), error);
  if (error) Fail(error.message());
  temporary_.clear();
  platform::UnlistForCleanup(cleanupToken_);
  cleanupToken_ = 0;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.Write(bytes.data(), bytes.size());
  file.Commit();
}

}  // namespace skin_tool
