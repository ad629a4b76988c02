#pragma once
// Every file the tool writes for the user goes through OutputFile: it is made
// under a fresh temporary name beside its target (one nobody can have planted
// a link under, see platform/new_file.h), written, flushed and closed with
// every error checked, then renamed over the target. A target that is a
// symbolic link is replaced by the file, never written through; a failure at
// any step leaves whatever was there before, and no temporary behind.
//
//   OutputFile out(path);          // throws base::Failure at once if PATH cannot be written
//   std::fputs("...", out.Stream());
//   out.Commit();                  // in place; throws base::Failure
//
// or, for bytes already in memory, WriteWholeFile(path, bytes).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace skin_tool {

// What OutputFile throws: "Cannot write file PATH (reason)", the reason also
// on its own.
class WriteFailure : public base::Failure {
 public:
  WriteFailure(const std::string& path, const std::string& reason)
      : base::Failure("Cannot write file " + path + " (" + reason + ")"), reason_(reason) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// The varying part of a temporary's name, ".NAME.<part>.tmp": random unless a
// test gives its own. Names already taken are skipped.
using TemporaryNamePart = std::function<std::string()>;
std::string RandomNamePart();

class OutputFile {
 public:
  // Throws WriteFailure.
  explicit OutputFile(const std::string& path, TemporaryNamePart namePart = RandomNamePart);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* Stream() const { return stream_; }
  const std::string& Path() const { return path_; }
  const std::filesystem::path& Temporary() const { return temporary_; }
  // Writes all of it or throws base::Failure with the system's reason.
  void Write(const void* data, std::size_t size);
  // Flushes and closes the temporary, complete but not yet in place, so that
  // several files can all be finished before any is renamed; throws
  // base::Failure. Commit does it when it has not been done.
  void Finish();
  // Renames the finished file over the target; throws base::Failure.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& why) const;

  std::string path_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  int cleanupToken_ = 0;  // the temporary goes if the command is interrupted
};

// The whole file at once, by way of an OutputFile; throws base::Failure.
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace skin_tool
