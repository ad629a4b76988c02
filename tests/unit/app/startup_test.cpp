// Start-up: the assets beside the executable, the layout applied line by line,
// the window shaped and the timer started last; a failure stops the sequence
// where it happens and keeps what was applied before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/set_files.h"
#include "case_names.h"
#include "core_support.h"
#include "gfx/bitmap.h"
#include "skin/window_region.h"

namespace {

using coretest::AssetSet;
using coretest::Program;
using coretest::TempDir;
using platform::fake::CallKind;

// The program runs on a fake platform that logs its calls and holds the window's state, so the
// checks read three places: the form's controls, the viewer state and the fake window. Any call
// order is checked through the log, since the final state alone would not show it.
TEST(StartUp, CompleteSequenceLoadsPlacesShapesAndStartsTheTimer) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  app::TForm1& form = *program.form;
  const app::ViewerState& viewer = program.Viewer();

  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(viewer.appDir, dir.Path());
  EXPECT_EQ(app::AssetFileName(app::AssetFile::Skin), "teste0.bmp");
  EXPECT_EQ(app::AssetFileName(app::AssetFile::Layout), "teste.def");
  EXPECT_EQ(form.skin.BoundsRect(), (gfx::Rect{0, 0, 64, 48}));
  EXPECT_EQ(form.screen.BoundsRect(), (gfx::Rect{0, 0, 20, 16}));
  EXPECT_EQ(form.scene.BoundsRect(), (gfx::Rect{10, 195, 60, 16}));
  EXPECT_EQ(form.sprite.BoundsRect(), (gfx::Rect{115, 195, 6, 4}));
  EXPECT_EQ(form.viewport.BoundsRect(), (gfx::Rect{8, 6, 20, 16}));
  EXPECT_EQ(viewer.scrollStep, 3);
  EXPECT_EQ(viewer.scrollMode, viewport::ScrollMode::HorizontalLoop);
  EXPECT_EQ(viewer.moveAxes, (layout::ArrowAxes{true, true}));
  EXPECT_EQ(viewer.sceneX, 0);
  EXPECT_EQ(viewer.sceneY, 0);
  // The sprite starts centred in the 20 x 16 viewport: (20 - 6) / 2 = 7 across and (16 - 4) / 2 =
  // 6 down.
  EXPECT_EQ(viewer.spriteX, 7);
  EXPECT_EQ(viewer.spriteY, 6);
  ASSERT_TRUE(viewer.backBuffer.has_value());
  // No tick has run yet, so the buffer has the viewport's size but is still plain white.
  EXPECT_TRUE(coretest::SamePixels(*viewer.backBuffer, coretest::Solid(20, 16, gfx::kWhite)));

  // Created hidden and bordered at its designed place; border off, size, region,
  // timer; shown only after start-up.
  EXPECT_EQ(program.Log({CallKind::CreateMainWindow, CallKind::RemoveBorder, CallKind::SetOuterSize,
                         CallKind::SetRegion, CallKind::StartTimer, CallKind::ShowMainWindow, CallKind::ShowErrorBox}),
            (std::vector<std::string>{"CreateMainWindow 192 107 290 334 Form1", "RemoveBorder", "SetOuterSize 64 48",
                                      "SetRegion 48 rects", "StartTimer 33", "ShowMainWindow"}));
  EXPECT_FALSE(program.os.Bordered());
  EXPECT_TRUE(program.os.Visible());
  EXPECT_EQ(program.os.Position(), (gfx::Point{192, 107}));
  ASSERT_TRUE(program.os.Region().has_value());
  EXPECT_EQ(*program.os.Region(), skin::OpaqueRuns(set.skin));
  // The top row's run starts at x = 5 and is 59 wide, which reaches the right edge at 64; its
  // first five pixels are cut away. With 48 rectangles for 48 rows, each row here is a single run.
  EXPECT_EQ(program.os.Region()->front(), (gfx::Rect{5, 0, 59, 1}));
  EXPECT_EQ(program.os.TimerInterval(), 33);
}

