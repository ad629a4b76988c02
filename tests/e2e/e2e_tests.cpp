// End-to-end scenarios: the real program on a private X server, driven through
// XTest and read back through the Shape extension and screenshots, against
// what the headless runner computes for the same asset set.
//
// One list for every build. The environment says what to run:
//   MINIVIEW_E2E_SAMPLES     folder of the staged sets (hloop, vloop, steer,
//                            pages, fixed), each with the program beside its files
//   MINIVIEW_E2E_EXE         the program's file name in a set ("miniview")
//   MINIVIEW_E2E_LAUNCHER    words put before the program ("wine"); when set,
//                            windows are found by name and map state, not by pid,
//                            and the scenarios that need the X11 build are skipped
//   MINIVIEW_E2E_WM          "none" or "openbox"
//   MINIVIEW_E2E_TIME_SCALE  stretches every deadline (slow runners)
//   MINIVIEW_E2E_KEEP        keep each scenario's work folder even on success
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "draw_counter.h"
#include "expected_frames.h"
#include "ui/program_title.h"
#include "wait_for.h"
#include "window_probe.h"
#include "x_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window as designed, before shaping.
constexpr int kFormLeft = 192;
constexpr int kFormTop = 107;
constexpr int kFormWidth = 290;
constexpr int kFormHeight = 334;

std::string Env(const char* name, const std::string& fallback = "") {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string SamplesDir() { return Env("MINIVIEW_E2E_SAMPLES", MINIVIEW_E2E_DEFAULT_SAMPLES); }
std::string ExeName() { return Env("MINIVIEW_E2E_EXE", "miniview"); }
bool UnderLauncher() { return !Env("MINIVIEW_E2E_LAUNCHER").empty(); }
WindowManager WantedWm() {
  return Env("MINIVIEW_E2E_WM", "none") == "openbox" ? WindowManager::Openbox : WindowManager::Bare;
}
std::string SetDir(const std::string& set) { return SamplesDir() + "/" + set; }

// The layout file's viewport place and the screen picture's size, for picking
// skin points that lie outside the viewport.
struct Layout {
  gfx::Rect viewport;
};

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/miniview-e2e.XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    work_ = dir;
    fs::create_directories(work_ + "/config");
    server_ = std::make_unique<XServer>(WantedWm(), work_, ServerArgs(), ServerDepth());
    d_ = server_->Dpy();
  }

  void TearDown() override {
    if (program_.Running()) {
      if (main_) SendDeleteWindow(d_, main_);
      program_.WaitExit(Scaled(5s));
      program_.Kill();
    }
    server_.reset();
    if (!HasFailure() && Env("MINIVIEW_E2E_KEEP").empty()) {
      std::error_code ignored;
      fs::remove_all(work_, ignored);
    } else {
      std::printf("work folder kept: %s\n", work_.c_str());
    }
  }

  virtual std::vector<std::string> ServerArgs() const { return {}; }
  virtual int ServerDepth() const { return 24; }

  // Starts the program of the set folder (its own copy of the executable).
  void Start(const std::string& dir) {
    std::vector<std::string> argv = Words(Env("MINIVIEW_E2E_LAUNCHER"));
    argv.push_back(dir + "/" + ExeName());
    program_ = ChildProcess(argv, {{"DISPLAY", server_->Name()}}, work_ + "/program.log");
  }

  bool Mine(const FoundWindow& w) {
    if (UnderLauncher()) return true;
    const auto pid = WindowPid(d_, w.id);
    return pid && *pid == program_.Pid();
  }

  // The program's viewable main window, found by its class and process: its
  // name changes once the border is gone. Wine's application window (which
  // owns the task bar button, and which Wine maps as one pixel) and the window
  // `except` (a message box) are not it.
  Window FindMain(Window except = 0) {
    for (const FoundWindow& w : ProgramWindows(d_, ExeName())) {
      if (!w.viewable || w.id == except || !Mine(w)) continue;
      const auto g = RootGeometry(d_, w.id);
      if (g && (g->width > 1 || g->height > 1)) return w.id;
    }
    return 0;
  }

  // The viewable window of the program named name (a message box, by its title).
  Window FindViewable(const std::string& name) {
    for (const FoundWindow& w : NamedWindows(d_)) {
      if (w.name == name && w.viewable && Mine(w)) return w.id;
    }
    return 0;
  }

  Window WaitForViewable(const std::string& name, std::chrono::milliseconds timeout = 20s) {
    Window found = 0;
    WaitFor([&] { return (found = FindViewable(name)) != 0 || !program_.Running(); }, Scaled(timeout));
    return found;
  }

  // The main window once it shows, shaped to the skin's size.
  Window WaitForShapedMain(const Mask& skin) {
    Window w = 0;
    const bool ok = WaitFor(
        [&] {
          w = FindMain();
          if (!w) return !program_.Running();
          const auto g = RootGeometry(d_, w);
          return g && g->width == skin.width && g->height == skin.height;
        },
        Scaled(20s));
    EXPECT_TRUE(ok && w) << "the shaped main window did not show";
    main_ = ok ? w : 0;
    return main_;
  }

  gfx::Bitmap Shot(Window w) {
    const auto g = RootGeometry(d_, w);
    if (!g) return {};
    return Screenshot(d_, *g);
  }

  // Waits until a screenshot of the window equals one of the frames the test
  // accepts; hands back the numbers of the frames it equals.
  std::vector<int> WaitForFrame(Window w, const FrameSet& frames, const Mask& mask,
                                const std::function<bool(const std::vector<int>&)>& accept, const std::string& what,
                                std::chrono::milliseconds timeout = 20s) {
    std::vector<int> matches;
    gfx::Bitmap last;
    const bool ok = WaitFor(
        [&] {
          last = Shot(w);
          matches = frames.Matches(MaskedHash(last, mask));
          return !matches.empty() && accept(matches);
        },
        Scaled(timeout));
    if (!ok) {
      WritePpm(work_ + "/" + what + ".ppm", last);
      ADD_FAILURE() << "no screenshot showed " << what << " (last one: " << work_ << "/" << what << ".ppm)";
      return {};
    }
    return matches;
  }

  // Waits until the window has shown the same pixels for a while (ten timer
  // periods); the hash of those pixels.
  std::optional<std::uint64_t> WaitForStill(Window w, const Mask& mask) {
    constexpr auto kStill = 330ms;
    std::uint64_t previous = MaskedHash(Shot(w), mask);
    auto since = std::chrono::steady_clock::now();
    std::optional<std::uint64_t> result;
    WaitFor(
        [&] {
          const std::uint64_t h = MaskedHash(Shot(w), mask);
          const auto now = std::chrono::steady_clock::now();
          if (h != previous) {
            previous = h;
            since = now;
          } else if (now - since >= kStill) {
            result = h;
          }
          return result.has_value();
        },
        Scaled(20s));
    return result;
  }

  // Waits until the keyboard goes to the main window, as it does for a program
  // just started on a desktop.
  void WaitForFocus(Window w) {
    EXPECT_TRUE(WaitFor([&] { return Related(d_, FocusWindow(d_), w); }, Scaled(10s)))
        << "the main window never got the keyboard";
  }

  // Closed the window manager's way, the program ends with status 0 and, in a
  // sanitizer build, with nothing to report.
  void ExpectCleanExitOnClose(Window w) {
    SendDeleteWindow(d_, w);
    const auto status = program_.WaitExit(Scaled(20s));
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, 0) << "signal " << program_.TermSignal();
    std::ifstream log(work_ + "/program.log");
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
  }

  std::string work_;
  std::unique_ptr<XServer> server_;
  Display* d_ = nullptr;
  ChildProcess program_;
  Window main_ = 0;
};

