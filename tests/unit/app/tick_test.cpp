// Whole ticks through the form on the fake backend: the frame composed, keyed
// and shown in the screen picture's own format; the page pause with its pending
// events and its sleep; the timer never catching up in a burst.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "core_support.h"

namespace {

using coretest::AssetSet;
using coretest::Program;
using coretest::TempDir;
using platform::fake::CallKind;

// The frame a tick shows: the view window of the scene from (sceneX, 0), joined
// at the scene's right edge, with the sprite over it where it is not magenta.
gfx::Bitmap LoopFrame(const AssetSet& set, int sceneX, gfx::Point spriteAt) {
  gfx::Bitmap frame(set.screen.Width(), set.screen.Height());
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      frame.SetPixel(x, y, set.scene.PixelAt((sceneX + x) % set.scene.Width(), y));
    }
  }
  for (int y = 0; y < set.sprite.Height(); ++y) {
    for (int x = 0; x < set.sprite.Width(); ++x) {
      if (!set.sprite.IsKeyColour(x, y)) frame.SetPixel(spriteAt.x + x, spriteAt.y + y, set.sprite.PixelAt(x, y));
    }
  }
  return frame;
}

TEST(Tick, HorizontalLoopShowsEachFrameInTheViewport) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());

  const gfx::Bitmap before = coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, set.screen);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), before));

  // Step 3 over a 60-wide scene: origins 0, 3, ..., 57, then 60 wraps to 0.
  for (int tick = 0; tick < 21; ++tick) {
    const int origin = program.Viewer().sceneX;
    program.Tick();
    const gfx::Bitmap frame = LoopFrame(set, origin, {7, 6});
    ASSERT_TRUE(coretest::SamePixels(program.form->screen.Picture(), frame)) << "tick " << tick;
    ASSERT_TRUE(coretest::SamePixels(program.os.Shown(),
                                     coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, frame)))
        << "tick " << tick;
  }
  EXPECT_EQ(program.Viewer().sceneX, 3);
  // The tick asks for its repaint; it never handles events or pauses itself.
  EXPECT_TRUE(program.Log({CallKind::HandlePendingEvents, CallKind::Sleep}).empty());
}

TEST(Tick, ArrowKeysMoveTheSpriteWhileTheSceneLoops) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.os.SetKeyHeld(platform::kVkRight, true);
  program.os.SetKeyHeld(platform::kVkUp, true);
  program.Tick();
  EXPECT_EQ(program.Viewer().spriteX, 9);
  EXPECT_EQ(program.Viewer().spriteY, 4);
  EXPECT_EQ(program.Viewer().sceneX, 3);
  EXPECT_TRUE(coretest::SamePixels(program.form->screen.Picture(), LoopFrame(set, 0, {9, 4})));
}

TEST(Tick, ScreenWithAColourTableShowsFramesInItsColours) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"0", "0", "8", "6", "0", "0", "xx"});
  set.scene = coretest::Solid(20, 16, gfx::MakeColour(200, 30, 30));
  set.scene.FillRect({10, 0, 10, 16}, gfx::MakeColour(20, 20, 220));
  set.sprite = coretest::Solid(6, 4, gfx::MakeColour(250, 250, 250));
  coretest::WriteAssets(dir, set);
  const std::vector<gfx::Colour> palette{gfx::kBlack, gfx::kWhite, gfx::MakeColour(255, 0, 0),
                                         gfx::MakeColour(0, 0, 255)};
  dir.Write("teste1.bmp", coretest::Bmp8(20, 16, palette, std::vector<std::uint8_t>(20 * 16, 0)));
  Program program;
  program.Start(dir.Path());
  program.Tick();

  EXPECT_EQ(program.form->screen.Picture().Format(), gfx::PixelFormat::Indexed8);
  gfx::Bitmap frame = coretest::Solid(20, 16, gfx::MakeColour(255, 0, 0));
  frame.FillRect({10, 0, 10, 16}, gfx::MakeColour(0, 0, 255));
  frame.FillRect({7, 6, 6, 4}, gfx::kWhite);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(),
                                   coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, frame)));
}