// The scene and the sprite go into every frame; read as 24-bit pictures,
// they are kept as display pixels, which frames copy as plain rows, except
// over an 8-bit screen picture, whose frames are its own indices. An 8-bit
// scene stays as it is: it would take four times the memory.
TEST(StartUp, TheSceneAndTheSpriteAreKeptAsTheFramesDisplayPixels) {
  // The two flags choose which file is replaced by an 8-bit one; the two formats are what the
  // scene and sprite controls must hold after loading.
  struct Case {
    const char* name;
    bool indexedScreen, indexedScene;
    gfx::PixelFormat scene, sprite;
  };
  using F = gfx::PixelFormat;
  for (const Case& c : {Case{"TrueColour", false, false, F::Display, F::Display},
                        Case{"IndexedScreen", true, false, F::Rgb24, F::Rgb24},
                        Case{"IndexedScene", false, true, F::Indexed8, F::Display}}) {
    TempDir dir;
    AssetSet set = coretest::SmallSet();
    coretest::WriteAssets(dir, set);
    const std::vector<gfx::Colour> table{gfx::kBlack, gfx::kWhite};
    // Written over the complete set, so only this one file differs. Every index is 1, a white
    // screen; its pixels are not compared, only its format matters here.
    if (c.indexedScreen) dir.Write("teste1.bmp", coretest::Bmp8(20, 16, table, std::vector<std::uint8_t>(20 * 16, 1)));
    if (c.indexedScene) {
      std::vector<std::uint8_t> indices(60 * 16);
      // Indices 1, 0, 0 repeat along the data. As 60 is a multiple of 3, every row begins the same
      // way and the scene shows white columns at x = 0, 3, 6 and so on.
      for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 3 == 0);
      dir.Write("teste2.bmp", coretest::Bmp8(60, 16, table, indices));
      // The expected scene is rebuilt as colours looked up in the table, so that the comparison
      // below is by colour and does not depend on how the loaded picture is stored.
      set.scene = gfx::Bitmap(60, 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) set.scene.SetPixel(x, y, table[indices[static_cast<std::size_t>(y * 60 + x)]]);
    }
    Program program;
    program.Start(dir.Path());
    const app::TForm1& form = *program.form;
    EXPECT_EQ(form.scene.Picture().Format(), c.scene) << c.name;
    EXPECT_EQ(form.sprite.Picture().Format(), c.sprite) << c.name;
    // The fourth bytes are expected to be clear exactly where the sprite was turned into display
    // pixels. Over the indexed screen it stays a 24-bit picture and the answer must be false.
    EXPECT_EQ(form.sprite.Picture().FourthBytesClear(), c.sprite == F::Display) << c.name;
    // Whatever format was chosen, keeping the picture in it must not change a single colour.
    EXPECT_TRUE(coretest::SamePixels(form.scene.Picture(), set.scene)) << c.name;
    EXPECT_TRUE(coretest::SamePixels(form.sprite.Picture(), set.sprite)) << c.name;
  }
}

TEST(StartUp, AssetsAreFoundBesideTheExecutableWhateverItIsCalled) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  Program program;
  program.Start(dir.Path(), "MINIVIEW.EXE");
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(program.Viewer().appDir, dir.Path());
  // The title is the file name without its extension, with the first letter kept as a capital and
  // the rest lowered: MINIVIEW.EXE gives Miniview.
  EXPECT_EQ(program.application->Title(), "Miniview");
}

TEST(StartUp, AnExecutablePathThatCannotBeReadStopsStartUpInsteadOfUsingTheCurrentFolder) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  // The current folder belongs to the whole process, so it is saved here and put back before the
  // first ASSERT; a failing ASSERT returns at once and would leave later tests running in this
  // folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());  // a complete set lies in the current folder
  Program program;
  // Must be set before start-up asks for the path. The message is given without a full stop, and
  // the box is expected to add one.
  program.os.SetExecutablePathFailure("Cannot find the path of the running program");
  program.StartHere();
  std::filesystem::current_path(before);

  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(program.os.ErrorBoxes()[0].text, "Cannot find the path of the running program.");
  EXPECT_TRUE(program.os.Visible());
  EXPECT_TRUE(program.os.Bordered());
  // Had the set in the current folder been used, the skin would be 64 wide; 211 is its designed
  // width.
  EXPECT_EQ(program.form->skin.Width(), 211);  // no picture was loaded
  // An interval of 0 means that no timer was started.
  EXPECT_EQ(program.os.TimerInterval(), 0);
}