// Skin points: opaque (or transparent) with a margin of the same kind around
// them, outside the viewport.
std::optional<gfx::Point> FindSkinPoint(const Mask& mask, bool opaque, const gfx::Rect& avoid, int margin = 12) {
  for (int y = mask.height - 1 - margin; y >= margin; --y) {
    for (int x = margin; x < mask.width - margin; ++x) {
      if (x + margin >= avoid.left && x - margin < avoid.Right() && y + margin >= avoid.top &&
          y - margin < avoid.Bottom())
        continue;
      bool same = true;
      for (int dy = -margin; dy <= margin && same; ++dy)
        for (int dx = -margin; dx <= margin && same; ++dx) same = mask.At(x + dx, y + dy) == opaque;
      if (same) return gfx::Point{x, y};
    }
  }
  return std::nullopt;
}

gfx::Rect ViewportOf(const std::string& setDir) {
  std::ifstream def(setDir + "/teste.def");
  std::vector<int> v;
  for (std::string line; std::getline(def, line) && v.size() < 4;) v.push_back(std::atoi(line.c_str()));
  std::ifstream bmp(setDir + "/teste1.bmp", std::ios::binary);
  unsigned char h[26] = {};
  bmp.read(reinterpret_cast<char*>(h), sizeof h);
  const auto le32 = [&](int o) {
    return static_cast<int>(h[o] | (h[o + 1] << 8) | (h[o + 2] << 16) | (h[o + 3] << 24));
  };
  const int w = le32(18), hgt = le32(22);
  return {v.size() > 2 ? v[2] : 0, v.size() > 3 ? v[3] : 0, w, hgt < 0 ? -hgt : hgt};
}

// --- the window's outline ---------------------------------------------------

class Outline : public E2eTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Outline, WindowOutlineEqualsTheSkinsOpaqueRunsAtItsPlace) {
  const std::string dir = SetDir(GetParam());
  const Mask skin = SkinMask(dir);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  std::optional<gfx::Rect> outer;
  WaitFor(
      [&] {
        outer = OuterGeometry(d_, w);
        return outer && *outer == gfx::Rect{kFormLeft, kFormTop, skin.width, skin.height};
      },
      Scaled(10s));
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->left, kFormLeft);
  EXPECT_EQ(outer->top, kFormTop);
  EXPECT_EQ(outer->width, skin.width);
  EXPECT_EQ(outer->height, skin.height);
  // Borderless, the window is named in the task list by the program's title.
  // (Under Wine the task bar button belongs to the application window, and
  // the main window keeps its caption.)
  EXPECT_EQ(WindowName(d_, w), UnderLauncher() ? "Form1" : ui::ProgramTitle(ExeName()));
  // Task bars and window switchers show the program's icon.
  const auto icons = IconSizes(d_, w);
  EXPECT_NE(std::find(icons.begin(), icons.end(), std::pair<long, long>{32, 32}), icons.end())
      << "no 32 x 32 picture in _NET_WM_ICON";
  EXPECT_EQ(MotifDecorations(d_, w).value_or(-1), 0) << "the border was not removed";
  const auto outline = OutlineMask(d_, w, skin.width, skin.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) differing += outline[i] != skin.inside[i];
  EXPECT_EQ(differing, 0u) << "pixels where the outline and the skin's opaque runs differ";
}

INSTANTIATE_TEST_SUITE_P(Sets, Outline, ::testing::Values("hloop", "vloop", "steer", "pages", "fixed"),
                         [](const auto& info) { return info.param; });

// --- the viewport's frames ------------------------------------------------------

struct LoopCase {
  const char* set;
  int ticks;  // one loop of the scene and some
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.set; }

class Frames : public E2eTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Frames, ScreenshotsShowHeadlessFramesInOrder) {
  const std::string dir = SetDir(GetParam().set);
  const Mask skin = SkinMask(dir);
  const FrameSet frames = ExpectedFrames(dir, GetParam().ticks, {}, skin, ExeName());
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const auto first = WaitForFrame(
      w, frames, skin, [](const auto&) { return true; }, "any_frame");
  ASSERT_FALSE(first.empty());
  const int earliest = first.front();
  // A later screenshot shows a later frame: the animation runs forwards.
  WaitForFrame(
      w, frames, skin, [&](const std::vector<int>& m) { return m != first && m.back() > earliest; }, "later_frame");
}

INSTANTIATE_TEST_SUITE_P(Sets, Frames, ::testing::Values(LoopCase{"hloop", 240 + 60}, LoopCase{"vloop", 180 + 60}),
                         [](const auto& info) { return std::string(info.param.set); });

// --- keys -----------------------------------------------------------------------

struct KeyCase {
  const char* set;
  unsigned long keySym;
  const char* key;  // the headless timeline's name of it
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.set << " " << c.key; }

class Keys : public E2eTest, public ::testing::WithParamInterface<KeyCase> {};

// Holding the key for some ticks gives the frame the headless runner shows after
// as many ticks with the key held: nothing but the key moves in these sets.
TEST_P(Keys, HoldingAnArrowKeyMovesTheSpriteOrTheScene) {
  const KeyCase& c = GetParam();
  const std::string dir = SetDir(c.set);
  const Mask skin = SkinMask(dir);
  constexpr int kTicks = 90;
  app::Timeline held;
  held.keys = app::ParseKeyTimeline("1-" + std::to_string(kTicks) + ":" + c.key);
  const FrameSet frames = ExpectedFrames(dir, kTicks, held, skin, ExeName());
  const FrameSet idle = ExpectedFrames(dir, 2, {}, skin, ExeName());
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  WaitForFocus(w);
  // Ticks run, nothing moved yet.
  ASSERT_FALSE(WaitForFrame(
                   w, idle, skin, [](const auto& m) { return m.back() >= 1; }, "idle_frame")
                   .empty());
  ASSERT_NE(frames.hashes[1], idle.hashes[1]) << "the key moves nothing in this set";
  PressKey(d_, c.keySym);
  const auto moved = WaitForFrame(
      w, frames, skin, [](const auto& m) { return m.front() >= 2; }, "moved_frame");
  ReleaseKey(d_, c.keySym);
  ASSERT_FALSE(moved.empty());
  // Released, it stops where it got to: on a frame of the same run.
  const auto still = WaitForStill(w, skin);
  ASSERT_TRUE(still) << "the window kept changing after the key's release";
  EXPECT_FALSE(frames.Matches(*still).empty()) << "it stopped on no frame of the run";
}

