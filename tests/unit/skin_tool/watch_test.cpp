// watch on the fake backend: a change is read once the files have settled and
// shown in the same window, which keeps its place; a burst of writes is one
// reload and a half-written file is never read; a set that fails prints its
// findings and leaves the last good state showing, with no message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core_support.h"
#include "fake_platform.h"
#include "skin/window_region.h"
#include "set_lock.h"
#include "watch_session.h"

namespace {

using coretest::AssetSet;
using coretest::TempDir;
using platform::fake::CallKind;

constexpr gfx::Colour kOldScene = 0x204080;
constexpr gfx::Colour kNewScene = 0xE0C020;

// A fixed view over a one-colour scene: every frame's viewport is that colour
// but for the sprite, whatever the tick.
AssetSet FixedSet(gfx::Colour scene) {
  AssetSet set = coretest::SmallSet();
  set.scene = coretest::Solid(60, 16, scene);
  set.layout = coretest::Layout({"0", "0", "8", "6", "3", "0", "xx"});
  return set;
}

struct Watch {
  TempDir dir;
  platform::fake::FakePlatform os;
  std::vector<std::string> printed;
  skin_tool::WatchSession session{os, dir.Path(), [this](const std::string& line) { printed.push_back(line); }};

  explicit Watch(const AssetSet& set) {
    coretest::WriteAssets(dir, set);
    session.Open();
    os.AdvanceTime(100);
  }
  // A viewport pixel away from the sprite.
  gfx::Colour ViewportPixel() const { return os.Shown().PixelAt(9, 7); }
  // The change notification, then time for the reload and a few frames.
  void Changed() {
    os.QueueFolderChanged();
    os.AdvanceTime(skin_tool::kQuietMs + 200);
  }
  bool Printed(const std::string& words) const {
    for (const std::string& line : printed) {
      if (line.find(words) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(Watch, ANewSceneShowsInTheSameWindowWhichKeepsItsPlace) {
  Watch watch(FixedSet(kOldScene));
  EXPECT_EQ(watch.ViewportPixel(), kOldScene);
  watch.os.SetPosition(300, 240);  // the user has moved the window

  watch.dir.Write("teste2.bmp", coretest::Bmp24(coretest::Solid(60, 16, kNewScene)));
  watch.Changed();

  EXPECT_EQ(watch.session.Reloads(), 1) << ::testing::PrintToString(watch.printed);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
  EXPECT_EQ(watch.os.CallsOf(CallKind::CreateMainWindow).size(), 1u);
  EXPECT_EQ(watch.os.Position(), (gfx::Point{300, 240}));
  EXPECT_TRUE(watch.Printed("reloaded"));
  EXPECT_TRUE(watch.os.ErrorBoxes().empty());
}

TEST(Watch, EachFormPaintsIntoASurfaceOfTheWindowsBackend) {
  Watch watch(FixedSet(kOldScene));
  EXPECT_EQ(watch.os.SurfacesCreated(), 1);
  watch.dir.Write("teste2.bmp", coretest::Bmp24(coretest::Solid(60, 16, kNewScene)));
  watch.Changed();
  ASSERT_EQ(watch.session.Reloads(), 1);
  EXPECT_EQ(watch.os.SurfacesCreated(), 2);
}

TEST(Watch, ANewSkinGivesTheWindowItsOutline) {
  Watch watch(FixedSet(kOldScene));
  gfx::Bitmap skin = coretest::Solid(50, 40, 0x808080);
  for (int y = 0; y < 40; ++y) {
    for (int x = 30; x < 50; ++x) skin.SetPixel(x, y, gfx::kKeyColour);
  }
  watch.dir.Write("teste0.bmp", coretest::Bmp24(skin));
  watch.Changed();
  ASSERT_TRUE(watch.os.Region().has_value());
  EXPECT_EQ(*watch.os.Region(), skin::OpaqueRuns(skin));
  EXPECT_EQ(watch.os.OuterWidth(), 50);
  EXPECT_EQ(watch.os.OuterHeight(), 40);
}

TEST(Watch, ABurstOfWritesIsOneReloadOfTheLastAndAHalfWrittenFileIsNotRead) {
  Watch watch(FixedSet(kOldScene));
  const std::vector<std::uint8_t> full = coretest::Bmp24(coretest::Solid(60, 16, kNewScene));
  // The paint program writes the header and part of the rows, then, a little
  // later and in several writes, the rest.
  watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + 40));
  int writes = 0;
  watch.os.SetHandlePendingEventsHook([&] {
    if (writes >= 6 || watch.os.Now() % 50 != 0) return;
    ++writes;
    const std::size_t length = writes == 6 ? full.size() : 54 + writes * 300;
    watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + length));
    watch.os.QueueFolderChanged();
  });
  watch.os.QueueFolderChanged();
  watch.os.AdvanceTime(2000);