// What each failing start-up leaves behind.
struct FailureCase {
  const char* name;
  // Runs on a complete set just before start-up, so each case differs from a working folder in one
  // file only.
  std::function<void(const TempDir&)> spoil;
  std::string expectedText;  // "%s" stands for the folder
  // Called after the checks common to all cases, for the state that depends on how far the
  // sequence got.
  std::function<void(Program&)> checkState;
};

// Replaces the first "%s" only and returns a text without one unchanged, as for "Stream read
// error.". The folder already ends with its separator, so "%steste0.bmp" needs none in between.
std::string Expand(std::string text, const std::string& dir) {
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, dir);
  return text;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StartUpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartUpFailure, ShowsOneBoxAndOpensTheWindowAsTheSequenceLeftIt) {
  const FailureCase& c = GetParam();
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  c.spoil(dir);
  Program program;
  program.Start(dir.Path());

  // An ASSERT, because the lines below read the first box.
  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(program.os.ErrorBoxes()[0].title, "miniview");
  EXPECT_EQ(program.os.ErrorBoxes()[0].text, Expand(c.expectedText, dir.Path()));
  // The box comes before the window is first shown; the window is then shown
  // bordered, unshaped and without a timer.
  const std::vector<std::string> log =
      program.Log({CallKind::ShowErrorBox, CallKind::ShowMainWindow, CallKind::RemoveBorder, CallKind::SetOuterSize,
                   CallKind::SetRegion, CallKind::StartTimer});
  // The log was asked for six kinds of call, so exactly two entries also proves that the border,
  // size, region and timer calls were never made.
  ASSERT_EQ(log.size(), 2u);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the rest of
  // the entry is left to the box checks above.
  EXPECT_EQ(log[0].rfind("ShowErrorBox ", 0), 0u);
  EXPECT_EQ(log[1], "ShowMainWindow");
  EXPECT_TRUE(program.os.Visible());
  EXPECT_TRUE(program.os.Bordered());
  EXPECT_FALSE(program.os.Region().has_value());
  EXPECT_EQ(program.os.TimerInterval(), 0);
  // 290 x 334 is the designed size the window is created with.
  EXPECT_EQ(program.os.OuterWidth(), 290);
  EXPECT_EQ(program.os.OuterHeight(), 334);
  c.checkState(program);

  // Time passes, nothing ticks.
  program.os.AdvanceTime(500);
  // With the timer running at 33 ms, 500 ms would have given 15 ticks.
  EXPECT_EQ(program.os.TicksFired(), 0);
}

// The places and sizes the controls have before any picture or layout line is applied; a control
// still showing them was not reached by the sequence.
const gfx::Rect kSkinDesigned{0, 0, 211, 186};
const gfx::Rect kScreenDesigned{0, 0, 100, 100};
const gfx::Rect kViewportDesigned{60, 28, 100, 118};

// For a failure at the skin, the first file loaded. The folder is already known by then, so appDir
// is the one thing that must be filled in.
void NothingLoaded(Program& p) {
  EXPECT_EQ(p.form->skin.BoundsRect(), kSkinDesigned);
  EXPECT_TRUE(p.form->skin.Picture().Empty());
  EXPECT_EQ(p.form->viewport.BoundsRect(), kViewportDesigned);
  EXPECT_FALSE(p.Viewer().backBuffer.has_value());
  EXPECT_FALSE(p.Viewer().appDir.empty());
}

