#include "output_file.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "base/failure.h"
#include "base/file_reason.h"
#include "base/utf8_path.h"

namespace skin_tool {

namespace fs = std::filesystem;

OutputFile::OutputFile(const std::string& path) : path_(path) {
  const fs::path target = base::PathFromUtf8(path);
  std::error_code error;
  if (fs::is_directory(target, error)) Fail("it is a folder");
  std::random_device random;
  // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+ as
  // overlapping copies (-Wrestrict).
  std::string name(1, '.');
  name.append(base::Utf8FromPath(target.filename())).append(".").append(std::to_string(random() % 1000000)).append(".tmp");
  temporary_ = target.parent_path() / base::PathFromUtf8(name);
  errno = 0;
  stream_ = base::FopenUtf8(base::Utf8FromPath(temporary_), "wb").release();
  if (stream_ == nullptr) {
    const std::string reason = base::SystemReason(errno);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string shown = base::Utf8FromPath(folder);
    Fail(fs::is_directory(folder, error) ? "cannot create a file in " + shown + (reason.empty() ? "" : ": " + reason)
                                         : "no folder " + shown);
  }
}

OutputFile::~OutputFile() {
  if (stream_ == nullptr && temporary_.empty()) return;
  if (stream_ != nullptr) std::fclose(stream_);
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(temporary_, ignored);
}

void OutputFile::Fail(const std::string& why) const {
  throw base::Failure("Cannot write file " + path_ + " (" + why + ")");
}

void OutputFile::Commit() {
  errno = 0;
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!flushed || !closed) Fail(errno != 0 ? base::SystemReason(errno) : "the disk may be full");
  std::error_code error;
  fs::rename(temporary_, base::PathFromUtf8(path_), error);
  if (error) Fail(error.message());
  temporary_.clear();
}

}  // namespace skin_tool
