// The Windows build under Wine against the X11 build, side by side: for every
// sample set both are started at once, each on a bare X server of its own, and
// both must show the same outline (the pixels the bounding shape covers; Wine
// may band rows differently, so pixels are compared, not rectangle lists) and
// frames of the same run, all equal to the headless runner's.
//
// The environment says what to run:
//   MINIVIEW_PARITY_X11_SAMPLES   the X11 build's staged sets (program "miniview")
//   MINIVIEW_PARITY_WINE_SAMPLES  the Windows build's staged sets ("miniview.exe")
//   MINIVIEW_WINE_TEMPLATE        a booted Wine prefix, copied per launch
//   MINIVIEW_E2E_TIME_SCALE       stretches every deadline (slow runners)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "expected_frames.h"
#include "wait_for.h"
#include "window_probe.h"
#include "x_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// One program on a bare X server of its own.
class Desktop {
 public:
  Desktop(const std::string& work, const std::vector<std::string>& argv, std::map<std::string, std::string> env)
      : server_(WindowManager::Bare, work) {
    env["DISPLAY"] = server_.Name();
    program_ = ChildProcess(argv, env, work + "/program.log");
  }
  ~Desktop() {
    if (program_.Running()) {
      if (window_) SendDeleteWindow(server_.Dpy(), window_);
      program_.WaitExit(Scaled(10s));
      program_.Kill();
    }
  }

  // Waits for the viewable main window at the skin's size whose bounding shape
  // covers exactly the skin's opaque pixels; 0 when none came.
  Window WaitForOutline(const Mask& skin) {
    Display* d = server_.Dpy();
    WaitFor(
        [&] {
          for (const FoundWindow& w : ProgramWindows(d, "miniview")) {
            if (!w.viewable) continue;
            const auto g = RootGeometry(d, w.id);
            if (!g || g->width != skin.width || g->height != skin.height) continue;
            outline_ = OutlineMask(d, w.id, skin.width, skin.height);
            if (outline_ == skin.inside) {
              window_ = w.id;
              return true;
            }
          }
          return !program_.Running();
        },
        Scaled(30s));
    return window_;
  }
  const std::vector<std::uint8_t>& LastOutline() const { return outline_; }

  // Waits until the window shows a frame of the run; the frame numbers it equals.
  std::vector<int> WaitForFrame(const FrameSet& frames, const Mask& skin) {
    std::vector<int> matches;
    WaitFor(
        [&] {
          const auto g = RootGeometry(server_.Dpy(), window_);
          if (!g) return false;
          lastHash_ = MaskedHash(Screenshot(server_.Dpy(), *g), skin);
          matches = frames.Matches(lastHash_);
          return !matches.empty();
        },
        Scaled(20s));
    return matches;
  }
  std::uint64_t LastHash() const { return lastHash_; }

 private:
  XServer server_;
  ChildProcess program_;
  Window window_ = 0;
  std::vector<std::uint8_t> outline_;
  std::uint64_t lastHash_ = 0;
};

class Parity : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    x11Samples_ = Env("MINIVIEW_PARITY_X11_SAMPLES");
    wineSamples_ = Env("MINIVIEW_PARITY_WINE_SAMPLES");
    if (x11Samples_.empty() || wineSamples_.empty() || Env("MINIVIEW_WINE_TEMPLATE").empty())
      GTEST_SKIP() << "set MINIVIEW_PARITY_X11_SAMPLES, MINIVIEW_PARITY_WINE_SAMPLES and "
                      "MINIVIEW_WINE_TEMPLATE";
    char pattern[] = "/tmp/miniview-parity.XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    work_ = dir;
    fs::create_directories(work_ + "/x11");
    fs::create_directories(work_ + "/wine");
  }
  void TearDown() override {
    if (work_.empty()) return;
    if (!HasFailure()) {
      std::error_code ignored;
      fs::remove_all(work_, ignored);
    } else {
      std::printf("work folder kept: %s\n", work_.c_str());
    }
  }

  std::string x11Samples_;
  std::string wineSamples_;
  std::string work_;
};

TEST_P(Parity, OutlineAndFramesEqualTheX11BuildsAndTheHeadlessRunners) {
  const std::string set = GetParam();
  const std::string x11Dir = x11Samples_ + "/" + set;
  const std::string wineDir = wineSamples_ + "/" + set;
  const Mask skin = SkinMask(x11Dir);
  ASSERT_EQ(SkinMask(wineDir).inside, skin.inside) << "the two builds staged different skins";
  // A loop's every frame, and then some: the programs may run a while before
  // the first screenshot.
  const FrameSet frames = ExpectedFrames(x11Dir, 600, {}, skin, "miniview");

  Desktop x11(work_ + "/x11", {x11Dir + "/miniview"}, {});
  Desktop wine(work_ + "/wine", {MINIVIEW_WINE_LAUNCHER, wineDir + "/miniview.exe"}, {{"MINIVIEW_E2E_WM", "none"}});

  ASSERT_NE(x11.WaitForOutline(skin), 0u) << "the X11 build's outline is not the skin's";
  ASSERT_NE(wine.WaitForOutline(skin), 0u) << "the Windows build's outline is not the skin's";
  EXPECT_EQ(wine.LastOutline(), x11.LastOutline());

  const std::vector<int> x11Frames = x11.WaitForFrame(frames, skin);
  const std::vector<int> wineFrames = wine.WaitForFrame(frames, skin);
  ASSERT_FALSE(x11Frames.empty()) << "the X11 build showed no frame of the run";
  ASSERT_FALSE(wineFrames.empty()) << "the Windows build showed no frame of the run";
  // A set whose frames stand still after the first tick shows the very same
  // pixels in both builds.
  const bool still = std::all_of(frames.hashes.begin() + 1, frames.hashes.end(),
                                 [&](std::uint64_t h) { return h == frames.hashes[1]; });
  if (still) {
    const auto settled = [](Desktop& desktop, const FrameSet& f, const Mask& m) {
      return !desktop.WaitForFrame(f, m).empty() &&
             std::find(f.hashes.begin() + 1, f.hashes.end(), desktop.LastHash()) != f.hashes.end();
    };
    ASSERT_TRUE(WaitFor([&] { return settled(x11, frames, skin) && settled(wine, frames, skin); }, Scaled(20s)));
    EXPECT_EQ(wine.LastHash(), x11.LastHash());
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, Parity, ::testing::Values("hloop", "vloop", "steer", "pages", "fixed"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
