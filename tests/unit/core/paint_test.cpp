// The client surface: the form's colour, the skin at its place, the viewport
// white with the screen picture at its origin, hidden pictures never painted;
// as large as the window's outer size the program last set.
#include <gtest/gtest.h>

#include "core_support.h"

namespace {

using coretest::AssetSet;
using coretest::Program;
using coretest::TempDir;

TEST(Paint, DesignedFormBeforeAnyPictureIsLoaded) {
  TempDir dir;  // nothing in it: the skin is missing
  Program program;
  program.Start(dir.Path());
  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  const gfx::Bitmap expected =
      coretest::ExpectedSurface(290, 334, gfx::Bitmap(), {0, 0}, {60, 28, 100, 118}, gfx::Bitmap());
  EXPECT_TRUE(coretest::SamePixels(program.form->Surface(), expected));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), expected));
}

TEST(Paint, HiddenPicturesAreNotPaintedAndTheScreenSitsInTheViewport) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  dir.Remove("teste.def");  // start-up stops after loading, before shaping
  Program program;
  program.Start(dir.Path());
  // The scene at (10, 195) and the sprite at (115, 195) hold pictures but stay hidden.
  const gfx::Bitmap expected =
      coretest::ExpectedSurface(290, 334, set.skin, {0, 0}, {60, 28, 20, 16}, set.screen);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), expected));
}

TEST(Paint, LayoutPlacesTheSkinAndTheViewportClippedToTheWindow) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"4", "3", "50", "40", "0", "0", ".."});
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  ASSERT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_TRUE(coretest::SamePixels(
      program.os.Shown(), coretest::ExpectedSurface(64, 48, set.skin, {4, 3}, {50, 40, 20, 16}, set.screen)));
}

TEST(Paint, EmptyScreenPictureLeavesAWhiteViewportThenShowsFrames) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.skin = coretest::Gradient(140, 130, 3);
  set.scene = coretest::Solid(100, 100, gfx::MakeColour(0, 90, 0));
  set.layout = coretest::Layout({"0", "0", "8", "6", "0", "0", ".."});
  coretest::WriteAssets(dir, set);
  dir.Write("teste1.bmp", {});
  Program program;
  program.Start(dir.Path());
  ASSERT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_TRUE(coretest::SamePixels(
      program.os.Shown(),
      coretest::ExpectedSurface(140, 130, set.skin, {0, 0}, {8, 6, 100, 100}, gfx::Bitmap())));

  program.Tick();
  gfx::Bitmap frame = set.scene;
  frame.FillRect({47, 48, 6, 4}, gfx::MakeColour(255, 255, 0));  // the sprite, centred: (100 - 6) / 2, (100 - 4) / 2
  frame.SetPixel(47, 48, gfx::MakeColour(0, 90, 0));
  EXPECT_TRUE(coretest::SamePixels(program.form->screen.Picture(), frame));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(),
                                   coretest::ExpectedSurface(140, 130, set.skin, {0, 0}, {8, 6, 100, 100}, frame)));
}

}  // namespace