INSTANTIATE_TEST_SUITE_P(Sets, Keys,
                         ::testing::Values(KeyCase{"fixed", XK_Right, "Right"}, KeyCase{"fixed", XK_Left, "Left"},
                                           KeyCase{"fixed", XK_Up, "Up"}, KeyCase{"fixed", XK_Down, "Down"},
                                           KeyCase{"steer", XK_Right, "Right"}, KeyCase{"steer", XK_Down, "Down"}),
                         [](const auto& info) { return std::string(info.param.set) + "_" + info.param.key; });

using FocusLoss = E2eTest;

// Keys released while another window has the keyboard never reach the program:
// losing the keyboard lets every held key go.
TEST_F(FocusLoss, AKeyHeldWhenTheWindowLosesTheKeyboardCountsAsReleased) {
  if (UnderLauncher()) GTEST_SKIP() << "a test of the X11 build";
  const std::string dir = SetDir("steer");
  const Mask skin = SkinMask(dir);
  constexpr int kTicks = 200;  // well past the scene's right edge
  app::Timeline held;
  held.keys = app::ParseKeyTimeline("1-" + std::to_string(kTicks) + ":Right");
  const FrameSet frames = ExpectedFrames(dir, kTicks, held, skin, ExeName());
  const std::uint64_t atEdge = frames.hashes.back();
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  WaitForFocus(w);
  PressKey(d_, XK_Right);
  const auto moved = WaitForFrame(
      w, frames, skin, [](const auto& m) { return m.front() >= 2; }, "moving");
  MoveFocusAway(d_);
  ReleaseKey(d_, XK_Right);
  ASSERT_FALSE(moved.empty());
  // The view stops short of the edge it would reach if the key stayed held.
  const auto still = WaitForStill(w, skin);
  ASSERT_TRUE(still);
  EXPECT_FALSE(frames.Matches(*still).empty());
  EXPECT_NE(*still, atEdge) << "the key stayed held after the window lost the keyboard";
}

using Pages = E2eTest;

TEST_F(Pages, F4TurnsToTheNextPagesAndF1BackToTheFirst) {
  const std::string dir = SetDir("pages");
  const Mask skin = SkinMask(dir);
  app::Timeline timeline;
  timeline.keys = app::ParseKeyTimeline("1-6:F4,7-12:F1");
  const FrameSet frames = ExpectedFrames(dir, 12, timeline, skin, ExeName());
  ASSERT_NE(frames.hashes[6], frames.hashes[12]) << "the set has a single page";
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  WaitForFocus(w);
  ASSERT_FALSE(WaitForFrame(
                   w, frames, skin, [](const auto& m) { return m.back() >= 1; }, "first_page")
                   .empty());
  PressKey(d_, XK_F4);
  const auto last = WaitForFrame(
      w, frames, skin,
      [&](const auto& m) { return frames.hashes[static_cast<std::size_t>(m.front())] == frames.hashes[6]; },
      "last_page");
  ReleaseKey(d_, XK_F4);
  ASSERT_FALSE(last.empty());
  PressKey(d_, XK_F1);
  const auto back = WaitForFrame(
      w, frames, skin,
      [&](const auto& m) { return frames.hashes[static_cast<std::size_t>(m.front())] == frames.hashes[12]; },
      "back_on_first_page");
  ReleaseKey(d_, XK_F1);
  EXPECT_FALSE(back.empty());
}

// --- a window nobody can see -------------------------------------------------------

// Frames drawn into the window, counted by the server's record of the
// program's requests; the count moves while the window is in sight.
std::unique_ptr<DrawCounter> CountDrawing(const std::string& displayName, Window w) {
  auto drawn = std::make_unique<DrawCounter>(displayName, w);
  EXPECT_TRUE(drawn->Recording()) << "the X server records no requests";
  EXPECT_TRUE(drawn->WaitForMoreThan(3, Scaled(10s))) << "nothing drawn into the window in sight";
  return drawn;
}

// Enough puts for some ten frames: whole frames of a loop are one put or a few.
constexpr long kFramesComing = 10;

using Minimise = E2eTest;

