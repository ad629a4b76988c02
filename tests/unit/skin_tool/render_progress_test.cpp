// Render's progress line: nothing for a second, then frame k of N with the
// time left, a few times a second, cleared at the end; and the output file
// that fails before any work when its path cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "core_support.h"
#include "output_file.h"
#include "render_progress.h"

namespace {

using namespace std::chrono_literals;
using skin_tool::RenderProgress;

struct FakeTerminal {
  std::chrono::steady_clock::time_point now{};
  std::vector<std::string> written;
  RenderProgress::Clock Clock() {
    return [this] { return now; };
  }
  RenderProgress::Write Write() {
    return [this](const std::string& text) { written.push_back(text); };
  }
};

TEST(RenderProgress, SaysNothingDuringTheFirstSecond) {
  FakeTerminal terminal;
  {
    RenderProgress progress(90, terminal.Write(), terminal.Clock());
    for (int k = 1; k <= 90; ++k) {
      terminal.now += 10ms;  // 0.9 s in all
      progress.FrameDone(k);
    }
  }
  EXPECT_EQ(terminal.written, std::vector<std::string>{});
}

TEST(RenderProgress, ThenShowsFrameAndTimeLeftAFewTimesASecondAndClearsTheLine) {
  FakeTerminal terminal;
  {
    RenderProgress progress(100, terminal.Write(), terminal.Clock());
    for (int k = 1; k <= 100; ++k) {
      terminal.now += 50ms;
      progress.FrameDone(k);
    }
    progress.Step("encoding");
  }
  // From the 20th frame (1 s), every 4th (200 ms), the last one always.
  ASSERT_GE(terminal.written.size(), 4u);
  EXPECT_EQ(terminal.written[0], "\rrender: frame 20 of 100, about 4 s left");
  EXPECT_EQ(terminal.written[1], "\rrender: frame 24 of 100, about 4 s left");
  EXPECT_EQ(terminal.written.size(), 23u);  // 21 frame lines, the step and the clearing
  // A shorter line blanks what the longer one before left, then writes itself again.
  const std::string before = "render: frame 96 of 100, about 1 s left";
  const std::string end = "render: frame 100 of 100";
  EXPECT_EQ(terminal.written[19], "\r" + before);
  EXPECT_EQ(terminal.written[20], "\r" + end + std::string(before.size() - end.size(), ' ') + "\r" + end);
  EXPECT_EQ(terminal.written[21], "\rrender: 100 frames drawn, encoding");
  const std::string& last = terminal.written.back();
  EXPECT_EQ(last, "\r" + std::string(std::string("render: 100 frames drawn, encoding").size(), ' ') + "\r");
}

TEST(RenderProgress, WithoutATerminalShowsNothing) {
  FakeTerminal terminal;
  RenderProgress progress(10, {}, terminal.Clock());
  terminal.now += 5s;
  progress.FrameDone(5);  // no write function: nothing happens, nothing breaks
  progress.Finish();
}

TEST(RenderProgress, TimeLeftInSecondsThenMinutes) {
  EXPECT_EQ(RenderProgress::Line(10, 100, 2000ms), "render: frame 10 of 100, about 18 s left");
  EXPECT_EQ(RenderProgress::Line(1, 1000, 3000ms), "render: frame 1 of 1000, about 50 min left");
  EXPECT_EQ(RenderProgress::Line(7, 7, 3000ms), "render: frame 7 of 7");
}

TEST(OutputFile, AnUnwritablePathFailsAtOnce) {
  coretest::TempDir dir;
  for (const std::string& path : {dir.Path() + "no/such/folder/out.png", dir.Path()}) {
    try {
      skin_tool::OutputFile file(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind("Cannot write file " + path + " (", 0), 0u) << failure.what();
    }
  }
}

TEST(OutputFile, AppearsWhenCommittedAndNotBefore) {
  coretest::TempDir dir;
  const std::string path = dir.Path() + "out.png";
  dir.WriteText("out.png", "old");
  {
    skin_tool::OutputFile file(path);
    std::fputs("new", file.Stream());
    // Not committed: the old file stays, and no temporary is left.
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  {
    skin_tool::OutputFile file(path);
    std::fputs("new", file.Stream());
    file.Commit();
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, in), 3u);
  std::fclose(in);
  EXPECT_EQ(std::string(text), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
