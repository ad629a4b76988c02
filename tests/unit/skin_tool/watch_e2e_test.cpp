// miniview-skin watch end to end: the real window on a private X server while
// the set's files are replaced under it. A new scene shows within a second, a
// new skin changes the window's outline, a broken layout file prints its
// finding and leaves the last good state showing, and the window keeps its
// place throughout; closing it ends the command with status 0.
//   MINIVIEW_E2E_WM          "none" or "openbox"
//   MINIVIEW_E2E_TIME_SCALE  stretches every deadline (slow runners)
//   MINIVIEW_SKIN_WATCH_TOOL the miniview-skin to run (default: this build's)
//   MINIVIEW_E2E_LAUNCHER    words put before it ("wine"); the window is then
//                            found by name and map state, not by pid
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>
#include <string>

#include "platform/file_bytes.h"
#include "child_process.h"
#include "core_support.h"
#include "expected_frames.h"
#include "gfx/bmp_reader.h"
#include "wait_for.h"
#include "window_probe.h"
#include "x_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Env(const char* name, const std::string& fallback = "") {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

std::vector<std::string> WatchCommand(const std::string& set) {
  std::vector<std::string> argv;
  std::istringstream launcher(Env("MINIVIEW_E2E_LAUNCHER"));
  for (std::string word; launcher >> word;) argv.push_back(word);
  argv.push_back(Env("MINIVIEW_SKIN_WATCH_TOOL", MINIVIEW_SKIN_TOOL));
  argv.push_back("watch");
  argv.push_back(set);
  return argv;
}

bool UnderLauncher() { return !Env("MINIVIEW_E2E_LAUNCHER").empty(); }

WindowManager WantedWm() {
  const char* wm = std::getenv("MINIVIEW_E2E_WM");
  return wm != nullptr && std::string(wm) == "openbox" ? WindowManager::Openbox : WindowManager::Bare;
}

// Replaces a file the way a careful program saves: written beside it, then
// renamed over it.
void Replace(const fs::path& file, const fs::path& from) {
  const fs::path temporary = file.string() + ".new";
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
  fs::rename(temporary, file);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WatchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/miniview-skin-e2e.XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    work_ = dir;
    fs::create_directories(work_ + "/config");
    server_ = std::make_unique<XServer>(WantedWm(), work_);
    d_ = server_->Dpy();
  }

  void TearDown() override {
    if (watch_.Running()) {
      if (window_) SendDeleteWindow(d_, window_);
      watch_.WaitExit(Scaled(5s));
      watch_.Kill();
    }
    server_.reset();
    if (!HasFailure()) {
      std::error_code ignored;
      fs::remove_all(work_, ignored);
    } else {
      std::printf("work folder kept: %s\n", work_.c_str());
    }
  }

  // A copy of a staged sample set, without the program beside it.
  std::string CopySet(const std::string& set, const std::string& name) {
    const std::string to = work_ + "/" + name;
    fs::create_directories(to);
    for (const char* file : {"teste0.bmp", "teste1.bmp", "teste2.bmp", "teste3.bmp", "teste.def"}) {
      fs::copy_file(fs::path(MINIVIEW_SAMPLES) / set / file, fs::path(to) / file);
    }
    return to;
  }

  Window WaitForShaped(const Mask& skin) {
    Window found = 0;
    WaitFor(
        [&] {
          // By class and process: once borderless the window bears the program's
          // title. Wine's class is the executable's name, the X11 build's the
          // program's title.
          for (const FoundWindow& w : ProgramWindows(d_, UnderLauncher() ? "miniview-skin" : "miniview")) {
            const auto pid = WindowPid(d_, w.id);
            if (!w.viewable) continue;
            if (!UnderLauncher() && (!pid || *pid != watch_.Pid())) continue;
            const auto g = RootGeometry(d_, w.id);
            if (g && g->width == skin.width && g->height == skin.height) found = w.id;
          }
          return found != 0 || !watch_.Running();
        },
        Scaled(20s));
    return found;
  }

  std::uint64_t ShotHash(const Mask& mask) {
    const auto g = RootGeometry(d_, window_);
    return g ? MaskedHash(Screenshot(d_, *g), mask) : 0;
  }

  // True once a screenshot shows one of the set's frames (any tick but the
  // window before its first), within the time.
  bool ShowsFramesOf(const std::string& setDir, const Mask& mask, std::chrono::milliseconds timeout) {
    const FrameSet frames = ExpectedFrames(setDir, 4, {}, mask, "miniview");
    return WaitFor(
        [&] {
          for (const int frame : frames.Matches(ShotHash(mask))) {
            if (frame > 0) return true;
          }
          return false;
        },
        timeout);
  }

  std::optional<gfx::Rect> Place() { return OuterGeometry(d_, window_); }

  std::string work_;
  std::unique_ptr<XServer> server_;
  Display* d_ = nullptr;
  ChildProcess watch_;
  Window window_ = 0;
};