// Minimised, the window draws nothing while its ticks go on; restored, the
// first frame it shows is that of the state it has reached, not the one it
// was minimised with.
TEST_F(Minimise, RestoredWindowShowsTheFrameItHasReachedNotTheOneItLeft) {
  if (WantedWm() != WindowManager::Openbox) GTEST_SKIP() << "minimising takes a window manager";
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const FrameSet frames = ExpectedFrames(dir, 300, {}, skin, ExeName());
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const auto drawn = CountDrawing(server_->Name(), w);
  ASSERT_FALSE(HasFailure());
  const auto before = WaitForFrame(
      w, frames, skin, [](const auto&) { return true; }, "frame_before");
  ASSERT_FALSE(before.empty());
  const std::uint64_t left = MaskedHash(Shot(w), skin);

  XIconifyWindow(d_, w, DefaultScreen(d_));
  XFlush(d_);
  ASSERT_TRUE(WaitFor([&] { return !Viewable(d_, w); }, Scaled(10s))) << "the window was not minimised";
  // A second or more of ticks at two pixels each, with nothing drawn (both
  // builds know a minimised window is not seen): the loop moves on by some
  // 60 pixels.
  const long atMinimise = drawn->Count();
  EXPECT_TRUE(drawn->WaitForStill(1s, Scaled(8s)))
      << "the program kept drawing while minimised: " << drawn->Count() - atMinimise << " puts";
  std::printf("draw requests while minimised: %ld\n", drawn->Count() - atMinimise);
  ASSERT_TRUE(program_.Running());

  // Restored as a task bar does it: the program's minimised windows (under
  // Wine also the one that owns the task bar button) asked to be active
  // again, and mapped.
  for (const FoundWindow& found : ProgramWindows(d_, ExeName())) {
    if (found.viewable || !Mine(found)) continue;
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = found.id;
    activate.xclient.message_type = XInternAtom(d_, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;  // from a pager or task bar
    XSendEvent(d_, DefaultRootWindow(d_), False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XMapWindow(d_, found.id);
  }
  XFlush(d_);
  ASSERT_TRUE(WaitFor([&] { return Viewable(d_, w); }, Scaled(10s))) << "the window did not come back";
  // The first picture of a frame it shows is a later one than it left.
  const auto restored = WaitForFrame(
      w, frames, skin, [](const auto&) { return true; }, "restored");
  ASSERT_FALSE(restored.empty());
  const std::uint64_t shown = frames.hashes[static_cast<std::size_t>(restored.front())];
  EXPECT_NE(shown, left) << "the restored window showed the frame it was minimised with";
  // And it runs on from there.
  WaitForFrame(
      w, frames, skin, [&](const auto& m) { return frames.hashes[static_cast<std::size_t>(m.front())] != shown; },
      "running_after_restore");
}

// --- another window over the program's ----------------------------------------

// A window of another program placed over part of the desktop, as a client
// the window manager leaves alone (override-redirect): it takes no keyboard.
class CoverWindow {
 public:
  CoverWindow(Display* d, const gfx::Rect& rootArea) : d_(d) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(d, DefaultScreen(d));
    id_ = XCreateWindow(d, DefaultRootWindow(d), rootArea.left, rootArea.top, static_cast<unsigned>(rootArea.width),
                        static_cast<unsigned>(rootArea.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, id_);
    XSync(d, False);
  }
  ~CoverWindow() { Remove(); }
  CoverWindow(const CoverWindow&) = delete;
  CoverWindow& operator=(const CoverWindow&) = delete;
  void Remove() {
    if (id_ == 0) return;
    XDestroyWindow(d_, id_);
    XSync(d_, False);
    id_ = 0;
  }

 private:
  Display* d_;
  Window id_ = 0;
};

// The runs of red pixels (the sprite's colour) along one row of a picture:
// each as its first x and its length.
std::vector<std::pair<int, int>> RedRuns(const gfx::Bitmap& picture, int y, int fromX, int width) {
  std::vector<std::pair<int, int>> runs;
  for (int x = fromX; x < fromX + width && x < picture.Width(); ++x) {
    const gfx::Colour c = picture.PixelAt(x, y);
    const bool red = gfx::RedOf(c) > 200 && gfx::GreenOf(c) < 60 && gfx::BlueOf(c) < 60;
    if (!red) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == x) {
      ++runs.back().second;
    } else {
      runs.push_back({x, 1});
    }
  }
  return runs;
}

void WriteSetFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

bool SamePicture(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
  return true;
}

// A 24-bit BMP of one colour.
std::string SolidBmp(int width, int height, gfx::Colour colour) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string b;
  const auto u16 = [&b](unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  };
  const auto u32 = [&](unsigned v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  b += "BM";
  u32(static_cast<unsigned>(54 + stride * height));
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<unsigned>(width));
  u32(static_cast<unsigned>(height));
  u16(1);
  u16(24);
  for (int i = 0; i < 6; ++i) u32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b += static_cast<char>(gfx::BlueOf(colour));
      b += static_cast<char>(gfx::GreenOf(colour));
      b += static_cast<char>(gfx::RedOf(colour));
    }
    b.append(static_cast<std::size_t>(stride - width * 3), '\0');
  }
  return b;
}

// --- the counter of what is drawn, itself -----------------------------------------

// An X image of the display's format over memory of its own.
struct OwnImage {
  OwnImage(Display* d, int width, int height)
      : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4),
        image(XCreateImage(d, DefaultVisual(d, DefaultScreen(d)), static_cast<unsigned>(DefaultDepth(d, 0)), ZPixmap, 0,
                           reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 32, width * 4)) {}
  ~OwnImage() {
    if (!image) return;
    image->data = nullptr;  // the vector's own
    XDestroyImage(image);
  }
  OwnImage(const OwnImage&) = delete;
  OwnImage& operator=(const OwnImage&) = delete;
  std::vector<std::uint8_t> pixels;
  XImage* image;
};

// A put through shared memory, as the X11 build paints.
void SharedMemoryPut(Display* d, Window target, int width, int height) {
  XShmSegmentInfo segment{};
  XImage* image =
      XShmCreateImage(d, DefaultVisual(d, DefaultScreen(d)), static_cast<unsigned>(DefaultDepth(d, 0)), ZPixmap,
                      nullptr, &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  ASSERT_NE(image, nullptr);
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line * height), IPC_CREAT | 0600);
  ASSERT_GE(segment.shmid, 0);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  ASSERT_NE(segment.shmaddr, reinterpret_cast<char*>(-1));
  ASSERT_TRUE(XShmAttach(d, &segment));
  XShmPutImage(d, target, DefaultGC(d, DefaultScreen(d)), image, 0, 0, 0, 0, static_cast<unsigned>(width),
               static_cast<unsigned>(height), False);
  XSync(d, False);
  XShmDetach(d, &segment);
  XSync(d, False);
  shmdt(segment.shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
}

struct DrawingCase {
  const char* name;
  // Draws into the target, a window inside it or another window.
  std::function<void(Display* d, Window target, Window inside, Window other)> draw;
  long counted;  // how many requests of it the counter counts
};

class CountedDrawing : public E2eTest, public ::testing::WithParamInterface<DrawingCase> {};

