// The headless runner: the timeline syntax, and a short run whose frames,
// window places and region the end-to-end tests compare against.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "app/headless_session.h"
#include "base/failure.h"
#include "core_support.h"
#include "skin/window_region.h"

namespace {

using coretest::TempDir;

TEST(HeadlessTimeline, ParsesKeysAndMouse) {
  const std::vector<app::KeyHold> keys = app::ParseKeyTimeline("10-20:Right,30:F4,1:F1");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].virtualKey, platform::kVkRight);
  EXPECT_EQ(keys[0].firstTick, 10);
  EXPECT_EQ(keys[0].lastTick, 20);
  EXPECT_EQ(keys[1].virtualKey, platform::kVkF4);
  EXPECT_EQ(keys[1].firstTick, 30);
  EXPECT_EQ(keys[1].lastTick, 30);
  EXPECT_TRUE(app::ParseKeyTimeline("").empty());

  const std::vector<app::MouseStep> mouse = app::ParseMouseTimeline("5:down:right:50:40,6:move:53:-2");
  ASSERT_EQ(mouse.size(), 2u);
  EXPECT_EQ(mouse[0].action, app::MouseAction::Down);
  EXPECT_EQ(mouse[0].button, platform::MouseButton::Right);
  EXPECT_EQ(mouse[1].action, app::MouseAction::Move);
  EXPECT_EQ(mouse[1].y, -2);

  for (const char* bad : {"10:Space", "20-10:Left", "x:Left", "0:Left", "5", "1-:Up"}) {
    EXPECT_THROW(app::ParseKeyTimeline(bad), base::Failure) << bad;
  }
  for (const char* bad : {"1:down:left:5", "1:jump:3:4", "1:down:side:1:2", "1:move:a:b"}) {
    EXPECT_THROW(app::ParseMouseTimeline(bad), base::Failure) << bad;
  }
}

// What the small set's screen shows after a tick: the scene under the view
// origin with the sprite over it, its magenta pixel left out.
gfx::Bitmap ExpectedScreen(const coretest::AssetSet& set, int sceneX, gfx::Point sprite) {
  gfx::Bitmap screen(set.screen.Width(), set.screen.Height());
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) screen.SetPixel(x, y, set.scene.PixelAt(sceneX + x, y));
  for (int y = 0; y < set.sprite.Height(); ++y) {
    for (int x = 0; x < set.sprite.Width(); ++x) {
      if (!set.sprite.IsKeyColour(x, y)) screen.SetPixel(sprite.x + x, sprite.y + y, set.sprite.PixelAt(x, y));
    }
  }
  return screen;
}

TEST(Headless, RunsTicksAndHandsBackFramesPlacesAndRegion) {
  TempDir dir;
  const coretest::AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  app::Timeline timeline;
  timeline.keys = app::ParseKeyTimeline("2-3:Right");
  timeline.mouse = app::ParseMouseTimeline("3:down:left:50:40,3:move:53:38,4:up:left:53:38");
  const app::HeadlessResult result = app::RunHeadless(dir.Path(), 4, timeline);

  ASSERT_EQ(result.frames.size(), 5u);
  EXPECT_TRUE(coretest::SamePixels(result.frames[0],
                                   coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, set.screen)));
  // The horizontal loop moves the view 3 pixels a tick; Right, held on ticks 2
  // and 3, moves the sprite from the centre (7, 6) by 2 pixels each time.
  const struct {
    int sceneX;
    gfx::Point sprite;
  } ticks[] = {{0, {7, 6}}, {3, {9, 6}}, {6, {11, 6}}, {9, {11, 6}}};
  for (std::size_t n = 1; n < result.frames.size(); ++n) {
    const gfx::Bitmap screen = ExpectedScreen(set, ticks[n - 1].sceneX, ticks[n - 1].sprite);
    EXPECT_TRUE(coretest::SamePixels(result.frames[n],
                                     coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, screen)))
        << "frame " << n;
  }
  // The drag on tick 3 moves the window by (3, -2), and it stays there.
  EXPECT_EQ(result.windows,
            (std::vector<gfx::Rect>{
                {192, 107, 64, 48}, {192, 107, 64, 48}, {192, 107, 64, 48}, {195, 105, 64, 48}, {195, 105, 64, 48}}));
  ASSERT_TRUE(result.region.has_value());
  EXPECT_EQ(*result.region, skin::OpaqueRuns(set.skin));
  EXPECT_FALSE(result.bordered);
  EXPECT_TRUE(result.timerRunning);
  EXPECT_TRUE(result.boxes.empty());

  // Same run, same frames, whether kept or handed over one by one.
  std::vector<int> seen;
  const app::HeadlessResult again =
      app::RunHeadless(dir.Path(), 4, timeline, "miniview", [&](int index, const gfx::Bitmap& frame) {
        seen.push_back(index);
        EXPECT_TRUE(coretest::SamePixels(frame, result.frames[static_cast<std::size_t>(index)])) << index;
      });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(again.frames.empty());
  EXPECT_EQ(again.windows, result.windows);
}

