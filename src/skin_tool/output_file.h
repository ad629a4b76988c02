#pragma once
// A file a command writes for the user (render's picture), made under a
// temporary name beside it and renamed into place once complete: a path that
// cannot be written fails when the file is opened, before any work is done,
// and a failure later leaves whatever was there before.
#include <cstdio>
#include <filesystem>
#include <string>

namespace skin_tool {

class OutputFile {
 public:
  // Throws base::Failure("Cannot write file PATH (why)").
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* Stream() const { return stream_; }
  const std::string& Path() const { return path_; }
  // Closes the file and renames it into place; throws base::Failure.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& why) const;

  std::string path_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace skin_tool