  EXPECT_EQ(writes, 6);
  EXPECT_EQ(watch.session.Reloads(), 1);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
  EXPECT_FALSE(watch.Printed("error"));
}

#ifndef _WIN32
// A FIFO put under one of the names is not a file being saved: nothing reads
// it (reading would wait for a writer for good), the frames go on, and the
// set is read again once a regular file has taken its place.
TEST(Watch, AFifoUnderOneOfTheNamesIsIgnoredUntilItIsARegularFile) {
  Watch watch(FixedSet(kOldScene));
  const std::string scene = watch.dir.Path() + "teste2.bmp";
  std::filesystem::remove(scene);
  ASSERT_EQ(mkfifo(scene.c_str(), 0600), 0);
  watch.Changed();
  EXPECT_EQ(watch.session.Reloads(), 0);
  EXPECT_FALSE(watch.Printed("error")) << ::testing::PrintToString(watch.printed);
  EXPECT_EQ(watch.ViewportPixel(), kOldScene);
  const int ticks = watch.os.TicksFired();
  watch.os.AdvanceTime(200);
  EXPECT_GT(watch.os.TicksFired(), ticks);

  std::filesystem::remove(scene);
  watch.dir.Write("teste2.bmp", coretest::Bmp24(coretest::Solid(60, 16, kNewScene)));
  watch.Changed();
  EXPECT_EQ(watch.session.Reloads(), 1);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
}
#endif

// A slow save: each write comes 150 ms after the one before, less than the
// quiet period apart, and only the first is announced (the files' sizes and
// times tell the rest). The quiet period starts again at each write, so the
// finished file is read, once.
TEST(Watch, WritesLessThanTheQuietPeriodApartAreOneSave) {
  static_assert(skin_tool::kQuietMs > 150, "the writes must come within the quiet period");
  Watch watch(FixedSet(kOldScene));
  const std::vector<std::uint8_t> full = coretest::Bmp24(coretest::Solid(60, 16, kNewScene));
  watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + 40));
  const std::int64_t start = watch.os.Now();
  int writes = 0;
  watch.os.SetHandlePendingEventsHook([&] {
    if (writes >= 4 || watch.os.Now() < start + 150 * (writes + 1)) return;
    ++writes;
    const std::size_t length = writes == 4 ? full.size() : 54 + writes * 600;
    watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + length));
  });
  watch.os.QueueFolderChanged();
  watch.os.AdvanceTime(2000);

  EXPECT_EQ(writes, 4);
  EXPECT_EQ(watch.session.Reloads(), 1) << ::testing::PrintToString(watch.printed);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
  EXPECT_FALSE(watch.Printed("error")) << ::testing::PrintToString(watch.printed);
}

