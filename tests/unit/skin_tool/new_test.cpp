// new: a set is made whole or not at all. The disk fills up at every file's
// boundary in turn (a small tmpfs where the system lets the test mount one,
// else the file size limit, which fails a write the same way) and each time
// new fails with the system's reason and leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#endif

#include "command.h"
#include "command_run.h"
#include "core_support.h"

namespace {

namespace fs = std::filesystem;

using NewRun = commandtest::CommandRun;

NewRun RunNew(const std::vector<std::string>& args) { return commandtest::RunCommand("new", args); }

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A set of the user's with a program beside it, its files in the order new
// copies them, each a whole number of 4 KiB pages (two or more) and larger
// than the last.
constexpr const char* kCopied[] = {"teste0.bmp", "teste1.bmp", "teste2.bmp", "teste3.bmp", "teste.def", "miniview"};
constexpr std::size_t kPage = 4096;

void WriteSet(const std::string& folder) {
  fs::create_directories(folder);
  for (std::size_t i = 0; i < std::size(kCopied); ++i) {
    std::ofstream(folder + "/" + kCopied[i], std::ios::binary)
        << std::string((i + 2) * kPage, 'a' + static_cast<char>(i));
  }
}

TEST(New, CopiesTheSetWhole) {
  coretest::TempDir work;
  WriteSet(work.Path() + "mine");
  const NewRun run = RunNew({work.Path() + "made/here", "--from", work.Path() + "mine"});
  ASSERT_EQ(run.status, skin_tool::kExitOk) << run.error;
  for (std::size_t i = 0; i < std::size(kCopied); ++i) {
    EXPECT_EQ(fs::file_size(work.Path() + "made/here/" + kCopied[i]), (i + 2) * kPage) << kCopied[i];
  }
  // Nothing but the set is left beside it.
  EXPECT_EQ(Names(work.Path() + "made").size(), 1 + std::size(kCopied));
}

#ifndef _WIN32
// A tmpfs of the given size at folder while it lives; Mounted() is false
// where the system refuses (not root, or no right to mount).
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(New, AFullDiskAtEveryFileLeavesNothingAndSaysWhy) {
  coretest::TempDir work;
  WriteSet(work.Path() + "mine");
  std::size_t before = 0;
  for (std::size_t full = 0; full < std::size(kCopied); ++full) {
    SCOPED_TRACE(std::string("the disk fills up at ") + kCopied[full]);
    const std::string disk = work.Path() + "disk" + std::to_string(full);
    // Room for the files before this one and all of it but a page.
    const SmallDisk small(disk, before + (full + 1) * kPage);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (!small.Mounted()) {
      rlimit limit = saved;
      limit.rlim_cur = (full + 2) * kPage - 1;
      signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const NewRun run = RunNew({disk + "/a/b/set", "--from", work.Path() + "mine"});
    if (!small.Mounted()) {
      setrlimit(RLIMIT_FSIZE, &saved);
      signal(SIGXFSZ, SIG_DFL);
    }
    EXPECT_EQ(run.status, skin_tool::kExitFailed);
    const std::string reason = small.Mounted() ? "No space left on device" : "File too large";
    EXPECT_NE(run.error.find(std::string(kCopied[full]) + ": " + reason), std::string::npos) << run.error;
    EXPECT_NE(run.error.find(disk + "/a/b/set was not made"), std::string::npos) << run.error;
    EXPECT_EQ(Names(disk), std::vector<std::string>{}) << run.error;
    before += (full + 2) * kPage;
  }
}
#endif

}  // namespace