TEST_F(WatchWindow, ReloadsSceneSkinAndLayoutInTheSameWindowAtTheSamePlace) {
  // A fixed view: with no key held every frame after the first tick is the same.
  const std::string set = CopySet("fixed", "set");
  const std::string log = work_ + "/watch.log";
  watch_ = ChildProcess(WatchCommand(set), {{"DISPLAY", server_->Name()}}, log);
  const Mask skin = SkinMask(set);
  window_ = WaitForShaped(skin);
  ASSERT_NE(window_, 0u) << ReadText(log);
  ASSERT_TRUE(ShowsFramesOf(set, skin, Scaled(10s)));
  std::optional<gfx::Rect> place;
  ASSERT_TRUE(WaitFor([&] { return (place = Place()).has_value(); }, Scaled(5s)));

  // A new scene: another set's, read as this one's.
  const std::string expectScene = CopySet("fixed", "expect_scene");
  fs::copy_file(fs::path(MINIVIEW_SAMPLES) / "steer" / "teste2.bmp", fs::path(expectScene) / "teste2.bmp",
                fs::copy_options::overwrite_existing);
  const auto replaced = std::chrono::steady_clock::now();
  Replace(fs::path(set) / "teste2.bmp", fs::path(expectScene) / "teste2.bmp");
  EXPECT_TRUE(ShowsFramesOf(expectScene, skin, Scaled(1s))) << "the new scene did not show within a second";
  std::printf(
      "new scene shown after %lld ms\n",
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - replaced).count()));
  EXPECT_EQ(Place(), place);

  // A new skin: a corner cut away changes the outline (and the window keeps its size).
  gfx::Bitmap picture = gfx::ReadBmp(platform::ReadFileBytes(set + "/teste0.bmp"));
  for (int y = 0; y < 30; ++y) {
    for (int x = picture.Width() - 30; x < picture.Width(); ++x) picture.SetPixel(x, y, gfx::kKeyColour);
  }
  const std::string expectSkin = CopySet("fixed", "expect_skin");
  fs::copy_file(fs::path(expectScene) / "teste2.bmp", fs::path(expectSkin) / "teste2.bmp",
                fs::copy_options::overwrite_existing);
  {
    const std::vector<std::uint8_t> bytes = coretest::Bmp24(picture);
    std::ofstream out(expectSkin + "/teste0.bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Replace(fs::path(set) / "teste0.bmp", fs::path(expectSkin) / "teste0.bmp");
  const Mask newSkin = SkinMask(expectSkin);
  ASSERT_NE(newSkin.inside, skin.inside);
  EXPECT_TRUE(
      WaitFor([&] { return OutlineMask(d_, window_, newSkin.width, newSkin.height) == newSkin.inside; }, Scaled(5s)))
      << "the window's outline did not follow the new skin";
  EXPECT_TRUE(ShowsFramesOf(expectSkin, newSkin, Scaled(5s)));
  EXPECT_EQ(Place(), place);

  // A broken layout file: its finding on the terminal, the last good state on screen.
  {
    std::ofstream def(set + "/teste.def", std::ios::binary | std::ios::trunc);
    def << "0\r\n0\r\n4 0\r\n";
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        return ReadText(log).find("teste.def:3: error: '4 0' is not a valid integer value.") != std::string::npos;
      },
      Scaled(5s)))
      << ReadText(log);
  EXPECT_TRUE(ShowsFramesOf(expectSkin, newSkin, Scaled(2s)));
  EXPECT_EQ(OutlineMask(d_, window_, newSkin.width, newSkin.height), newSkin.inside);
  EXPECT_EQ(Place(), place);

  SendDeleteWindow(d_, window_);
  const auto status = watch_.WaitExit(Scaled(10s));
  ASSERT_TRUE(status) << "watch did not end when its window was closed";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace e2e