// The skin is in place and everything from the screen on is untouched. A missing screen file and
// one that is not a bitmap share this check, as both stop at the same step.
void ScreenMissing(Program& p) {
  EXPECT_EQ(p.form->skin.BoundsRect(), (gfx::Rect{0, 0, 64, 48}));
  EXPECT_EQ(p.form->screen.BoundsRect(), kScreenDesigned);
  EXPECT_TRUE(p.form->scene.Picture().Empty());
  EXPECT_FALSE(p.Viewer().backBuffer.has_value());
}

// All four pictures are loaded: the viewport has the screen's size, 20 x 16, but still its
// designed place (60, 28), and the back buffer exists. Scroll mode and sprite place keep their
// initial values, as they come from or after the layout. An empty layout ends in the same state as
// a missing one.
void LayoutNeverRead(Program& p) {
  EXPECT_EQ(p.form->viewport.BoundsRect(), (gfx::Rect{60, 28, 20, 16}));
  // Inside a helper a failing ASSERT leaves only the helper; the calling test goes on with its
  // remaining checks.
  ASSERT_TRUE(p.Viewer().backBuffer.has_value());
  EXPECT_EQ(p.Viewer().backBuffer->Width(), 20);
  EXPECT_EQ(p.Viewer().scrollMode, viewport::ScrollMode::Fixed);
  EXPECT_EQ(p.Viewer().spriteX, 0);
}

// Keeps the pointer, not a copy of the name, so it must be given a string that outlives the cases,
// such as a literal.
std::function<void(const TempDir&)> Missing(const char* name) {
  return [name](const TempDir& d) { d.Remove(name); };
}
// The text is captured by value, because the case runs long after the argument is gone.
std::function<void(const TempDir&)> LayoutOf(std::string text) {
  return [text](const TempDir& d) { d.WriteText("teste.def", text); };
}

