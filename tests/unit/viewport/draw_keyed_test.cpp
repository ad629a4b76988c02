/*
 * Exercises keyed drawing of one bitmap onto another: clipping, sign handling, source rectangles,
 * transparency after format conversion, and the absence of allocations. A test paints a background
 * with SceneColour, draws a sprite over it, and hands PixelsAre a function that gives the expected
 * colour for each x and y. Sprite pixels carry their own coordinates in their colour, so a picture
 * shifted by one pixel fails rather than passing by luck. Tests that count allocations build their
 * bitmaps before installing the hook, and the fixture takes the hook off afterwards.
 */
#include "viewport/draw_keyed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/failure.h"
#include "frame_helpers.h"

namespace {

using frametest::Filled;
using frametest::PixelsAre;
using frametest::SceneColour;

constexpr gfx::Colour kMagenta = gfx::kKeyColour;

// Red grows with x and green falls with y, so neighbouring pixels differ in both directions: (2,
// 3) gives 60, 170, 90. Blue stays at 90, which keeps these pixels clear of the magenta key.
// Sprites here are small; much larger ones would push a channel out of its 0 to 255 range.
gfx::Colour SpriteColour(int x, int y) { return gfx::MakeColour(40 + 10 * x, 200 - 10 * y, 90); }

gfx::Bitmap Background(int width, int height) {
  gfx::Bitmap target(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) target.SetPixel(x, y, SceneColour(x, y));
  return target;
}

gfx::Bitmap Sprite(int width, int height) {
  gfx::Bitmap sprite(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sprite.SetPixel(x, y, SpriteColour(x, y));
  return sprite;
}

// Passes the sprite's full size with a source origin of 0, 0. The sizes are narrowed to 16 bits,
// so a sprite of 32768 or more pixels a side would arrive with a negative size.
void DrawWhole(gfx::Bitmap& target, int x, int y, const gfx::Bitmap& sprite) {
  viewport::DrawKeyed(target, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), sprite, 0, 0,
                      static_cast<std::int16_t>(sprite.Width()), static_cast<std::int16_t>(sprite.Height()));
}

// Clears the allocation hook whatever a test does.
class DrawKeyedTest : public testing::Test {
 protected:
  // The hooks capture a test's local counter by reference. That counter is gone once the test body
  // ends, so the hook has to go before another test builds a bitmap.
  void TearDown() override { gfx::SetAllocationFailureHookForTesting({}); }
};

TEST_F(DrawKeyedTest, SpriteWithoutMagentaIsAnOpaqueRectangle) {
  gfx::Bitmap target = Background(20, 10);
  DrawWhole(target, 3, 2, Sprite(6, 4));
  EXPECT_TRUE(PixelsAre(target, [](int x, int y) {
    const bool inside = x >= 3 && x < 9 && y >= 2 && y < 6;
    return inside ? SpriteColour(x - 3, y - 2) : SceneColour(x, y);
  }));
}

TEST_F(DrawKeyedTest, AllMagentaSpriteLeavesTheTargetAlone) {
  gfx::Bitmap target = Background(20, 10);
  DrawWhole(target, 3, 2, Filled(6, 4, kMagenta));
  EXPECT_TRUE(PixelsAre(target, SceneColour));
}

TEST_F(DrawKeyedTest, OnlyExactMagentaIsTransparent) {
  // One row of the colours that must be drawn, with magenta between them.
  const gfx::Colour row[] = {gfx::kBlack,
                             kMagenta,
                             gfx::kWhite,
                             kMagenta,
                             gfx::MakeColour(254, 0, 255),
                             gfx::MakeColour(255, 1, 255),
                             gfx::MakeColour(255, 0, 254),
                             kMagenta};
  gfx::Bitmap sprite(8, 1);
  for (int x = 0; x < 8; ++x) sprite.SetPixel(x, 0, row[x]);
  gfx::Bitmap target = Background(10, 3);
  DrawWhole(target, 1, 1, sprite);
  // The sprite sits at (1, 1), so target column x shows row[x - 1]. The range checks come first in
  // the condition, which keeps the index within 0 to 7. The last three drawn colours each miss the
  // key by one step in a single channel, so a tolerant comparison would lose them.
  EXPECT_TRUE(PixelsAre(target, [&](int x, int y) {
    if (y != 1 || x < 1 || x > 8 || row[x - 1] == kMagenta) return SceneColour(x, y);
    return row[x - 1];
  }));
}

TEST_F(DrawKeyedTest, PartsOutsideTheTargetAreClipped) {
  const gfx::Bitmap sprite = Sprite(8, 4);
  gfx::Bitmap target = Background(20, 10);
  // Five columns fall off the left and two rows off the bottom. Sprite columns 5 to 7 land on
  // target columns 0 to 2, so target (0, 8) shows sprite (5, 0).
  DrawWhole(target, -5, 8, sprite);
  EXPECT_TRUE(
      PixelsAre(target, [](int x, int y) { return x < 3 && y >= 8 ? SpriteColour(x + 5, y - 8) : SceneColour(x, y); }));
  gfx::Bitmap far = Background(20, 10);
  DrawWhole(far, 100, -100, sprite);
  EXPECT_TRUE(PixelsAre(far, SceneColour));
}

TEST_F(DrawKeyedTest, CoordinatesAreWidenedWithTheirSign) {
  // Callers hand over the low 16 bits: -1 arrives as 0xFFFF and is still -1.
  const gfx::Bitmap sprite = Sprite(4, 4);
  gfx::Bitmap target = Background(10, 10);
  // Read without its sign, 0xFFFF would be 65535 and the sprite would miss the target altogether.
  // As -1 it loses one column, and target (0, 2) shows sprite (1, 0).
  viewport::DrawKeyed(target, static_cast<std::int16_t>(0xFFFF), 2, sprite, 0, 0, 4, 4);
  EXPECT_TRUE(PixelsAre(
      target, [](int x, int y) { return x < 3 && y >= 2 && y < 6 ? SpriteColour(x + 1, y - 2) : SceneColour(x, y); }));
}

TEST_F(DrawKeyedTest, DrawsAPartOfThePicture) {
  const gfx::Bitmap sprite = Sprite(8, 6);
  gfx::Bitmap target = Background(10, 10);
  // Source origin (2, 3) with size 3 by 2 goes to (1, 1), so target (1, 1) shows sprite (2, 3).
  viewport::DrawKeyed(target, 1, 1, sprite, 2, 3, 3, 2);
  EXPECT_TRUE(PixelsAre(target, [](int x, int y) {
    return x >= 1 && x < 4 && y >= 1 && y < 3 ? SpriteColour(x + 1, y + 2) : SceneColour(x, y);
  }));
}

TEST_F(DrawKeyedTest, ASourceRectanglePastThePictureDrawsOnlyItsPixels) {
  const gfx::Bitmap sprite = Sprite(4, 4);
  gfx::Bitmap target = Background(10, 10);
  // The rectangle asks for columns 2 to 5 and rows -1 to 2, of which columns 2 and 3 and rows 0 to
  // 2 exist. The absent row still takes up its place: sprite row 0 lands on target row 1 and
  // target row 0 keeps its background.
  viewport::DrawKeyed(target, 0, 0, sprite, 2, -1, 4, 4);
  EXPECT_TRUE(PixelsAre(
      target, [](int x, int y) { return x < 2 && y >= 1 && y < 4 ? SpriteColour(x + 2, y - 1) : SceneColour(x, y); }));
}

TEST_F(DrawKeyedTest, NoSizeDrawsNothingAndMakesNoCopies) {
  const gfx::Bitmap sprite = Sprite(4, 4);
  gfx::Bitmap target = Background(10, 10);
  int allocations = 0;
  gfx::SetAllocationFailureHookForTesting([&](std::size_t) {
    ++allocations;
    return false;
  });
  viewport::DrawKeyed(target, 0, 0, sprite, 0, 0, 0, 4);
  viewport::DrawKeyed(target, 0, 0, sprite, 0, 0, 4, -3);
  // 40000 does not fit in 16 signed bits and becomes -25536, so it counts as a negative width.
  viewport::DrawKeyed(target, 0, 0, sprite, 0, 0, static_cast<std::int16_t>(40000), 4);
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(PixelsAre(target, SceneColour));
  DrawWhole(target, 0, 0, gfx::Bitmap());
  EXPECT_TRUE(PixelsAre(target, SceneColour));
}

TEST_F(DrawKeyedTest, KeysTheColourAfterConversionToTheDisplayFormat) {
  // An indexed sprite whose table has magenta, and a 5-6-5 sprite.
  gfx::Bitmap indexed(3, 1, gfx::PixelFormat::Indexed8, {gfx::kWhite, kMagenta, gfx::kBlack});
  indexed.SetPixel(0, 0, gfx::kWhite);
  indexed.SetPixel(1, 0, kMagenta);
  indexed.SetPixel(2, 0, gfx::kBlack);
  gfx::Bitmap target = Background(3, 2);
  DrawWhole(target, 0, 0, indexed);
  // The masks give red the top five bits, green the middle six and blue the low five. Magenta has
  // to come back from those narrower channels as the exact key colour, or it would be drawn.
  gfx::Bitmap rgb565(2, 1, gfx::PixelFormat::Masked16, {}, {0xF800, 0x07E0, 0x001F});
  rgb565.SetPixel(0, 0, kMagenta);
  rgb565.SetPixel(1, 0, gfx::MakeColour(255, 0, 0));
  DrawWhole(target, 0, 1, rgb565);
  EXPECT_TRUE(PixelsAre(target, [](int x, int y) {
    if (y == 0 && x == 0) return gfx::kWhite;
    if (y == 0 && x == 2) return gfx::kBlack;
    if (y == 1 && x == 1) return gfx::MakeColour(255, 0, 0);
    return SceneColour(x, y);
  }));
}

// The drawing needs no picture of its own: it cannot run out of memory, and
// leaves nothing behind on the canvas.
TEST_F(DrawKeyedTest, AllocatesNothing) {
  const gfx::Bitmap sprite = Sprite(5, 5);
  gfx::Bitmap target = Background(10, 10);
  int allocations = 0;
  gfx::SetAllocationFailureHookForTesting([&](std::size_t) {
    ++allocations;
    return true;
  });
  DrawWhole(target, 1, 1, sprite);
  // Removed before the checks, so that whatever they allocate is neither counted nor answered by
  // the hook.
  gfx::SetAllocationFailureHookForTesting({});
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(PixelsAre(target, [](int x, int y) {
    return x >= 1 && x < 6 && y >= 1 && y < 6 ? SpriteColour(x - 1, y - 1) : SceneColour(x, y);
  }));
}

}  // namespace