// What is drawn into a wholly covered window is counted, however it is sent;
// what is drawn elsewhere, or read from the window, is not.
TEST_P(CountedDrawing, EveryRequestThatDrawsIntoTheWindowIsCountedAlsoUnderACover) {
  if (UnderLauncher()) GTEST_SKIP() << "no program takes part: the X11 build's list runs it";
  Display* d = d_;
  const Window root = DefaultRootWindow(d);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const auto window = [&](Window parent, int x, int y, int size) {
    const Window w = XCreateWindow(d, parent, x, y, static_cast<unsigned>(size), static_cast<unsigned>(size), 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(d, w);
    return w;
  };
  const Window target = window(root, 50, 50, 500);
  const Window inside = window(target, 10, 10, 50);
  const Window other = window(root, 600, 50, 100);
  XSync(d, False);
  DrawCounter drawn(server_->Name(), target);
  ASSERT_TRUE(drawn.Recording());
  CoverWindow cover(d, {40, 40, 520, 520});
  GetParam().draw(d, target, inside, other);
  // A last put the counter must see: once it is counted, so is all before it.
  OwnImage sentinel(d, 1, 1);
  XPutImage(d, target, DefaultGC(d, DefaultScreen(d)), sentinel.image, 0, 0, 0, 0, 1, 1);
  XSync(d, False);
  EXPECT_TRUE(drawn.WaitForMoreThan(GetParam().counted, Scaled(5s)));
  EXPECT_EQ(drawn.Count(), GetParam().counted + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CountedDrawing,
    ::testing::Values(
        DrawingCase{"PlainPut",
                    [](Display* d, Window target, Window, Window) {
                      OwnImage image(d, 20, 20);
                      XPutImage(d, target, DefaultGC(d, DefaultScreen(d)), image.image, 0, 0, 0, 0, 20, 20);
                    },
                    1},
        // 400 x 400 x 4 bytes is more than one request holds: Xlib sends
        // three of at most 256 KiB, each of them drawing.
        DrawingCase{"PutInSeveralRequests",
                    [](Display* d, Window target, Window, Window) {
                      OwnImage image(d, 400, 400);
                      XPutImage(d, target, DefaultGC(d, DefaultScreen(d)), image.image, 0, 0, 0, 0, 400, 400);
                    },
                    3},
        DrawingCase{"SharedMemoryPut",
                    [](Display* d, Window target, Window, Window) { SharedMemoryPut(d, target, 300, 300); }, 1},
        DrawingCase{"CopyFromAPixmap",
                    [](Display* d, Window target, Window, Window) {
                      const Pixmap from = XCreatePixmap(d, target, 30, 30, static_cast<unsigned>(DefaultDepth(d, 0)));
                      XCopyArea(d, from, target, DefaultGC(d, DefaultScreen(d)), 0, 0, 30, 30, 5, 5);
                      XFreePixmap(d, from);
                    },
                    1},
        DrawingCase{"FillInsideTheWindow",
                    [](Display* d, Window, Window inside, Window) {
                      XFillRectangle(d, inside, DefaultGC(d, DefaultScreen(d)), 0, 0, 20, 20);
                    },
                    1},
        DrawingCase{"DrawingIntoAnotherWindow",
                    [](Display* d, Window, Window, Window other) {
                      OwnImage image(d, 20, 20);
                      XPutImage(d, other, DefaultGC(d, DefaultScreen(d)), image.image, 0, 0, 0, 0, 20, 20);
                      SharedMemoryPut(d, other, 20, 20);
                      XFillRectangle(d, other, DefaultGC(d, DefaultScreen(d)), 0, 0, 20, 20);
                    },
                    0},
        DrawingCase{"ReadingOrCopyingFromTheWindow",
                    [](Display* d, Window target, Window, Window other) {
                      XCopyArea(d, target, other, DefaultGC(d, DefaultScreen(d)), 0, 0, 30, 30, 0, 0);
                      XImage* read = XGetImage(d, target, 0, 0, 10, 10, AllPlanes, ZPixmap);
                      if (read) XDestroyImage(read);
                    },
                    0}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

using Covered = E2eTest;

// An empty scene draws nothing, so every frame keeps the frames before it: a
// sprite moved while another window wholly covers the program's (which keeps
// the keyboard) leaves its whole trail, shown the moment the window is
// uncovered, as a window never covered shows it.
TEST_F(Covered, ASpriteMovedUnderACoverLeavesItsWholeTrailOverAnEmptyScene) {
  const std::string dir = work_ + "/set";
  fs::copy(SetDir("fixed"), dir, fs::copy_options::recursive);
  // A screen smaller than the empty scene's designed 100 x 100, as the place
  // where a frame's covering was once judged from that size.
  const gfx::Rect viewport{ViewportOf(dir).left, ViewportOf(dir).top, 60, 20};
  WriteSetFile(dir + "/teste1.bmp", SolidBmp(viewport.width, viewport.height, gfx::kWhite));
  WriteSetFile(dir + "/teste2.bmp", "");
  WriteSetFile(dir + "/teste3.bmp", SolidBmp(2, 2, gfx::MakeColour(255, 0, 0)));
  WriteSetFile(dir + "/teste.def", "0\r\n0\r\n" + std::to_string(viewport.left) + "\r\n" +
                                       std::to_string(viewport.top) + "\r\n0\r\n0\r\nxx\r\n");
  const Mask skin = SkinMask(dir);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  WaitForFocus(w);
  const int startX = (viewport.width - 2) / 2;
  const int row = viewport.top + (viewport.height - 2) / 2;
  ASSERT_TRUE(WaitFor([&] { return !RedRuns(Shot(w), row, viewport.left, viewport.width).empty(); }, Scaled(10s)))
      << "the sprite never showed";

  const auto place = RootGeometry(d_, w);
  ASSERT_TRUE(place);
  DrawCounter drawn(server_->Name(), w);
  ASSERT_TRUE(drawn.Recording());
  CoverWindow cover(d_, {place->left - 10, place->top - 10, place->width + 20, place->height + 20});
  std::this_thread::sleep_for(Scaled(300ms));
  const long atCover = drawn.Count();
  PressKey(d_, XK_Right);
  std::this_thread::sleep_for(Scaled(400ms));
  ReleaseKey(d_, XK_Right);
  std::this_thread::sleep_for(Scaled(200ms));
  // The X11 build draws none of the sprite's moves while nobody can see them.
  if (!UnderLauncher()) {
    EXPECT_EQ(drawn.Count(), atCover) << "the program drew while wholly covered";
  }
  cover.Remove();

  ASSERT_TRUE(WaitForStill(w, skin));
  const gfx::Bitmap shown = Shot(w);
  const std::vector<std::pair<int, int>> runs = RedRuns(shown, row, viewport.left, viewport.width);
  if (runs.size() != 1) WritePpm(work_ + "/uncovered.ppm", shown);
  ASSERT_EQ(runs.size(), 1u) << "the trail is broken (" << work_
                             << "/uncovered.ppm): " << ::testing::PrintToString(runs);
  EXPECT_EQ(runs[0].first, viewport.left + startX);
  EXPECT_GE(runs[0].second, 2 + 2 * 4) << "the sprite hardly moved while covered";
}

// Wholly covered, the window is one nobody can see. The X11 build hears so
// from the server and draws nothing until it is uncovered; Windows tells a
// program nothing of windows over its own, so the Windows build draws on
// (what it draws is only counted). Either way its ticks go on, and the frame
// shown on uncovering is the one they have reached.
TEST_F(Covered, AWholeCoverStopsTheDrawingAndUncoveringShowsTheFrameReached) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const FrameSet frames = ExpectedFrames(dir, 300, {}, skin, ExeName());
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const auto drawn = CountDrawing(server_->Name(), w);
  ASSERT_FALSE(HasFailure());
  // Some ten frames counted in sight, then the frame on the screen just
  // before the cover comes.
  const long inSightFrom = drawn->Count();
  const auto inSightAt = std::chrono::steady_clock::now();
  ASSERT_TRUE(drawn->WaitForMoreThan(inSightFrom + kFramesComing, Scaled(5s))) << "the frames stopped in sight";
  std::printf("draw requests in sight: %ld in %.1f s\n", drawn->Count() - inSightFrom,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - inSightAt).count());
  const auto before = WaitForFrame(
      w, frames, skin, [](const auto&) { return true; }, "frame_before");
  ASSERT_FALSE(before.empty());
  const std::uint64_t left = frames.hashes[static_cast<std::size_t>(before.front())];

  const auto place = RootGeometry(d_, w);
  ASSERT_TRUE(place);
  CoverWindow cover(d_, {place->left - 10, place->top - 10, place->width + 20, place->height + 20});
  const long atCover = drawn->Count();
  const auto coveredAt = std::chrono::steady_clock::now();
  if (!UnderLauncher()) {
    // A tick under way when the cover came may still finish its frame; then
    // nothing, for as long as any timer period takes.
    EXPECT_TRUE(drawn->WaitForStill(1s, Scaled(8s)))
        << "the program kept drawing under a whole cover: " << drawn->Count() - atCover << " puts";
  } else {
    WaitFor([&] { return std::chrono::steady_clock::now() - coveredAt >= 1500ms; }, 2s);
  }
  const long whileCovered = drawn->Count() - atCover;
  const double coveredSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - coveredAt).count();
  std::printf("draw requests while wholly covered: %ld in %.1f s\n", whileCovered, coveredSeconds);
  ASSERT_TRUE(program_.Running());

  const long atUncover = drawn->Count();
  cover.Remove();
  const auto uncovered = WaitForFrame(
      w, frames, skin, [](const auto&) { return true; }, "uncovered");
  ASSERT_FALSE(uncovered.empty());
  const std::uint64_t shown = frames.hashes[static_cast<std::size_t>(uncovered.front())];
  EXPECT_NE(shown, left) << "the uncovered window showed the frame it was covered with";
  EXPECT_TRUE(drawn->WaitForMoreThan(atUncover + kFramesComing, Scaled(10s)))
      << "the frames did not come again once uncovered";
}

// A window over part of the program's leaves the rest of it seen: the frames
// keep coming in the viewport's part nobody covers.
TEST_F(Covered, AWindowOverPartOfTheSkinLeavesTheFramesComing) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const gfx::Rect viewport = ViewportOf(dir);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const auto drawn = CountDrawing(server_->Name(), w);
  const auto place = RootGeometry(d_, w);
  ASSERT_TRUE(place);
  // Over the left part of the window up to the viewport's middle.
  CoverWindow cover(d_,
                    {place->left - 10, place->top - 10, viewport.left + viewport.width / 2 + 10, place->height + 20});
  std::this_thread::sleep_for(Scaled(300ms));
  const long atCover = drawn->Count();
  EXPECT_TRUE(drawn->WaitForMoreThan(atCover + kFramesComing, Scaled(5s)))
      << "the program stopped drawing under a partial cover";
  const gfx::Rect seen{place->left + viewport.left + viewport.width / 2 + 1, place->top + viewport.top,
                       viewport.width - viewport.width / 2 - 1, viewport.height};
  const gfx::Bitmap first = Screenshot(d_, seen);
  EXPECT_TRUE(WaitFor([&] { return !SamePicture(Screenshot(d_, seen), first); }, Scaled(5s)))
      << "the viewport's uncovered part stood still under a partial cover";
}