// The missing-file cases follow the order of loading: skin, screen, scene, sprite, layout. Each
// check pairs the last step that was done with the first that was not, so a change in the order
// shows up here.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, StartUpFailure,
    ::testing::Values(
        FailureCase{"SkinMissing", Missing("teste0.bmp"), "Cannot open file %steste0.bmp.", NothingLoaded},
        FailureCase{"ScreenMissing", Missing("teste1.bmp"), "Cannot open file %steste1.bmp.", ScreenMissing},
        FailureCase{"SceneMissing", Missing("teste2.bmp"), "Cannot open file %steste2.bmp.",
                    [](Program& p) {
                      EXPECT_EQ(p.form->screen.BoundsRect(), (gfx::Rect{0, 0, 20, 16}));
                      EXPECT_EQ(p.form->scene.BoundsRect(), (gfx::Rect{10, 195, 100, 100}));
                    }},
        FailureCase{"SpriteMissing", Missing("teste3.bmp"), "Cannot open file %steste3.bmp.",
                    [](Program& p) {
                      EXPECT_EQ(p.form->scene.BoundsRect(), (gfx::Rect{10, 195, 60, 16}));
                      EXPECT_EQ(p.form->sprite.BoundsRect(), (gfx::Rect{115, 195, 100, 50}));
                      // The viewport is resized only once the sprite is loaded, so here it still
                      // has its designed bounds although the screen picture is known.
                      EXPECT_EQ(p.form->viewport.BoundsRect(), kViewportDesigned);
                    }},
        FailureCase{"LayoutMissing", Missing("teste.def"), "Cannot open file %steste.def.", LayoutNeverRead},
        FailureCase{"ScreenNotABitmap", [](const TempDir& d) { d.WriteText("teste1.bmp", "XY this is not a picture"); },
                    "Bitmap image is not valid.", ScreenMissing},
        FailureCase{"SceneCutShort", [](const TempDir& d) { d.WriteText("teste2.bmp", "BM\x10\x00"); },
                    "Stream read error.",
                    [](Program& p) {
                      // The file begins with the bitmap signature and then ends too early, so the
                      // message is about reading and not about an invalid image. The state is that
                      // of a missing scene file.
                      EXPECT_EQ(p.form->screen.BoundsRect(), (gfx::Rect{0, 0, 20, 16}));
                      EXPECT_EQ(p.form->scene.BoundsRect(), (gfx::Rect{10, 195, 100, 100}));
                    }},
        FailureCase{"FirstLineNotANumber", LayoutOf(coretest::Layout({"abc", "0", "8", "6", "3", "1", "xx"})),
                    "'abc' is not a valid integer value.",
                    [](Program& p) {
                      EXPECT_EQ(p.form->skin.BoundsRect(), (gfx::Rect{0, 0, 64, 48}));
                      EXPECT_EQ(p.form->viewport.BoundsRect(), (gfx::Rect{60, 28, 20, 16}));
                    }},
        FailureCase{"ThirdLineNotANumber", LayoutOf(coretest::Layout({"7", "9", "abc", "6", "3", "1", "xx"})),
                    "'abc' is not a valid integer value.",
                    [](Program& p) {
                      // Lines 1 and 2 were applied before line 3 was taken.
                      EXPECT_EQ(p.form->skin.BoundsRect(), (gfx::Rect{7, 9, 64, 48}));
                      EXPECT_EQ(p.form->viewport.BoundsRect(), (gfx::Rect{60, 28, 20, 16}));
                      EXPECT_EQ(p.Viewer().scrollStep, 0);
                    }},
        FailureCase{
            "SixLines", LayoutOf(coretest::Layout({"1", "2", "3", "4", "5", "4"})), "List index out of bounds (6)",
            [](Program& p) {
              // All six lines are applied in turn: skin at (1, 2), viewport at (3, 4), step 5,
              // mode 4. The message names index 6 because the lines are counted from 0 and the
              // seventh is the one lacking.
              EXPECT_EQ(p.form->skin.BoundsRect(), (gfx::Rect{1, 2, 64, 48}));
              EXPECT_EQ(p.form->viewport.BoundsRect(), (gfx::Rect{3, 4, 20, 16}));
              EXPECT_EQ(p.Viewer().scrollStep, 5);
              EXPECT_EQ(p.Viewer().scrollMode, viewport::ScrollMode::Pages);
              EXPECT_EQ(p.Viewer().moveAxes, (layout::ArrowAxes{false, false}));
              // Centring comes after the last layout line, so the sprite is still at its initial
              // 0, 0.
              EXPECT_EQ(p.Viewer().spriteX, 0);
              EXPECT_EQ(p.Viewer().spriteY, 0);
            }},
        FailureCase{"EmptyLayout", LayoutOf(""), "List index out of bounds (0)", LayoutNeverRead}),
    casenames::ByName());

TEST(StartUp, LayoutLinesBeyondTheSeventhAreIgnored) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  // The eighth line would fail if it were read as a number, so a start-up without a box shows that
  // it is not. In the seventh, ".x" leaves the first axis off and turns the second on.
  set.layout = coretest::Layout({"0", "0", "8", "6", "3", "2", ".x", "not a number", ""});
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(program.Viewer().scrollMode, viewport::ScrollMode::VerticalLoop);
  EXPECT_EQ(program.Viewer().moveAxes, (layout::ArrowAxes{false, true}));
}

struct ModeCase {
  const char* line;
  // The expected mode as a plain byte, since values such as 255 need not match a named mode.
  std::uint8_t mode;
};

// The mode is widened to int because a stream would print a std::uint8_t as a character.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "'" << c.line << "' -> " << int{c.mode}; }

class ScrollModeLine : public ::testing::TestWithParam<ModeCase> {};

// Only the remainder modulo 256 is kept: 257 = 256 + 1 gives 1, -1 gives 255, and both 260 and
// -252 give 4. "$" marks a hexadecimal number, whose low byte FF is 255. None of these values is
// refused with a box.
TEST_P(ScrollModeLine, KeepsTheLowEightBits) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"0", "0", "8", "6", "3", GetParam().line, "X."});
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(static_cast<std::uint8_t>(program.Viewer().scrollMode), GetParam().mode);
  EXPECT_EQ(program.Viewer().moveAxes, (layout::ArrowAxes{false, false}));  // "X." enables nothing
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollModeLine,
                         ::testing::Values(ModeCase{"257", 1}, ModeCase{"-1", 255}, ModeCase{"260", 4},
                                           ModeCase{"-252", 4}, ModeCase{"$FFFFFFFF", 255}, ModeCase{"3", 3}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           // Test names may not hold signs such as "-" or "$", so the line is
                           // spelled out to make a valid one.
                           return casenames::Spelled(info.param.line);
                         });