// A screen picture with channel masks keeps each channel in its own bits:
// every frame shown in it is the scene cut to those bits (and widened again
// by repeating them), never the scene's exact colours. The colours below were
// worked out by hand: 200 = 11001|000 in 5 bits is 11001 110 = 206, 30 =
// 00011|110 is 24 (000111|10 in 6 bits: 28), 20 is 16 (6 bits: 20), 220 =
// 11011|100 is 222, 250 is 255 (6 bits: 251).
struct MaskedScreenCase {
  std::string name;
  int bits;
  std::vector<std::uint32_t> masks;
  gfx::Colour left, right, sprite;  // the frame's three colours
};

void PrintTo(const MaskedScreenCase& c, std::ostream* os) { *os << c.name; }

class MaskedScreen : public ::testing::TestWithParam<MaskedScreenCase> {};

TEST_P(MaskedScreen, ShowsEveryFrameCutToTheScreensBits) {
  const MaskedScreenCase& c = GetParam();
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"0", "0", "8", "6", "0", "0", "xx"});
  set.scene = coretest::Solid(20, 16, gfx::MakeColour(200, 30, 30));
  set.scene.FillRect({10, 0, 10, 16}, gfx::MakeColour(20, 20, 220));
  set.sprite = coretest::Solid(6, 4, gfx::MakeColour(250, 250, 250));
  coretest::WriteAssets(dir, set);
  bmpfile::BmpFile screen;
  screen.width = 20;
  screen.height = 16;
  screen.bits = static_cast<std::uint16_t>(c.bits);
  screen.compression = 3;
  screen.masks = c.masks;
  screen.pixels.assign(static_cast<std::size_t>(20 * 16 * c.bits / 8), 0);
  dir.Write("teste1.bmp", screen.Build());
  Program program;
  program.Start(dir.Path());

  // Still frames, then the sprite moved once (two pixels right).
  for (int tick = 1; tick <= 3; ++tick) {
    program.os.SetKeyHeld(platform::kVkRight, tick == 3);
    program.Tick();
  }
  gfx::Bitmap frame = coretest::Solid(20, 16, c.left);
  frame.FillRect({10, 0, 10, 16}, c.right);
  frame.FillRect({9, 6, 6, 4}, c.sprite);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(),
                                   coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, frame)));
}

INSTANTIATE_TEST_SUITE_P(Formats, MaskedScreen,
                         ::testing::Values(MaskedScreenCase{"Bits32555",
                                                            32,
                                                            {0x7C00, 0x03E0, 0x001F},
                                                            gfx::MakeColour(206, 24, 24),
                                                            gfx::MakeColour(16, 16, 222),
                                                            gfx::MakeColour(255, 255, 255)},
                                           MaskedScreenCase{"Bits16565",
                                                            16,
                                                            {0xF800, 0x07E0, 0x001F},
                                                            gfx::MakeColour(206, 28, 24),
                                                            gfx::MakeColour(16, 20, 222),
                                                            gfx::MakeColour(255, 251, 255)},
                                           MaskedScreenCase{"Bits32DisplayMasks",
                                                            32,
                                                            {0xFF0000, 0x00FF00, 0x0000FF},
                                                            gfx::MakeColour(200, 30, 30),
                                                            gfx::MakeColour(20, 20, 220),
                                                            gfx::MakeColour(250, 250, 250)}),
                         [](const auto& info) { return info.param.name; });

// Three pages of 20 x 16 with their gaps: a strip 63 pixels wide.
AssetSet PageSet() {
  AssetSet set = coretest::SmallSet();
  set.scene = coretest::Gradient(63, 16, 90);
  set.layout = coretest::Layout({"0", "0", "8", "6", "0", "4", ".."});
  return set;
}

TEST(Tick, PageTurnShowsTheFrameThenHandlesEventsThenPauses) {
  TempDir dir;
  const AssetSet set = PageSet();
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.os.SetKeyHeld(platform::kVkF4, true);

  const std::size_t first = program.os.Calls().size();
  program.Tick();
  std::vector<std::string> tickLog;
  for (std::size_t i = first; i < program.os.Calls().size(); ++i) {
    tickLog.push_back(platform::fake::Describe(program.os.Calls()[i]));
  }
  EXPECT_EQ(tickLog, (std::vector<std::string>{"Invalidate 8 6 20 16", "HandlePendingEvents", "Sleep 300"}));
  EXPECT_EQ(program.Viewer().pageIndex, 1);
  EXPECT_EQ(program.Viewer().sceneX, 21);

  gfx::Bitmap page(20, 16);
  page.CopyRect({0, 0, 20, 16}, set.scene, {21, 0, 20, 16});
  gfx::Bitmap expected = LoopFrame(AssetSet{set.skin, set.screen, page, set.sprite, ""}, 0, {7, 6});
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(),
                                   coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, expected)));
}