// A window partly off the screen is still seen: the frames keep coming in
// the part of the viewport on the screen.
TEST_F(Covered, AWindowPartlyOffTheScreenKeepsShowingFrames) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const gfx::Rect viewport = ViewportOf(dir);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const auto drawn = CountDrawing(server_->Name(), w);
  // Moved so that the screen's left edge runs through the viewport's middle.
  const int left = -(viewport.left + viewport.width / 2);
  XMoveWindow(d_, w, left, 40);
  XSync(d_, False);
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto g = RootGeometry(d_, w);
        return g && g->left < 0;
      },
      Scaled(5s)))
      << "the window could not be moved partly off the screen";
  std::this_thread::sleep_for(Scaled(300ms));
  const long atMove = drawn->Count();
  EXPECT_TRUE(drawn->WaitForMoreThan(atMove + kFramesComing, Scaled(5s)))
      << "the program stopped drawing partly off the screen";
  const auto place = RootGeometry(d_, w);
  ASSERT_TRUE(place);
  const int seenLeft = std::max(0, place->left + viewport.left);
  const gfx::Rect seen{seenLeft, place->top + viewport.top, place->left + viewport.left + viewport.width - seenLeft,
                       viewport.height};
  ASSERT_GT(seen.width, 0);
  const gfx::Bitmap first = Screenshot(d_, seen);
  EXPECT_TRUE(WaitFor([&] { return !SamePicture(Screenshot(d_, seen), first); }, Scaled(5s)))
      << "the viewport's part on the screen stood still";
}

// --- dragging ---------------------------------------------------------------------

class Drag : public E2eTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Drag, DraggingTheSkinMovesTheWindowByThePointersMovement) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const auto grip = FindSkinPoint(skin, true, ViewportOf(dir));
  ASSERT_TRUE(grip) << "the skin has no opaque spot outside the viewport";
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const gfx::Rect start = *OuterGeometry(d_, w);
  MovePointer(d_, start.left + grip->x, start.top + grip->y);
  PressButton(d_, GetParam());
  // Step by step, each step waited for: the window follows exactly.
  // Steps smaller than the grip's margin: without a grab (right button) the
  // pointer must stay over the skin.
  const int steps[][2] = {{6, 4}, {6, 4}, {-3, 9}, {10, -4}, {0, 6}, {-10, -8}};
  int dx = 0, dy = 0;
  for (const auto& s : steps) {
    dx += s[0];
    dy += s[1];
    MovePointer(d_, start.left + grip->x + dx, start.top + grip->y + dy);
    const bool followed = WaitFor(
        [&] {
          const auto g = OuterGeometry(d_, w);
          return g && g->left == start.left + dx && g->top == start.top + dy;
        },
        Scaled(10s));
    ASSERT_TRUE(followed) << "the window did not follow the pointer to " << dx << "," << dy;
  }
  ReleaseButton(d_, GetParam());
  // Released, the window stays put when the pointer moves on.
  MovePointer(d_, start.left + grip->x + dx + 30, start.top + grip->y + dy + 30);
  const auto after = OuterGeometry(d_, w);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->left, start.left + dx);
  EXPECT_EQ(after->top, start.top + dy);
}

// Moves sent faster than the program follows them queue up while the window
// moves: each must count from where the pointer really is, or the window jumps.
// (With the left button: the pointer is grabbed, so a window that lags behind
// it, as under a window manager, still gets every move.)
using FastDrag = E2eTest;

TEST_F(FastDrag, AFastDragEndsExactlyWhereThePointerWent) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const auto grip = FindSkinPoint(skin, true, ViewportOf(dir));
  ASSERT_TRUE(grip);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const gfx::Rect start = *OuterGeometry(d_, w);
  MovePointer(d_, start.left + grip->x, start.top + grip->y);
  PressButton(d_, Button1);
  // Small steps, sent without waiting.
  int dx = 0, dy = 0;
  for (int i = 0; i < 40; ++i) {
    dx += 3;
    dy += (i % 2) ? 2 : 1;
    MovePointer(d_, start.left + grip->x + dx, start.top + grip->y + dy);
  }
  const bool arrived = WaitFor(
      [&] {
        const auto g = OuterGeometry(d_, w);
        return g && g->left == start.left + dx && g->top == start.top + dy;
      },
      Scaled(10s));
  ReleaseButton(d_, Button1);
  const auto g = OuterGeometry(d_, w);
  ASSERT_TRUE(g);
  EXPECT_TRUE(arrived) << "the window ended at " << g->left - start.left << "," << g->top - start.top
                       << " from its start, the pointer at " << dx << "," << dy;
}

INSTANTIATE_TEST_SUITE_P(Buttons, Drag, ::testing::Values(Button1, Button3),
                         [](const auto& info) { return info.param == Button1 ? "left" : "right"; });

