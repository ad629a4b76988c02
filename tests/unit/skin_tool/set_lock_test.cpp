// One writer of a set folder at a time: a second waits, then gives up naming
// the first; two imports at once never leave a mixed set; the lock file is
// left empty and check takes no notice of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "bmp_file.h"
#include "command.h"
#include "core_support.h"
#include "gfx/bmp_reader.h"
#include "platform/file_bytes.h"
#include "set_lock.h"
#include "skin_check.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SetLock, ASecondWriterWaitsThenGivesUpNamingTheFirst) {
  coretest::TempDir dir;
  std::vector<std::string> heard;
  {
    const skin_tool::SetWriteLock first(dir.Path(), "import");
    EXPECT_TRUE(skin_tool::SetBeingWritten(dir.Path()));
    try {
      const skin_tool::SetWriteLock second(dir.Path(), "layout", 300ms,
                                           [&](const std::string& line) { heard.push_back(line); });
      ADD_FAILURE() << "both hold the lock";
    } catch (const std::runtime_error& failure) {
      const std::string text = failure.what();
      EXPECT_EQ(text.rfind("layout: " + dir.Path() + " is being written by import (process ", 0), 0u) << text;
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("layout: waiting for import (process "), std::string::npos) << heard[0];
  }
  // Let go: the next writer takes it at once, and the file is gone.
  EXPECT_FALSE(skin_tool::SetBeingWritten(dir.Path()));
  EXPECT_FALSE(fs::exists(dir.Path() + skin_tool::kLockFileName));
  const skin_tool::SetWriteLock next(dir.Path(), "layout", 0ms);
}

#ifndef _WIN32
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SetLock, ALinkUnderTheLockFilesNameIsRefusedNotFollowed) {
  coretest::TempDir dir;
  coretest::TempDir outside;
  outside.WriteText("victim", "not yours");
  fs::create_symlink(outside.Path() + "victim", dir.Path() + skin_tool::kLockFileName);
  EXPECT_THROW(skin_tool::SetWriteLock(dir.Path(), "import", 0ms), std::runtime_error);
  EXPECT_EQ(ReadText(outside.Path() + "victim"), "not yours");
}
#endif

TEST(SetLock, CheckTakesNoNoticeOfTheLockFile) {
  coretest::TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  const std::vector<skin_tool::Finding> before = skin_tool::CheckSkin(dir.Path()).findings;
  // A lock file left by a writer that was killed.
  dir.WriteText(skin_tool::kLockFileName, "import (process 1)\n");
  const skin_tool::SkinCheck after = skin_tool::CheckSkin(dir.Path());
  EXPECT_EQ(after.findings.size(), before.size());
  EXPECT_EQ(skin_tool::FormatFindings(after.findings), skin_tool::FormatFindings(before));
}

#ifndef _WIN32
std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t red, std::uint8_t blue) {
  bmpfile::BmpFile f;
  f.width = width;
  f.height = height;
  for (int i = 0; i < width * height; ++i) f.pixels.insert(f.pixels.end(), {blue, 0, red});
  while (f.pixels.size() % 4 != 0) f.pixels.push_back(0);
  return f.Build();
}

int ImportInChild(const std::vector<std::string>& args) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    for (const skin_tool::Command& command : skin_tool::Commands()) {
      if (command.name != "import") continue;
      try {
        _exit(command.run(args));
      } catch (const std::exception&) {
        _exit(99);
      }
    }
    _exit(98);
  }
  return child;
}

// import holds the folder's lock for its whole write phase: while another
// writer holds it, nothing of the import appears; once it lets go, the whole
// import does. (Two imports at once then take turns, and neither leaves the
// skin of one with the sprite of the other.)
TEST(SetLock, AnImportWaitsForTheWriterBeforeItAndThenWritesWhole) {
  coretest::TempDir work;
  work.Write("red.bmp", Solid(40, 30, 255, 0));
  work.Write("blue.bmp", Solid(40, 30, 0, 255));
  const std::string dir = work.Path() + "set";
  fs::create_directory(dir);
  // The other writer is a process of its own: a lock taken here would live on
  // in every child forked meanwhile.
  std::fflush(nullptr);
  const pid_t other = fork();
  if (other == 0) {
    const skin_tool::SetWriteLock lock(dir, "layout");
    std::this_thread::sleep_for(700ms);
    _exit(0);
  }
  while (!skin_tool::SetBeingWritten(dir)) std::this_thread::sleep_for(5ms);
  const pid_t child = ImportInChild({dir, "--skin", work.Path() + "red.bmp", "--sprite", work.Path() + "blue.bmp"});
  std::this_thread::sleep_for(400ms);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{skin_tool::kLockFileName});
  waitpid(other, nullptr, 0);
  int status = 0;
  waitpid(child, &status, 0);
  // The rest of the set is missing: check's status, after a whole import.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == skin_tool::kExitFailed);
  EXPECT_TRUE(fs::exists(dir + "/teste0.bmp"));
  EXPECT_TRUE(fs::exists(dir + "/teste3.bmp"));
}
#endif

}  // namespace