// Notices that come with no change of the five files (the folder's own time,
// a file saved again with the same bytes) are waited out once and reload
// nothing; with no notice the window is not held up at all.
TEST(Watch, NoticesWithoutAChangedFileReloadNothing) {
  Watch watch(FixedSet(kOldScene));
  const std::vector<std::string> printedAtOpen = watch.printed;
  const int surfaces = watch.os.SurfacesCreated();
  const std::size_t regions = watch.os.CallsOf(CallKind::SetRegion).size();
  watch.os.QueueFolderChanged();
  watch.os.QueueFolderChanged();
  watch.os.AdvanceTime(skin_tool::kQuietMs + 200);
  coretest::WriteAssets(watch.dir, FixedSet(kOldScene));
  watch.Changed();

  EXPECT_EQ(watch.session.Reloads(), 0);
  EXPECT_EQ(watch.printed, printedAtOpen);
  EXPECT_EQ(watch.os.SurfacesCreated(), surfaces);
  EXPECT_EQ(watch.os.CallsOf(CallKind::SetRegion).size(), regions);
  EXPECT_EQ(watch.ViewportPixel(), kOldScene);
  const std::size_t waits = watch.os.CallsOf(CallKind::Sleep).size();
  const int ticks = watch.os.TicksFired();
  watch.os.AdvanceTime(1000);
  EXPECT_EQ(watch.os.CallsOf(CallKind::Sleep).size(), waits);
  EXPECT_GT(watch.os.TicksFired(), ticks);
}

TEST(Watch, AFailingSetPrintsItsFindingsAndTheLastGoodStateStaysUntilTheNextGoodChange) {
  Watch watch(FixedSet(kOldScene));
  const std::vector<gfx::Rect> region = *watch.os.Region();

  watch.dir.WriteText("teste.def", coretest::Layout({"0", "0", "8 0"}));
  watch.dir.Write("teste2.bmp", coretest::Bmp24(coretest::Solid(60, 16, kNewScene)));
  watch.Changed();
  EXPECT_EQ(watch.session.Reloads(), 0);
  EXPECT_TRUE(watch.Printed("teste.def:3: error: '8 0' is not a valid integer value."));
  EXPECT_TRUE(watch.Printed("teste.def:4: error: List index out of bounds (3)"));
  EXPECT_TRUE(watch.Printed("still showing the last good state"));
  EXPECT_TRUE(watch.os.ErrorBoxes().empty());
  EXPECT_EQ(watch.ViewportPixel(), kOldScene);
  EXPECT_EQ(*watch.os.Region(), region);
  // Still running: the frames go on.
  const int ticks = watch.os.TicksFired();
  watch.os.AdvanceTime(200);
  EXPECT_GT(watch.os.TicksFired(), ticks);

  watch.dir.WriteText("teste.def", FixedSet(kNewScene).layout);
  watch.Changed();
  EXPECT_EQ(watch.session.Reloads(), 1);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
}

TEST(Watch, ASaveBackToTheShownStateAfterAFailureSaysSoOnce) {
  const AssetSet set = FixedSet(kOldScene);
  Watch watch(set);
  watch.dir.WriteText("teste.def", coretest::Layout({"0", "0", "8 0"}));
  watch.Changed();
  ASSERT_TRUE(watch.Printed("still showing the last good state"));
  EXPECT_FALSE(watch.Printed("back to the last good state"));

  watch.dir.WriteText("teste.def", set.layout);  // undone in the editor
  watch.Changed();
  EXPECT_EQ(std::count_if(
                watch.printed.begin(), watch.printed.end(),
                [](const std::string& line) { return line.find("back to the last good state") != std::string::npos; }),
            1);
  EXPECT_EQ(watch.session.Reloads(), 0);  // nothing to show anew
  EXPECT_EQ(watch.ViewportPixel(), kOldScene);
  // Saved once more as it is: no news, no line.
  const std::size_t lines = watch.printed.size();
  watch.Changed();
  EXPECT_EQ(watch.printed.size(), lines);
}

