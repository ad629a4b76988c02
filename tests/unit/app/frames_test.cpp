// Which ticks make a frame: a frame that would be the same as the one on
// screen is not made again, and a window nobody can see makes none, yet the
// window always shows the frame of the current state (a change at the first
// tick after it, the current frame at once when the window comes back).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core_support.h"
#include "gfx/bitmap.h"

namespace {

using coretest::AssetSet;
using coretest::Program;
using coretest::TempDir;
using platform::fake::CallKind;

// The still view of the small set: the scene's top-left corner, the sprite
// over it where it is not magenta.
gfx::Bitmap FixedFrame(const AssetSet& set, gfx::Point spriteAt) {
  gfx::Bitmap frame(set.screen.Width(), set.screen.Height());
  frame.CopyRect({0, 0, frame.Width(), frame.Height()}, set.scene, {0, 0, frame.Width(), frame.Height()});
  frame.KeyedCopy({spriteAt.x, spriteAt.y, set.sprite.Width(), set.sprite.Height()}, set.sprite,
                  {0, 0, set.sprite.Width(), set.sprite.Height()}, gfx::kKeyColour);
  return frame;
}

gfx::Bitmap WindowWith(const AssetSet& set, const gfx::Bitmap& frame) {
  return coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, frame);
}

std::size_t Repaints(const Program& program) { return program.os.CallsOf(CallKind::Invalidate).size(); }

AssetSet FixedSet(const std::string& mode, const std::string& step = "3") {
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"0", "0", "8", "6", step, mode, "xx"});
  return set;
}

struct StillCase {
  std::string name;
  std::string mode;
  std::string step;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

class StillSet : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillSet, MakesItsFrameOnceThenNoneWhileNothingChanges) {
  TempDir dir;
  const AssetSet set = FixedSet(GetParam().mode, GetParam().step);
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.Tick();
  const std::size_t afterFirst = Repaints(program);
  EXPECT_GT(afterFirst, 0u);
  const int paints = program.os.Paints();
  for (int i = 0; i < 20; ++i) program.Tick();
  EXPECT_EQ(Repaints(program), afterFirst);
  EXPECT_EQ(program.os.Paints(), paints);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {7, 6}))));
  EXPECT_EQ(program.os.TicksFired(), 21);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StillSet,
                         ::testing::Values(StillCase{"fixed", "0", "3"}, StillCase{"Mode5", "5", "3"},
                                           StillCase{"PagesNoKey", "4", "3"}, StillCase{"SteeredNoKey", "3", "3"},
                                           StillCase{"LoopStep0", "1", "0"},
                                           StillCase{"LoopStepSceneWidth", "1", "60"}),
                         [](const auto& info) { return info.param.name; });

TEST(Frames, KeyAfterAStillPeriodShowsTheMovedSpriteAtTheFirstTick) {
  TempDir dir;
  const AssetSet set = FixedSet("0");
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  for (int i = 0; i < 5; ++i) program.Tick();
  const std::size_t still = Repaints(program);

  program.os.SetKeyHeld(platform::kVkRight, true);
  program.Tick();
  EXPECT_GT(Repaints(program), still);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {9, 6}))));

  program.os.SetKeyHeld(platform::kVkRight, false);
  program.os.SetKeyHeld(platform::kVkDown, true);
  program.Tick();
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {9, 8}))));

  // Still again: no more frames, the last one stays on screen.
  program.os.SetKeyHeld(platform::kVkDown, false);
  const std::size_t moved = Repaints(program);
  for (int i = 0; i < 5; ++i) program.Tick();
  EXPECT_EQ(Repaints(program), moved);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {9, 8}))));
}

TEST(Frames, DragAfterAStillPeriodMovesTheWindowAtOnceShowingItsFrame) {
  TempDir dir;
  const AssetSet set = FixedSet("0");
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  for (int i = 0; i < 5; ++i) program.Tick();
  const gfx::Point before = program.os.Position();

  program.os.QueueMouseDown(platform::MouseButton::Left, 40, 30);
  program.os.QueueMouseMove(47, 33);
  program.Tick();
  EXPECT_EQ(program.os.Position().x, before.x + 7);
  EXPECT_EQ(program.os.Position().y, before.y + 3);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {7, 6}))));
  program.os.QueueMouseUp(platform::MouseButton::Left, 47, 33);
  program.Tick();
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {7, 6}))));
}