TEST(Headless, FailedStartUpStillGivesFramesAndTheBox) {
  TempDir dir;
  const app::HeadlessResult result = app::RunHeadless(dir.Path(), 2, {});
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].title, "miniview");
  EXPECT_EQ(result.boxes[0].text, "Cannot open file " + dir.Path() + "teste0.bmp.");
  EXPECT_EQ(result.frames.size(), 3u);
  EXPECT_FALSE(result.region.has_value());
  EXPECT_TRUE(result.bordered);
  EXPECT_EQ(result.windows[2], (gfx::Rect{192, 107, 290, 334}));
}

// A set read once is all a session needs: the folder may be gone by the time
// the program starts, and a file that could not be read fails as it did. The
// folder comes as a command's user typed it, with or without its separator.
class SetReadBefore : public ::testing::TestWithParam<bool> {};

TEST_P(SetReadBefore, StartsTheSessionAsOnTheFolderItselfAfterTheFolderIsGone) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  std::string folder = dir.Path();
  if (!GetParam()) folder.pop_back();
  app::HeadlessSession fromDisk(folder);
  const auto files = app::ReadSetFiles(folder);
  std::filesystem::remove_all(std::filesystem::path(dir.Path()));
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path())));
  app::HeadlessSession fromMemory(folder, "miniview", files);

  EXPECT_TRUE(fromMemory.Boxes().empty());
  EXPECT_TRUE(fromMemory.TimerRunning());
  EXPECT_EQ(fromMemory.Region(), fromDisk.Region());
  EXPECT_EQ(fromMemory.Window(), fromDisk.Window());
  for (int tick = 1; tick <= 3; ++tick) {
    fromDisk.Tick({platform::kVkRight});
    fromMemory.Tick({platform::kVkRight});
    EXPECT_TRUE(coretest::SamePixels(fromMemory.Frame(), fromDisk.Frame())) << tick;
  }
  EXPECT_EQ(fromMemory.Ticks(), 3);
}

INSTANTIATE_TEST_SUITE_P(Folders, SetReadBefore, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithItsSeparator" : "WithoutItsSeparator");
});

TEST(HeadlessSession, AFileThatFailedToReadFailsStartUpAsItDid) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  dir.Remove("teste1.bmp");
  const auto files = app::ReadSetFiles(dir.Path());
  coretest::WriteAssets(dir, coretest::SmallSet());  // there again, but not read again
  app::HeadlessSession session(dir.Path(), "miniview", files);
  ASSERT_EQ(session.Boxes().size(), 1u);
  EXPECT_EQ(session.Boxes()[0].text, "Cannot open file " + dir.Path() + "teste1.bmp.");
  EXPECT_FALSE(session.TimerRunning());
}

}  // namespace
