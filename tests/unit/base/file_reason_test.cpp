// The reason a file gives nothing to read, in the system's words or, for what
// is no regular file, in plain ones.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/file_reason.h"

namespace {

namespace fs = std::filesystem;

// Checks the reason given for paths that cannot be read as files, inside a temporary folder that
// lives as long as its object. One test sets up such paths and takes the expected errno wording
// from SystemReason; the other pins that wording to literal text, so a wrong phrase cannot pass in
// both.
class Scratch {
 public:
  Scratch()
      : path_(fs::temp_directory_path() /
              ("miniview-reason-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    // A later run can get the same object address and so the same folder name; leftovers must go
    // first.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would terminate the program.
    fs::remove_all(path_, ignored);
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(FileReason, SaysWhatIsThereInsteadOfAFile) {
  Scratch scratch;
  std::ofstream(scratch.Path("plain.txt")) << "text";
  fs::create_directory(scratch.Path("folder"));
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {scratch.Path("nowhere.png"), base::SystemReason(ENOENT)},
      {scratch.Path("folder"), "is a folder"},
  };
#ifndef _WIN32
  ASSERT_EQ(mkfifo(scratch.Path("fifo").c_str(), 0600), 0);
  cases.push_back({scratch.Path("fifo"), "is a FIFO"});
  cases.push_back({"/dev/null", "is a device"});
  // A regular file used as a folder gives ENOTDIR, not ENOENT.
  cases.push_back({scratch.Path("plain.txt") + "/inside.png", base::SystemReason(ENOTDIR)});
#endif
  for (const Case& c : cases) EXPECT_EQ(base::WhyNotReadable(c.path), c.reason) << c.path;
}

TEST(FileReason, TheSystemsWordsForItsErrors) {
  EXPECT_EQ(base::SystemReason(0), "");
  EXPECT_EQ(base::SystemReason(ENOENT), "No such file or directory");
  EXPECT_EQ(base::SystemReason(EACCES), "Permission denied");
  EXPECT_EQ(base::SystemReason(ENOSPC), "No space left on device");
#ifndef _WIN32
  EXPECT_EQ(base::SystemReason(EROFS), "Read-only file system");
#endif
}

}  // namespace