TEST(Frames, ExposeWhileStillRepaintsTheFrame) {
  TempDir dir;
  const AssetSet set = FixedSet("0");
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  for (int i = 0; i < 5; ++i) program.Tick();
  // The viewport and part of the skin around it come back from nothing.
  program.os.QueueExpose({4, 2, 30, 24});
  program.os.DeliverPendingEvents();
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {7, 6}))));
  program.os.QueueExpose({0, 0, 64, 48});
  program.Tick();
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, {7, 6}))));
}

// Sets whose frames keep moving while the window is hidden. The window seen
// again must show what a window that was never hidden shows.
struct HiddenCase {
  std::string name;
  std::function<void(const TempDir&)> write;
  std::vector<int> keys;  // held on every tick
};

void WriteSmall(const TempDir& dir, const std::vector<std::string>& layout) {
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout(layout);
  coretest::WriteAssets(dir, set);
}

std::vector<HiddenCase> HiddenCases() {
  return {
      {"loop",
       [](const TempDir& d) {
         WriteSmall(d, {"0", "0", "8", "6", "3", "1", "xx"});
       },
       {}},
      {"LoopSpriteMoving",
       [](const TempDir& d) {
         WriteSmall(d, {"0", "0", "8", "6", "3", "1", "xx"});
       },
       {platform::kVkDown}},
      {"steered",
       [](const TempDir& d) {
         WriteSmall(d, {"0", "0", "8", "6", "2", "3", "xx"});
       },
       {platform::kVkRight}},
      // A scene narrower than the viewport: the frames leave the sprite's
      // trail where the scene does not reach, so each hidden one counts.
      {"NarrowSceneTrail",
       [](const TempDir& d) {
         AssetSet set = coretest::SmallSet();
         set.scene = coretest::Gradient(12, 10, 5);
         set.layout = coretest::Layout({"0", "0", "8", "6", "3", "0", "xx"});
         coretest::WriteAssets(d, set);
       },
       {platform::kVkRight, platform::kVkDown}},
      {"NarrowLoop",
       [](const TempDir& d) {
         AssetSet set = coretest::SmallSet();
         set.scene = coretest::Gradient(14, 16, 5);
         set.layout = coretest::Layout({"0", "0", "8", "6", "5", "1", "xx"});
         coretest::WriteAssets(d, set);
       },
       {platform::kVkLeft}},
      {"EightBitScreen",
       [](const TempDir& d) {
         WriteSmall(d, {"0", "0", "8", "6", "3", "1", "xx"});
         d.Write("teste1.bmp", coretest::Bmp8(20, 16,
                                              {gfx::kBlack, gfx::kWhite, gfx::MakeColour(200, 40, 40),
                                               gfx::MakeColour(40, 40, 200), gfx::MakeColour(250, 250, 0)},
                                              std::vector<std::uint8_t>(20 * 16, 1)));
       },
       {platform::kVkUp}},
  };
}

void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class HiddenWindow : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenWindow, MakesNoFrameAndShowsTheCurrentOneWhenSeenAgain) {
  TempDir dir;
  GetParam().write(dir);
  Program hidden;
  Program seen;  // the same program, never hidden
  hidden.Start(dir.Path());
  seen.Start(dir.Path());
  const auto tick = [&](Program& p) {
    for (const int key : GetParam().keys) p.os.SetKeyHeld(key, true);
    p.Tick();
  };
  for (int i = 0; i < 2; ++i) {
    tick(hidden);
    tick(seen);
  }
  hidden.os.SetSeen(false);
  const std::size_t repaints = Repaints(hidden);
  for (int i = 0; i < 12; ++i) {
    tick(hidden);
    tick(seen);
  }
  EXPECT_EQ(Repaints(hidden), repaints);
  // The ticks went on: the state moved as it does in a window that is seen.
  EXPECT_EQ(hidden.Viewer().sceneX, seen.Viewer().sceneX);
  EXPECT_EQ(hidden.Viewer().spriteX, seen.Viewer().spriteX);
  EXPECT_EQ(hidden.Viewer().spriteY, seen.Viewer().spriteY);

  // Seen again: the first paint shows the frame of the last tick.
  hidden.os.SetSeen(true);
  hidden.os.DeliverPendingEvents();
  EXPECT_TRUE(coretest::SamePixels(hidden.os.Shown(), seen.os.Shown()));
  for (int i = 0; i < 3; ++i) {
    tick(hidden);
    tick(seen);
    EXPECT_TRUE(coretest::SamePixels(hidden.os.Shown(), seen.os.Shown())) << "tick " << i;
  }
}