TEST(Watch, ASetThatFailsFromTheStartShowsWhatTheProgramShowsWithoutTheBox) {
  AssetSet set = FixedSet(kOldScene);
  TempDir dir;
  coretest::WriteAssets(dir, set);
  dir.Remove("teste3.bmp");
  platform::fake::FakePlatform os;
  std::vector<std::string> printed;
  skin_tool::WatchSession session(os, dir.Path(), [&](const std::string& line) { printed.push_back(line); });
  session.Open();
  EXPECT_TRUE(os.ErrorBoxes().empty());
  EXPECT_TRUE(os.Visible());
  EXPECT_TRUE(os.Bordered());  // start-up stopped before shaping
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), dir.Path() + "teste3.bmp: error: Cannot open file " + dir.Path() + "teste3.bmp.");

  coretest::WriteAssets(dir, set);
  os.QueueFolderChanged();
  os.AdvanceTime(skin_tool::kQuietMs + 200);
  EXPECT_EQ(session.Reloads(), 1);
  EXPECT_FALSE(os.Bordered());
  EXPECT_EQ(os.Shown().PixelAt(9, 7), kOldScene);
}

TEST(Watch, AnotherFileOfTheFolderReloadsNothing) {
  Watch watch(FixedSet(kOldScene));
  watch.dir.WriteText("notes.txt", "an editor's backup");
  watch.Changed();
  EXPECT_EQ(watch.session.Reloads(), 0);
  EXPECT_TRUE(watch.printed.empty() || !watch.Printed("reloaded"));
  // The set's own files still count.
  watch.dir.Write("teste2.bmp", coretest::Bmp24(coretest::Solid(60, 16, kNewScene)));
  watch.Changed();
  EXPECT_EQ(watch.session.Reloads(), 1);
}

TEST(Watch, RunEndsWhenTheWindowIsClosed) {
  TempDir dir;
  coretest::WriteAssets(dir, FixedSet(kOldScene));
  platform::fake::FakePlatform os;
  skin_tool::WatchSession session(os, dir.Path(), [](const std::string&) {});
  os.At(100, [&] {
    dir.Write("teste2.bmp", coretest::Bmp24(coretest::Solid(60, 16, kNewScene)));
    os.QueueFolderChanged();
  });
  os.CloseAt(1000);
  session.Run();
  EXPECT_TRUE(os.Closed());
  EXPECT_EQ(session.Reloads(), 1);
  EXPECT_EQ(os.WatchedFolder(), dir.Path());
}

}  // namespace

namespace {

// A writer holding the folder's lock is not done: nothing it has written yet
// is shown, and its set is shown once it lets go.
TEST(Watch, WaitsWhileAWriterHoldsTheFoldersLock) {
  Watch watch(FixedSet(kOldScene));
  {
    const skin_tool::SetWriteLock lock(watch.dir.Path(), "import");
    coretest::WriteAssets(watch.dir, FixedSet(kNewScene));
    watch.Changed();
    watch.os.AdvanceTime(1000);
    EXPECT_EQ(watch.ViewportPixel(), kOldScene);
    EXPECT_EQ(watch.session.Reloads(), 0);
  }
  watch.os.AdvanceTime(skin_tool::kQuietMs + 200);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
  EXPECT_EQ(watch.session.Reloads(), 1);
}

}  // namespace