TEST(Tick, LastPageStaysButStillRedrawsAndPauses) {
  TempDir dir;
  coretest::WriteAssets(dir, PageSet());
  Program program;
  program.Start(dir.Path());
  program.os.SetKeyHeld(platform::kVkF4, true);
  for (int i = 0; i < 4; ++i) program.Tick();
  EXPECT_EQ(program.Viewer().pageIndex, 2);
  EXPECT_EQ(program.Viewer().sceneX, 42);
  EXPECT_EQ(program.os.CallsOf(CallKind::Sleep).size(), 4u);
  EXPECT_EQ(program.os.CallsOf(CallKind::HandlePendingEvents).size(), 4u);
}

TEST(Tick, PageKeysOutsidePageModeDoNothingAndNeverPause) {
  TempDir dir;
  AssetSet set = PageSet();
  set.layout = coretest::Layout({"0", "0", "8", "6", "0", "0", ".."});
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.os.SetKeyHeld(platform::kVkF4, true);
  program.os.SetKeyHeld(platform::kVkF1, true);
  program.Tick();
  program.Tick();
  EXPECT_EQ(program.Viewer().pageIndex, 0);
  EXPECT_EQ(program.Viewer().sceneX, 0);
  EXPECT_TRUE(program.Log({CallKind::HandlePendingEvents, CallKind::Sleep}).empty());
}

TEST(Tick, TickDueDuringThePauseEventsRunsNestedAndWhole) {
  TempDir dir;
  coretest::WriteAssets(dir, PageSet());
  Program program;
  program.Start(dir.Path());
  program.os.SetKeyHeld(platform::kVkF4, true);
  // The first tick takes long enough for the next to fall due before its
  // pending events are handled.
  bool once = true;
  program.os.SetHandlePendingEventsHook([&] {
    if (once) program.os.Elapse(40);
    once = false;
  });
  program.Tick();

  EXPECT_EQ(program.os.TicksFired(), 2);
  EXPECT_EQ(program.Viewer().pageIndex, 2);
  EXPECT_EQ(program.Log({CallKind::HandlePendingEvents, CallKind::Sleep}),
            (std::vector<std::string>{"HandlePendingEvents", "HandlePendingEvents", "Sleep 300", "Sleep 300"}));
}

TEST(Tick, PausesLeaveTheTimerLateButNeverBurst) {
  TempDir dir;
  coretest::WriteAssets(dir, PageSet());
  Program program;
  program.Start(dir.Path());
  program.os.SetKeyHeld(platform::kVkF4, true);
  program.os.AdvanceTime(1000);
  std::vector<std::int64_t> tickTimes;
  for (const platform::fake::Call& call : program.os.CallsOf(CallKind::Sleep)) tickTimes.push_back(call.time);
  // Each paused tick makes the next one late; it then comes once, at once.
  EXPECT_EQ(tickTimes, (std::vector<std::int64_t>{33, 333, 633, 933, 1233}));
  EXPECT_EQ(program.os.Now(), 1533);

  // Released: one late tick at 1533, then one every 33 ms (1566, 1599, 1632),
  // not the eight that fell due during the last pause.
  program.os.SetKeyHeld(platform::kVkF4, false);
  const int before = program.os.TicksFired();
  program.os.AdvanceTime(100);
  EXPECT_EQ(program.os.TicksFired() - before, 4);
}

TEST(Tick, FailureEndsTheTickShowsItsBoxAndTheTimerGoesOn) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  // The tick's first platform call fails (the frame itself allocates nothing).
  program.os.FailNextKeyQuery("Out of memory");
  program.Tick();
  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(program.os.ErrorBoxes()[0].text, "Out of memory.");
  // The tick ended before showing its frame.
  EXPECT_TRUE(coretest::SamePixels(program.form->screen.Picture(), set.screen));

  // It ended before composing, so the view had not advanced either.
  program.Tick();
  EXPECT_EQ(program.os.ErrorBoxes().size(), 1u);
  EXPECT_TRUE(coretest::SamePixels(program.form->screen.Picture(), LoopFrame(set, 0, {7, 6})));
  EXPECT_EQ(program.os.TimerInterval(), 33);
}

}  // namespace
