#include "output_file.h"

#include <random>
#include <system_error>

#include "base/failure.h"

namespace skin_tool {

namespace fs = std::filesystem;

OutputFile::OutputFile(const std::string& path) : path_(path) {
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) Fail("it is a folder");
  std::random_device random;
  // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+ as
  // overlapping copies (-Wrestrict).
  std::string name(1, '.');
  name.append(target.filename().string()).append(".").append(std::to_string(random() % 1000000)).append(".tmp");
  temporary_ = target.parent_path() / name;
  stream_ = std::fopen(temporary_.string().c_str(), "wb");
  if (stream_ == nullptr) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    Fail(fs::is_directory(folder, error) ? "cannot create a file in " + folder.string() : "no folder " + folder.string());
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
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!flushed || !closed) Fail("the disk may be full");
  std::error_code error;
  fs::rename(temporary_, fs::path(path_), error);
  if (error) Fail(error.message());
  temporary_.clear();
}

}  // namespace skin_tool