// One axis at a time: the other one is the same in every row (screen 10 high,
// sprite 13 high: (10 - 13) / 2 = -1).
struct CentreCase {
  const char* name;
  int screenWidth;
  int spriteWidth;
  int expectedSpriteX;
  // The defaults let the rows that vary the width stop after four values; rows about the height
  // give all seven.
  int screenHeight = 10;
  int spriteHeight = 13;
  int expectedSpriteY = -1;
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class SpriteCentre : public ::testing::TestWithParam<CentreCase> {};

// The place is (viewport - sprite) / 2, cut toward zero. For 30 and 33 that is -3 / 2 = -1, where
// rounding down would give -2; for 100 and 33 it is 67 / 2 = 33. A sprite larger than the viewport
// therefore starts at a negative place.
TEST_P(SpriteCentre, StartsCentredInTheViewportDividingTowardZero) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  const CentreCase& c = GetParam();
  // The viewport takes the screen's size, so this sets the first operand of the centring. Plain
  // colours are enough, as no pixels are compared.
  set.screen = coretest::Solid(c.screenWidth, c.screenHeight, gfx::kBlack);
  set.sprite = coretest::Solid(c.spriteWidth, c.spriteHeight, gfx::kWhite);
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  EXPECT_EQ(program.Viewer().spriteX, c.expectedSpriteX);
  EXPECT_EQ(program.Viewer().spriteY, c.expectedSpriteY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpriteCentre,
                         ::testing::Values(CentreCase{"SpriteSmaller", 100, 33, 33},
                                           CentreCase{"SpriteWiderByAnOddAmount", 30, 33, -1},
                                           CentreCase{"SpriteWiderByAnEvenAmount", 31, 33, -1},
                                           CentreCase{"SmallSet", 20, 6, 7},
                                           CentreCase{"SpriteHigherByAnEvenAmount", 20, 6, 7, 10, 14, -2},
                                           CentreCase{"SpriteLowerByAnOddAmount", 20, 6, 7, 16, 3, 6}),
                         casenames::ByName());

TEST(StartUp, EmptyPictureFilesLoadAsEmptyPicturesAndNothingFaults) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  // The files exist but hold no bytes at all, which must count as an empty picture and not as a
  // read error.
  for (const char* name : {"teste0.bmp", "teste1.bmp", "teste2.bmp", "teste3.bmp"}) dir.Write(name, {});
  dir.WriteText("teste.def", coretest::Layout({"0", "0", "8", "6", "3", "4", "xx"}));
  Program program;
  program.Start(dir.Path());
  app::TForm1& form = *program.form;

  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(form.skin.BoundsRect(), kSkinDesigned);
  EXPECT_EQ(form.screen.BoundsRect(), kScreenDesigned);
  EXPECT_EQ(form.scene.BoundsRect(), (gfx::Rect{10, 195, 100, 100}));
  EXPECT_EQ(form.sprite.BoundsRect(), (gfx::Rect{115, 195, 100, 50}));
  // The place comes from the layout, while the size is the screen control's own 100 x 100, since
  // there is no picture to take it from.
  EXPECT_EQ(form.viewport.BoundsRect(), (gfx::Rect{8, 6, 100, 100}));
  // No skin pixels to cut away: the window is the skin control's rectangle.
  EXPECT_EQ(program.os.OuterWidth(), 211);
  EXPECT_EQ(program.os.OuterHeight(), 186);
  ASSERT_TRUE(program.os.Region().has_value());
  // One full-width run for each of the control's 186 rows, the last at y = 185.
  ASSERT_EQ(program.os.Region()->size(), 186u);
  EXPECT_EQ(program.os.Region()->back(), (gfx::Rect{0, 185, 211, 1}));