TEST_P(HiddenWindow, ComesBackAtTheNextTickWhenTheNewsComesLate) {
  // A window seen again while a failure's box was open (or whose backend
  // missed the news) gets the frame from the next tick.
  TempDir dir;
  GetParam().write(dir);
  Program hidden;
  Program seen;
  hidden.Start(dir.Path());
  seen.Start(dir.Path());
  const auto tick = [&](Program& p) {
    for (const int key : GetParam().keys) p.os.SetKeyHeld(key, true);
    p.Tick();
  };
  tick(hidden);
  tick(seen);
  hidden.os.SetSeen(false);
  for (int i = 0; i < 7; ++i) {
    tick(hidden);
    tick(seen);
  }
  hidden.form->onSeenAgain = nullptr;
  hidden.os.SetSeen(true);
  for (const int key : GetParam().keys) hidden.os.SetKeyHeld(key, false);
  for (const int key : GetParam().keys) seen.os.SetKeyHeld(key, false);
  hidden.Tick();
  seen.Tick();
  EXPECT_TRUE(coretest::SamePixels(hidden.os.Shown(), seen.os.Shown()));
}

INSTANTIATE_TEST_SUITE_P(Sets, HiddenWindow, ::testing::ValuesIn(HiddenCases()),
                         [](const auto& info) { return info.param.name; });

// An empty scene (no bytes, or a picture of width 0) draws nothing: every
// frame keeps what the frames before it left, so a sprite moved while the
// window is hidden leaves its whole trail, as it does in a window that is seen.
struct EmptySceneCase {
  std::string name;
  std::vector<std::uint8_t> scene;
  std::string mode;
};

void PrintTo(const EmptySceneCase& c, std::ostream* os) { *os << c.name; }

std::vector<EmptySceneCase> EmptySceneCases() {
  const std::vector<std::uint8_t> noBytes;
  const std::vector<std::uint8_t> widthZero = coretest::Bmp24(gfx::Bitmap(0, 10));
  std::vector<EmptySceneCase> cases;
  for (const auto& [mode, modeName] : std::vector<std::pair<std::string, std::string>>{
           {"0", "Fixed"}, {"4", "Pages"}, {"1", "Hloop"}, {"2", "Vloop"}}) {
    cases.push_back({"NoBytes" + modeName, noBytes, mode});
    cases.push_back({"WidthZero" + modeName, widthZero, mode});
  }
  return cases;
}

class EmptyScene : public ::testing::TestWithParam<EmptySceneCase> {};

TEST_P(EmptyScene, SpriteMovedWhileHiddenLeavesTheTrailANeverHiddenWindowShows) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.screen = coretest::Solid(20, 10, gfx::MakeColour(0, 0, 128));
  set.sprite = coretest::Solid(2, 2, gfx::MakeColour(255, 0, 0));
  set.layout = coretest::Layout({"0", "0", "5", "5", "0", GetParam().mode, "xx"});
  coretest::WriteAssets(dir, set);
  dir.Write("teste2.bmp", GetParam().scene);

  Program hidden;
  Program seen;  // the same program, never hidden
  hidden.Start(dir.Path());
  seen.Start(dir.Path());
  const auto tick = [&](bool right) {
    for (Program* p : {&hidden, &seen}) {
      p->os.SetKeyHeld(platform::kVkRight, right);
      p->Tick();
    }
  };
  tick(false);  // tick 1, seen
  hidden.os.SetSeen(false);
  for (int i = 2; i <= 4; ++i) tick(true);
  hidden.os.SetSeen(true);
  hidden.os.DeliverPendingEvents();
  EXPECT_TRUE(coretest::SamePixels(hidden.os.Shown(), seen.os.Shown()));

  // The row through the sprite, worked out by hand: white where the scene
  // would be, the sprite's trail from 9 (its first place) to 16 (its last).
  std::string row;
  for (int x = 0; x < 20; ++x) row += hidden.os.Shown().PixelAt(5 + x, 5 + 4) == gfx::kWhite ? 'W' : 'R';
  EXPECT_EQ(row, "WWWWWWWWWRRRRRRRRWWW");

  for (int i = 5; i <= 6; ++i) {
    tick(false);
    EXPECT_TRUE(coretest::SamePixels(hidden.os.Shown(), seen.os.Shown())) << "tick " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, EmptyScene, ::testing::ValuesIn(EmptySceneCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Frames, FailureInsideATickLeavesTheNextTickToMakeTheFrame) {
  TempDir dir;
  // An 8-bit screen; showing the first frame fails.
  AssetSet set = FixedSet("0");
  coretest::WriteAssets(dir, set);
  dir.Write("teste1.bmp", coretest::Bmp8(20, 16, {gfx::kBlack, gfx::kWhite}, std::vector<std::uint8_t>(20 * 16, 0)));
  Program program;
  program.Start(dir.Path());
  const gfx::Bitmap first = program.os.Shown();
  program.os.FailNextInvalidate("Out of memory");
  program.Tick();
  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(program.os.ErrorBoxes()[0].text, "Out of memory.");
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), first));

  // Nothing moved, yet the frame the failed tick did not show comes now.
  program.Tick();
  Program reference;
  reference.Start(dir.Path());
  reference.Tick();
  EXPECT_FALSE(coretest::SamePixels(program.os.Shown(), first));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), reference.os.Shown()));
  EXPECT_EQ(program.os.ErrorBoxes().size(), 1u);
}