using Holes = E2eTest;

TEST_F(Holes, APressInACutAwayPartMovesNothing) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  const auto hole = FindSkinPoint(skin, false, {0, 0, 0, 0}, 3);
  const auto grip = FindSkinPoint(skin, true, ViewportOf(dir));
  ASSERT_TRUE(hole && grip);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  const gfx::Rect start = *OuterGeometry(d_, w);
  // With no window manager the desktop is ours to watch: the press must land
  // on it, through the hole.
  const bool watchDesktop = !server_->HasWindowManager();
  const Window desktop = DefaultRootWindow(d_);
  if (watchDesktop) {
    XSelectInput(d_, desktop, ButtonPressMask);
    XSync(d_, False);
  }
  MovePointer(d_, start.left + hole->x, start.top + hole->y);
  PressButton(d_, Button1);
  MovePointer(d_, start.left + hole->x + 25, start.top + hole->y + 15);
  ReleaseButton(d_, Button1);
  if (watchDesktop) {
    XEvent ev;
    const bool reached =
        WaitFor([&] { return XCheckTypedWindowEvent(d_, desktop, ButtonPress, &ev) == True; }, Scaled(10s));
    EXPECT_TRUE(reached) << "the press in the hole did not reach the desktop";
    XSelectInput(d_, desktop, NoEventMask);
  }
  // Then a drag on the skin: events are taken in order, so once it has been
  // followed the press in the hole has had its chance to move the window.
  MovePointer(d_, start.left + grip->x, start.top + grip->y);
  PressButton(d_, Button1);
  MovePointer(d_, start.left + grip->x + 5, start.top + grip->y + 5);
  const bool followed = WaitFor(
      [&] {
        const auto g = OuterGeometry(d_, w);
        return g && g->left == start.left + 5 && g->top == start.top + 5;
      },
      Scaled(10s));
  ReleaseButton(d_, Button1);
  EXPECT_TRUE(followed) << "the window moved by more than the drag on the skin";
}

// --- start-up failures --------------------------------------------------------------

enum class Answer { Enter, Space, Escape, ClickOk, Close };

struct FailureCase {
  const char* name;
  std::function<void(const std::string& dir)> breakSet;
  Answer answer;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StartUpFailure : public E2eTest, public ::testing::WithParamInterface<FailureCase> {};

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

void AnswerBox(Display* d, Window box, Answer answer) {
  switch (answer) {
    case Answer::Enter:
      PressKey(d, XK_Return);
      ReleaseKey(d, XK_Return);
      break;
    case Answer::Space:
      PressKey(d, XK_space);
      ReleaseKey(d, XK_space);
      break;
    case Answer::Escape:
      PressKey(d, XK_Escape);
      ReleaseKey(d, XK_Escape);
      break;
    case Answer::Close: SendDeleteWindow(d, box); break;
    case Answer::ClickOk: {
      // The single button sits centred near the bottom edge of the box.
      const auto g = RootGeometry(d, box);
      if (!g) return;
      MovePointer(d, g->left + g->width / 2, g->top + g->height - 26);
      PressButton(d, Button1);
      ReleaseButton(d, Button1);
      break;
    }
  }
}

TEST_P(StartUpFailure, ShowsABoxTitledWithTheProgramsTitleThenTheBorderedStillForm) {
  const FailureCase& c = GetParam();
  // A broken copy of a set, with its own copy of the program.
  const std::string dir = work_ + "/set";
  fs::copy(SetDir("hloop"), dir, fs::copy_options::recursive);
  c.breakSet(dir);
  const std::string title = ui::ProgramTitle(ExeName());
  Start(dir);
  const Window box = WaitForViewable(title);
  ASSERT_NE(box, 0u) << "no message box titled \"" << title << "\"";
  EXPECT_EQ(FindMain(box), 0u) << "the main window showed before the box";
  if (c.answer != Answer::Close && c.answer != Answer::ClickOk) {
    EXPECT_TRUE(WaitFor([&] { return Related(d_, FocusWindow(d_), box); }, Scaled(10s)))
        << "the box did not get the keyboard";
  }
  // A dialog of fixed size, centred on the screen (its frame too, if any).
  const auto boxInner = RootGeometry(d_, box);
  const auto boxOuter = OuterGeometry(d_, box);
  ASSERT_TRUE(boxInner && boxOuter);
  const int screenW = DisplayWidth(d_, DefaultScreen(d_));
  const int screenH = DisplayHeight(d_, DefaultScreen(d_));
  EXPECT_LE(std::abs(2 * boxOuter->left + boxOuter->width - screenW), 2) << "not centred across";
  EXPECT_LE(std::abs(2 * boxOuter->top + boxOuter->height - screenH), 2) << "not centred down";
  if (!UnderLauncher()) {
    const auto types = WindowTypes(d_, box);
    EXPECT_NE(std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DIALOG"), types.end());
    EXPECT_TRUE(FixedSize(d_, box, boxInner->width, boxInner->height));
  }
  AnswerBox(d_, box, c.answer);
  Window w = 0;
  WaitFor([&] { return (w = FindMain(box)) != 0 || !program_.Running(); }, Scaled(20s));
  ASSERT_NE(w, 0u) << "the main window did not open after the box";
  // Still bordered, its title bar says "Form1".
  EXPECT_EQ(WindowName(d_, w), "Form1");
  main_ = w;
  // (By the box's own window: under Wine the application window, which owns
  // the task bar button, bears the same title.)
  EXPECT_FALSE(Viewable(d_, box)) << "the box stayed";
  // Bordered: no request to drop the decorations, the designed place and size.
  EXPECT_NE(MotifDecorations(d_, w).value_or(-1), 0);
  // A window manager may settle the frame just after the window shows.
  std::optional<gfx::Rect> outer;
  WaitFor(
      [&] {
        outer = OuterGeometry(d_, w);
        return outer && *outer == gfx::Rect{kFormLeft, kFormTop, kFormWidth, kFormHeight};
      },
      Scaled(10s));
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->left, kFormLeft);
  EXPECT_EQ(outer->top, kFormTop);
  EXPECT_EQ(outer->width, kFormWidth);
  EXPECT_EQ(outer->height, kFormHeight);
  if (server_->HasWindowManager()) {
    const auto extents = FrameExtents(d_, w);
    ASSERT_TRUE(extents);
    EXPECT_GT((*extents)[2], 0) << "no title bar";
  }
  // Unanimated: once painted, the window shows the same pixels over several
  // timer periods.
  const auto inner = RootGeometry(d_, w);
  ASSERT_TRUE(inner);
  const Mask whole{inner->width, inner->height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(inner->width * inner->height), 1)};
  // (Its first paint may come a little after it shows.)
  const auto still = WaitForStill(w, whole);
  ASSERT_TRUE(still) << "the window keeps changing";
  WaitFor([&] { return false; }, 500ms);  // 15 timer periods more: time for a tick to show
  EXPECT_EQ(MaskedHash(Shot(w), whole), *still) << "the window animates";
  ExpectCleanExitOnClose(w);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, StartUpFailure,
    ::testing::Values(
        FailureCase{"MissingPicture", [](const std::string& d) { fs::remove(d + "/teste2.bmp"); }, Answer::Enter},
        FailureCase{"PictureNotBmp", [](const std::string& d) { WriteFile(d + "/teste1.bmp", "not a picture at all"); },
                    Answer::ClickOk},
        FailureCase{"LayoutLineNotANumber",
                    [](const std::string& d) { WriteFile(d + "/teste.def", "0\n0\n4O\n48\n2\n1\nxx\n"); },
                    Answer::Escape},
        FailureCase{"SixLineLayout", [](const std::string& d) { WriteFile(d + "/teste.def", "0\n0\n40\n48\n2\n1\n"); },
                    Answer::Close},
        FailureCase{"MissingSkin", [](const std::string& d) { fs::remove(d + "/teste0.bmp"); }, Answer::Space},
        // A FIFO that nobody writes cannot be opened: the box comes at once.
        FailureCase{"FifoAsLayout",
                    [](const std::string& d) {
                      fs::remove(d + "/teste.def");
                      ASSERT_EQ(mkfifo((d + "/teste.def").c_str(), 0600), 0);
                    },
                    Answer::Enter}),
    [](const auto& info) { return std::string(info.param.name); });