  // The keys are held through the ticks so that handling them and drawing also run on pictures
  // without pixels.
  program.os.SetKeyHeld(platform::kVkF4, true);
  program.os.SetKeyHeld(platform::kVkRight, true);
  for (int i = 0; i < 3; ++i) program.Tick();
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(program.os.TicksFired(), 3);
}

TEST(StartUp, PicturesOfZeroWidthOrHeightLeaveTheDesignedSize) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  // These files carry one real dimension each, 5 high and 7 wide. Neither may be taken over alone:
  // the screen stays 100 x 100 and does not become 7 wide.
  dir.Write("teste0.bmp", coretest::Bmp24(gfx::Bitmap(0, 5)));
  dir.Write("teste1.bmp", coretest::Bmp24(gfx::Bitmap(7, 0)));
  Program program;
  program.Start(dir.Path());
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_EQ(program.form->skin.BoundsRect(), kSkinDesigned);
  EXPECT_EQ(program.form->screen.BoundsRect(), kScreenDesigned);
  EXPECT_EQ(program.os.OuterWidth(), 211);
  program.Tick();
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
}

TEST(StartUp, AllMagentaSkinGivesAnEmptyRegion) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.skin = coretest::Solid(9, 5, gfx::kKeyColour);
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  EXPECT_TRUE(program.os.ErrorBoxes().empty());
  // The window still takes the skin's size; only the region is affected by the colour.
  EXPECT_EQ(program.os.OuterWidth(), 9);
  // An empty region is not the same as none: the region must have been set, with no rectangles in
  // it.
  ASSERT_TRUE(program.os.Region().has_value());
  EXPECT_TRUE(program.os.Region()->empty());
}

TEST(StartUp, FailureInsideShapingKeepsTheBorderRemovedAndTheSizeUnset) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  Program program;
  // The skin-sized surface is the first allocation of exactly 64 x 48 pixels.
  gfx::SetAllocationFailureHookForTesting([](std::size_t bytes) { return bytes == 64u * 48u * 4u; });
  // The hook matches 64 * 48 * 4 = 12288 bytes only, so the mask, with one byte per pixel, is
  // still made and the failure falls on the surface.
  program.Start(dir.Path());
  // The hook is not tied to this test's scope, so it is cleared before the first ASSERT can return
  // and leave it set for later tests.
  gfx::SetAllocationFailureHookForTesting({});

  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(program.os.ErrorBoxes()[0].text, "Out of memory.");
  // The border goes first and is not put back; the size is changed after it, so the window is left
  // borderless at its designed 290.
  EXPECT_FALSE(program.os.Bordered());
  EXPECT_EQ(program.os.OuterWidth(), 290);
  EXPECT_FALSE(program.os.Region().has_value());
  EXPECT_EQ(program.os.TimerInterval(), 0);
  // The layout and the centring were finished before shaping began, and the failure does not undo
  // them.
  EXPECT_EQ(program.Viewer().spriteX, 7);
}