TEST(Frames, FailureWhileHiddenStillShowsTheCurrentFrameWhenSeenAgain) {
  TempDir dir;
  WriteSmall(dir, {"0", "0", "8", "6", "3", "1", "xx"});
  Program program;
  program.Start(dir.Path());
  program.Tick();
  program.os.SetSeen(false);
  program.os.FailNextKeyQuery("Out of memory");
  program.Tick();  // fails before it moves anything
  program.Tick();
  program.os.SetSeen(true);
  program.os.DeliverPendingEvents();
  EXPECT_EQ(program.Viewer().sceneX, 6);
  // The failed tick did not move the loop on: the frame is that of origin 3.
  Program oneBehind;
  oneBehind.Start(dir.Path());
  oneBehind.Tick();
  oneBehind.Tick();
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), oneBehind.os.Shown()));
}

}  // namespace

// Only the sprite moving over a still view: the frame is composed and shown
// only where the sprite was and is (in the window: the viewport at 8, 6), and
// the window still shows the whole frame of the new state.
struct PartCase {
  std::string name;
  int key;
  gfx::Point spriteFrom;
  gfx::Point spriteTo;
  gfx::Rect shown;  // window coordinates
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class SpriteOnly : public ::testing::TestWithParam<PartCase> {};

TEST_P(SpriteOnly, ShowsOnlyTheSpritesOldAndNewPlaces) {
  const PartCase& c = GetParam();
  TempDir dir;
  const AssetSet set = FixedSet("0");
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.Viewer().spriteX = c.spriteFrom.x;
  program.Viewer().spriteY = c.spriteFrom.y;
  program.Tick();
  program.Tick();
  const std::size_t before = Repaints(program);

  program.os.SetKeyHeld(c.key, true);
  program.Tick();
  const std::vector<platform::fake::Call> asked = program.os.CallsOf(CallKind::Invalidate);
  ASSERT_EQ(asked.size(), before + 1);
  EXPECT_EQ(asked.back().rect, c.shown);
  EXPECT_EQ(program.os.LastPainted(), (std::vector<gfx::Rect>{c.shown}));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), WindowWith(set, FixedFrame(set, c.spriteTo))));
}

// The sprite (6 x 4) moves 2 pixels a tick and is held inside the screen
// picture (20 x 16) at the right; a place half off it is cut to it.
INSTANTIATE_TEST_SUITE_P(
    Moves, SpriteOnly,
    ::testing::Values(PartCase{"right", platform::kVkRight, {7, 6}, {9, 6}, {8 + 7, 6 + 6, 8, 4}},
                      PartCase{"down", platform::kVkDown, {7, 6}, {7, 8}, {8 + 7, 6 + 6, 6, 6}},
                      PartCase{"HalfOffPulledBackIn", platform::kVkRight, {16, 3}, {14, 3}, {8 + 14, 6 + 3, 6, 4}},
                      PartCase{"EnteringAtTheLeft", platform::kVkRight, {-7, 3}, {-5, 3}, {8, 6 + 3, 1, 4}}),
    [](const auto& info) { return info.param.name; });

TEST(Frames, AViewThatMovesShowsTheWholeScreenPicture) {
  TempDir dir;
  AssetSet set = FixedSet("3");  // steered: the arrow keys move the view
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.Tick();
  program.os.SetKeyHeld(platform::kVkRight, true);
  program.Tick();
  EXPECT_EQ(program.os.LastPainted(), (std::vector<gfx::Rect>{{8, 6, 20, 16}}));
}