// --- layout text of any length --------------------------------------------------------

struct LongTextCase {
  const char* name;
  std::function<std::string()> layout;                     // the file's bytes
  std::function<std::string(const std::string&)> badLine;  // the line the message quotes
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }

class LongLayoutText : public E2eTest, public ::testing::WithParamInterface<LongTextCase> {};

// The line of the layout file a (0-based) as the program reads it: the text
// ends at a zero byte, a line at a carriage return or a line feed.
std::string LineOf(const std::string& bytes, int index) {
  const std::string text = bytes.substr(0, bytes.find('\0'));
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find_first_of("\r\n", start);
    start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
  }
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

// A line too long to draw at once gives the box all the same: on the screen,
// its exact message kept in full where a program can read it, answering at
// once; the bordered window follows and closes with status 0.
TEST_P(LongLayoutText, ShowsTheBoxOnTheScreenAndEndsNormally) {
  const std::string dir = work_ + "/set";
  fs::copy(SetDir("hloop"), dir, fs::copy_options::recursive);
  const std::string layout = GetParam().layout();
  WriteFile(dir + "/teste.def", layout);
  const std::string title = ui::ProgramTitle(ExeName());
  Start(dir);
  const Window box = WaitForViewable(title, 60s);
  ASSERT_NE(box, 0u) << "no message box titled \"" << title << "\"";
  const auto outer = OuterGeometry(d_, box);
  ASSERT_TRUE(outer);
  EXPECT_LE(outer->width, DisplayWidth(d_, DefaultScreen(d_)));
  EXPECT_LE(outer->height, DisplayHeight(d_, DefaultScreen(d_)));
  if (!UnderLauncher()) {
    const std::optional<std::string> message = Utf8Property(d_, box, "_MINIVIEW_MESSAGE");
    ASSERT_TRUE(message) << "the box keeps no message";
    const std::string expected = "'" + GetParam().badLine(layout) + "' is not a valid integer value.";
    EXPECT_EQ(message->size(), expected.size());
    EXPECT_TRUE(*message == expected) << "not the exact message";
  }
  AnswerBox(d_, box, Answer::Close);
  Window w = 0;
  WaitFor([&] { return (w = FindMain(box)) != 0 || !program_.Running(); }, Scaled(20s));
  ASSERT_NE(w, 0u) << "the main window did not open after the box";
  EXPECT_EQ(WindowName(d_, w), "Form1");
  ExpectCleanExitOnClose(w);
}

// A picture's bytes: a BMP header, then pixels of every value but the line
// ends and zero for the first megabytes, so the first line is megabytes long.
std::string TenMegabytePicture() {
  std::string bytes = "BM\x36\x20\xA0\x01\x01\x01\x01\x01\x36\x01\x01\x01\x28\x01\x01\x01";
  std::uint32_t state = 12345;
  while (bytes.size() < 10u << 20) {
    state = state * 1103515245u + 12345u;
    char c = static_cast<char>(state >> 24);
    if (bytes.size() < 6u << 20 && (c == '\0' || c == '\r' || c == '\n')) c = '\x7F';
    bytes += c;
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LongLayoutText,
    ::testing::Values(
        LongTextCase{"Digits300k", [] { return "0\n0\n" + std::string(300000, '1') + "\n48\n2\n1\nxx\n"; },
                     [](const std::string& l) { return LineOf(l, 2); }},
        LongTextCase{"Digits50m",
                     [] { return "0\r\n0\r\n" + std::string(50000000, '1') + "\r\n48\r\n2\r\n1\r\nxx\r\n"; },
                     [](const std::string& l) { return LineOf(l, 2); }},
        LongTextCase{"Picture10mb", [] { return TenMegabytePicture(); },
                     [](const std::string& l) { return LineOf(l, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- closing ------------------------------------------------------------------------

using Closing = E2eTest;

TEST_F(Closing, TheWindowManagersCloseEndsTheProgramWithStatusZero) {
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  Start(dir);
  const Window w = WaitForShapedMain(skin);
  ASSERT_NE(w, 0u);
  ExpectCleanExitOnClose(w);
}

// --- what only the X11 build does ----------------------------------------------------

class NoTrueColour : public E2eTest {
  int ServerDepth() const override { return 8; }
};

TEST_F(NoTrueColour, ADisplayWithoutTrueColourIsReportedInABoxAndEndsTheProgram) {
  if (UnderLauncher()) GTEST_SKIP() << "a test of the X11 build";
  Start(SetDir("hloop"));
  const Window box = WaitForViewable(ui::ProgramTitle(ExeName()));
  ASSERT_NE(box, 0u);
  SendDeleteWindow(d_, box);
  const auto status = program_.WaitExit(Scaled(20s));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 1);
  std::ifstream log(work_ + "/program.log");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
}

using LostServer = E2eTest;

TEST_F(LostServer, LosingTheDisplayEndsTheProgramWithStatusOneAndOneLine) {
  if (UnderLauncher()) GTEST_SKIP() << "a test of the X11 build";
  const std::string dir = SetDir("hloop");
  const Mask skin = SkinMask(dir);
  Start(dir);
  ASSERT_NE(WaitForShapedMain(skin), 0u);
  const std::string display = server_->Name();
  main_ = 0;
  d_ = nullptr;
  server_.reset();  // the X server goes away under the running program
  const auto status = program_.WaitExit(Scaled(20s));
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_EQ(*status, 1);
  std::ifstream log(work_ + "/program.log");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_NE(output.find(display), std::string::npos) << output;
}

}  // namespace
}  // namespace e2e