// Shaping makes the mask (and, for a skin not in the display format, a row to
// convert through) before it sets the size, the surface of the new size as it
// sets it, and the region's list of rectangles after it. Each of its
// allocations is made to fail in turn: one made while the window still has its
// designed size leaves it there, borderless and with no region; one made once
// the window has the skin's size leaves it at that size with no region.
TEST(StartUp, EachAllocationFailureWhileShapingLeavesTheWindowAsThatStepFoundIt) {
  // One allocation seen during shaping, with the window's size at that moment; the second pass
  // expects exactly that size when the same allocation fails.
  struct Allocation {
    std::size_t bytes;
    int outerWidth, outerHeight;  // the window's size when it was asked for
  };
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  const std::size_t maskBytes = 64 * 48;                   // one byte per pixel
  const std::size_t regionBytes = 48 * sizeof(gfx::Rect);  // one run per row

  std::vector<Allocation> all;
  {
    // The first pass only records. The hook refers to both locals of this block, so it has to be
    // cleared before the block ends.
    Program program;
    std::vector<Allocation> seen;
    gfx::SetAllocationFailureHookForTesting([&](std::size_t bytes) {
      // Shaping is recognised by the window's state: the border is already off and the window is
      // not yet shown. Allocations for loading the pictures come while it is still bordered and
      // are left out.
      if (!program.os.Bordered() && !program.os.Visible())
        seen.push_back({bytes, program.os.OuterWidth(), program.os.OuterHeight()});
      return false;
    });
    program.Start(dir.Path());
    gfx::SetAllocationFailureHookForTesting({});
    ASSERT_TRUE(program.os.ErrorBoxes().empty());
    // Copied out only after a start-up without a box, so the list describes a complete shaping.
    all = seen;
  }
  // The mask before the size, the rectangles after it.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.front().bytes, maskBytes);
  EXPECT_EQ(all.front().outerWidth, 290);
  EXPECT_EQ(all.back().bytes, regionBytes);
  EXPECT_EQ(all.back().outerWidth, 64);
  EXPECT_EQ(all.back().outerHeight, 48);

  // Counting starts at 1 because the hook raises its count before comparing. Every round uses a
  // new program, as a failed start-up leaves its window changed.
  for (std::size_t failing = 1; failing <= all.size(); ++failing) {
    SCOPED_TRACE(::testing::Message() << "allocation " << failing << " of " << all[failing - 1].bytes << " bytes");
    Program program;
    std::size_t count = 0;
    gfx::SetAllocationFailureHookForTesting(
        [&](std::size_t) { return !program.os.Bordered() && !program.os.Visible() && ++count == failing; });
    // The hook counts only when both window conditions hold, since && stops early, so the numbers
    // match the recorded list. The count passes the chosen number once, which makes one allocation
    // fail and no other.
    program.Start(dir.Path());
    gfx::SetAllocationFailureHookForTesting({});
    ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
    EXPECT_EQ(program.os.ErrorBoxes()[0].text, "Out of memory.");
    EXPECT_FALSE(program.os.Bordered());
    // For the first allocation, the mask, this is still 290; for the last, the list of rectangles,
    // it is already the skin's 64.
    EXPECT_EQ(program.os.OuterWidth(), all[failing - 1].outerWidth);
    EXPECT_EQ(program.os.OuterHeight(), all[failing - 1].outerHeight);
    EXPECT_FALSE(program.os.Region().has_value());
    EXPECT_EQ(program.os.TimerInterval(), 0);
  }
}

TEST(StartUp, FormDestroyReleasesTheBackBuffer) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  Program program;
  program.Start(dir.Path());
  // Makes sure there was a buffer to release; otherwise the check after closing would prove
  // nothing.
  ASSERT_TRUE(program.Viewer().backBuffer.has_value());
  program.os.CloseWindow();
  EXPECT_FALSE(program.Viewer().backBuffer.has_value());
  // A closed window gets no more ticks.
  program.os.AdvanceTime(200);
  // At 33 ms, 200 ms would have given 6 ticks.
  EXPECT_EQ(program.os.TicksFired(), 0);
}

TEST(StartUp, RunsTheEventLoopUntilTheWindowCloses) {
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  // Set up by hand, without the Program helper, so that the application's own Run drives start-up
  // and the timer.
  platform::fake::FakePlatform os;
  os.SetExecutablePath(dir.Path() + "miniview");
  // Set before Run, which returns only once the window is closed.
  os.CloseAt(100);
  ui::Application application(os);
  app::TForm1& form = application.CreateForm<app::TForm1>();
  application.Run();
  EXPECT_TRUE(os.Closed());
  // The fourth tick would be due at 132 ms, after the window closed at 100.
  EXPECT_EQ(os.TicksFired(), 3);  // at 33, 66 and 99 ms
  EXPECT_FALSE(form.viewer.backBuffer.has_value());
}

}  // namespace
