// A writing command interrupted (SIGINT, SIGTERM, SIGHUP) leaves nothing
// half-made: its temporaries and the folders it made go, and it exits with
// 128 plus the signal. Each command runs in a child process that is signalled
// at one moment after another through its work, so that every phase is hit;
// whatever the moment, the folder holds either the whole result or what was
// there before.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bmp_file.h"
#include "command.h"
#include "core_support.h"
#include "made_folders.h"
#include "output_file.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Everything(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs body in a child process and gives its exit status, or minus the
// signal that ended it (one that came before anything was made, and before
// the handlers were installed, ends it the default way).
template <typename Body>
int InChild(Body body, int signalNumber = 0, std::chrono::microseconds after = {}) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Quiet: the command's own output is not what is looked at here.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    _exit(body());
  }
  if (signalNumber != 0) {
    std::this_thread::sleep_for(after);
    kill(child, signalNumber);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

int RunCommand(const char* name, const std::vector<std::string>& args) {
  for (const skin_tool::Command& command : skin_tool::Commands()) {
    if (command.name != name) continue;
    try {
      return command.run(args);
    } catch (const std::exception&) {
      return 99;
    }
  }
  return 98;
}

TEST(Interrupted, EachSignalRemovesTheTemporaryAndTheFoldersMadeAndExitsWithItsStatus) {
  const std::pair<int, int> signals[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signalNumber, status] : signals) {
    coretest::TempDir dir;
    const int exited = InChild([&, signalNumber = signalNumber] {
      skin_tool::MadeFolders folders;
      folders.Make(dir.Path() + "a/b");
      skin_tool::OutputFile out(dir.Path() + "a/b/teste0.bmp");
      out.Write("half", 4);
      raise(signalNumber);
      return 0;
    });
    EXPECT_EQ(exited, status) << "signal " << signalNumber;
    EXPECT_EQ(Everything(dir.Path()), std::vector<std::string>{}) << "signal " << signalNumber;
  }
}

TEST(Interrupted, AnIgnoredSignalStaysIgnored) {
  coretest::TempDir dir;
  const int exited = InChild([&] {
    signal(SIGHUP, SIG_IGN);
    skin_tool::OutputFile out(dir.Path() + "out.png");
    raise(SIGHUP);
    out.Write("whole", 5);
    out.Commit();
    return 0;
  });
  EXPECT_EQ(exited, 0);
  EXPECT_EQ(Everything(dir.Path()), std::vector<std::string>{"out.png"});
}

// A set of the user's whose program is large enough that copying it takes a
// while.
void WriteSet(const std::string& folder) {
  fs::create_directories(folder);
  for (const char* name : {"teste0.bmp", "teste1.bmp", "teste2.bmp", "teste3.bmp", "teste.def"}) {
    std::ofstream(folder + "/" + name, std::ios::binary) << std::string(100000, 'x');
  }
  std::ofstream(folder + "/miniview", std::ios::binary) << std::string(32 << 20, 'p');
}

TEST(Interrupted, NewLeavesTheWholeSetOrNothing) {
  coretest::TempDir work;
  WriteSet(work.Path() + "mine");
  int interrupted = 0;
  for (int step = 0; step < 12; ++step) {
    const std::string made = work.Path() + "made" + std::to_string(step);
    const int exited = InChild(
        [&] {
          return RunCommand("new", {made + "/deep/set", "--from", work.Path() + "mine"});
        },
        SIGINT, std::chrono::microseconds(step * 2500));
    if (exited == 130 || exited == -SIGINT) {
      ++interrupted;
      EXPECT_FALSE(fs::exists(made)) << "step " << step;
    } else {
      EXPECT_EQ(exited, skin_tool::kExitOk) << "step " << step;
      EXPECT_EQ(Everything(made + "/deep/set").size(), 6u) << "step " << step;
      EXPECT_EQ(Everything(made).size(), 8u) << "step " << step;
    }
  }
  EXPECT_GT(interrupted, 0);
}

TEST(Interrupted, ImportLeavesNoTemporaryAndNoFolderItMade) {
  coretest::TempDir work;
  bmpfile::BmpFile picture;
  picture.width = 2000;
  picture.height = 2000;
  picture.pixels.assign(std::size_t{2000} * 2000 * 3, 0x50);
  const bmpfile::Bytes bytes = picture.Build();
  std::ofstream(work.Path() + "big.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  int interrupted = 0;
  for (int step = 0; step < 12; ++step) {
    const std::string made = work.Path() + "made" + std::to_string(step);
    const int exited = InChild(
        [&] {
          return RunCommand("import", {made + "/set", "--scene", work.Path() + "big.bmp"});
        },
        SIGTERM, std::chrono::microseconds(step * 4000));
    if (exited == 143 || exited == -SIGTERM) {
      ++interrupted;
      // Before the rename nothing is left; after it, the picture is whole.
      if (fs::exists(made)) {
        EXPECT_EQ(Everything(made), (std::vector<std::string>{"set", "set/teste2.bmp"})) << "step " << step;
      }
    } else {
      // The rest of the set is missing: check's status.
      EXPECT_EQ(exited, skin_tool::kExitFailed) << "step " << step;
      EXPECT_EQ(Everything(made), (std::vector<std::string>{"set", "set/teste2.bmp"})) << "step " << step;
    }
  }
  EXPECT_GT(interrupted, 0);
}

}  // namespace
#endif