namespace {

// A folder removed and made again is another folder: it is watched anew and
// its set shown, each said once.
TEST(Watch, AFolderRemovedAndMadeAgainIsWatchedAgain) {
  Watch watch(FixedSet(kOldScene));
  std::filesystem::remove_all(watch.dir.Path());
  watch.os.AdvanceTime(300);
  watch.os.AdvanceTime(300);
  EXPECT_EQ(std::count_if(watch.printed.begin(), watch.printed.end(),
                          [](const std::string& line) { return line.find(" is gone") != std::string::npos; }),
            1)
      << ::testing::PrintToString(watch.printed);
  EXPECT_EQ(watch.ViewportPixel(), kOldScene);
  std::filesystem::create_directories(watch.dir.Path());
  coretest::WriteAssets(watch.dir, FixedSet(kNewScene));
  watch.os.AdvanceTime(skin_tool::kQuietMs + 300);
  EXPECT_TRUE(watch.Printed("was made again; watching it again")) << ::testing::PrintToString(watch.printed);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
  EXPECT_EQ(watch.session.Reloads(), 1);
}

#ifndef _WIN32
// Removed and made again between two looks, as `rm -r` and a copy do: the
// system would give the new folder the old one's number at once, but the old
// one is still held, so the new one is told apart and watched anew. (Not on
// Windows, where a folder is not held: under Wine its number is the Unix one,
// given again at once, and the case is missed.)
TEST(Watch, AFolderRemovedAndMadeAgainBetweenTwoLooksIsWatchedAgain) {
  Watch watch(FixedSet(kOldScene));
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove_all(watch.dir.Path());
    std::filesystem::create_directories(watch.dir.Path());
    coretest::WriteAssets(watch.dir, FixedSet(round % 2 == 0 ? kNewScene : kOldScene));
    watch.os.AdvanceTime(skin_tool::kQuietMs + 300);
    EXPECT_EQ(watch.ViewportPixel(), round % 2 == 0 ? kNewScene : kOldScene) << "round " << round;
    EXPECT_EQ(watch.session.Reloads(), round + 1) << "round " << round;
  }
  EXPECT_EQ(std::count_if(watch.printed.begin(), watch.printed.end(),
                          [](const std::string& line) { return line.find("was made again") != std::string::npos; }),
            3)
      << ::testing::PrintToString(watch.printed);
}
#endif

}  // namespace

namespace {

// A save that writes a picture in pieces further apart than the quiet period:
// while the file is shorter than its header says and still grows, it is not
// read; once whole it is read, once, with no "cut short" warning. A picture
// that stays short is read after a while all the same, warning and all.
TEST(Watch, APictureSavedInSlowPiecesIsReadOnceWhole) {
  static_assert(skin_tool::kQuietMs < 400, "the pieces must come further apart than the quiet period");
  Watch watch(FixedSet(kOldScene));
  const std::vector<std::uint8_t> full = coretest::Bmp24(coretest::Solid(60, 16, kNewScene));
  watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + 54 + 600));
  const std::int64_t start = watch.os.Now();
  int writes = 0;
  watch.os.SetHandlePendingEventsHook([&] {
    if (writes >= 4 || watch.os.Now() < start + 400 * (writes + 1)) return;
    ++writes;
    const std::size_t length = writes == 4 ? full.size() : 54 + 600 + writes * 600;
    watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + length));
  });
  watch.os.QueueFolderChanged();
  watch.os.AdvanceTime(3000);
  EXPECT_EQ(writes, 4);
  EXPECT_EQ(watch.session.Reloads(), 1) << ::testing::PrintToString(watch.printed);
  EXPECT_EQ(watch.ViewportPixel(), kNewScene);
  EXPECT_FALSE(watch.Printed("cut short")) << ::testing::PrintToString(watch.printed);
}

TEST(Watch, APictureThatStaysShortIsReadAfterAWhile) {
  Watch watch(FixedSet(kOldScene));
  const std::vector<std::uint8_t> full = coretest::Bmp24(coretest::Solid(60, 16, kNewScene));
  watch.dir.Write("teste2.bmp", std::vector<std::uint8_t>(full.begin(), full.begin() + 54 + 1800));
  const std::int64_t start = watch.os.Now();
  watch.os.QueueFolderChanged();
  watch.os.AdvanceTime(skin_tool::kQuietMs + skin_tool::kGrowingWaitMs + 500);
  EXPECT_EQ(watch.session.Reloads(), 1);
  EXPECT_TRUE(watch.Printed("cut short")) << ::testing::PrintToString(watch.printed);
  EXPECT_GE(watch.os.Now() - start, skin_tool::kQuietMs + skin_tool::kGrowingWaitMs);
}

}  // namespace
