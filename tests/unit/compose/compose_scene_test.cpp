/*
 * Checks viewport::ComposeScene by composing small scenes into a back buffer and comparing both
 * the pixels and the view origin afterwards. A test usually fills the frame with kEarlier, so a
 * pixel that got no source shows up in the comparison, and a lambda gives the expected colour for
 * each frame position. The origin goes in by reference and carries state from one call to the
 * next. Modes 1 and 2 draw at the old origin and then add the step to x or y, while modes 0, 3, 4,
 * 5 and 255 are expected to leave it alone.
 */
#include "viewport/compose_scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "frame_helpers.h"

namespace {

using frametest::Filled;
using frametest::MakeScene;
using frametest::PixelsAre;
using frametest::SceneColour;

// Expected wherever nothing is copied. It works as a marker only as long as the scene pixels
// compared do not have this colour.
constexpr gfx::Colour kEarlier = 0x123456;  // what the back buffer held before

// The scene position shown at the frame's top-left pixel. It may lie outside the scene, even below
// zero.
struct View {
  int x = 0;
  int y = 0;
};

// The viewport is the whole back buffer, so the frame's size in a test sets the viewport's size.
// The view is updated in place, and repeated calls act as successive ticks.
void Compose(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, std::uint8_t mode, int step,
             View& view) {
  viewport::ComposeScene(scene, backBuffer, backBuffer.Width(), backBuffer.Height(), mode, step,
                         view.x, view.y);
}

// --- horizontal loop ------------------------------------------------------

TEST(HorizontalLoop, JoinsTheRightEdgeToTheLeftEdge) {
  const gfx::Bitmap scene = MakeScene(300, 50);
  gfx::Bitmap frame = Filled(100, 50, kEarlier);
  // 300 - 260 = 40 columns are left before the right edge, so the other 60 come from scene columns
  // 0 to 59. The frame shows the origin from before the step, which then becomes 264.
  View view{260, 0};
  Compose(scene, frame, 1, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    return x < 40 ? SceneColour(260 + x, y) : SceneColour(x - 40, y);
  }));
  EXPECT_EQ(view.x, 264);
  EXPECT_EQ(view.y, 0);
}

TEST(HorizontalLoop, WrapsAtTheSceneWidth) {
  const gfx::Bitmap scene = MakeScene(300, 50);
  gfx::Bitmap frame = Filled(100, 50, kEarlier);
  // 296 + 4 is exactly the width of 300, and the expected origin is 0, so the wrap must happen on
  // equal and not only on greater.
  View view{296, 0};
  Compose(scene, frame, 1, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    return x < 4 ? SceneColour(296 + x, y) : SceneColour(x - 4, y);
  }));
  EXPECT_EQ(view.x, 0);
  // Goes on from the origin the first call left behind: the frame after a wrap is one plain copy
  // without a join.
  Compose(scene, frame, 1, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(x, y); }));
  EXPECT_EQ(view.x, 4);
}

TEST(HorizontalLoop, ComesBackToTheStartAfterOneLap) {
  const gfx::Bitmap scene = MakeScene(300, 20);
  gfx::Bitmap frame = Filled(100, 20, kEarlier);
  View view;
  // 75 steps of 4 make 300, one full lap that lands exactly on the start.
  for (int tick = 0; tick < 75; ++tick) Compose(scene, frame, 1, 4, view);
  EXPECT_EQ(view.x, 0);
  // 80 steps of 7 make 560, which leaves 260 after one lap. The step does not divide 300, so the
  // remainder must survive the wrap: 43 steps give 301, stored as 1.
  for (int tick = 0; tick < 80; ++tick) Compose(scene, frame, 1, 7, view);
  EXPECT_EQ(view.x, (80 * 7) % 300);
}

TEST(HorizontalLoop, UsesOnlyTheRowsThatFitTheViewport) {
  const gfx::Bitmap scene = MakeScene(300, 80);
  gfx::Bitmap frame = Filled(100, 50, kEarlier);
  View view{10, 20};  // the origin's row is used as it is
  Compose(scene, frame, 1, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(10 + x, 20 + y); }));
  EXPECT_EQ(view.y, 20);
}

// One advance of x in a scene 300 wide: the step, the origin before the call and the origin
// expected after it.
struct StepCase {
  int step;
  int start;
  int next;
};

class HorizontalAdvance : public testing::TestWithParam<StepCase> {};

// The next origin is start + step, less 300 once if the sum has reached 300. For example 400 + 700
// = 1100 becomes 800, not 200, and -8 - 4 stays at -12.
TEST_P(HorizontalAdvance, AdvancesWithOneSubtraction) {
  const gfx::Bitmap scene = MakeScene(300, 10);
  gfx::Bitmap frame = Filled(100, 10, kEarlier);
  View view{GetParam().start, 0};
  Compose(scene, frame, 1, GetParam().step, view);
  EXPECT_EQ(view.x, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HorizontalAdvance,
    testing::Values(StepCase{0, 0, 0},        // stands still
                    StepCase{300, 0, 0},      // a step of the scene's width stands still too
                    StepCase{4, 296, 0},      // 300 wraps to 0
                    StepCase{4, 295, 299},    //
                    StepCase{-4, 0, -4},      // below zero is never brought back
                    StepCase{-4, -8, -12},    //
                    StepCase{700, 0, 400},    // one subtraction only
                    StepCase{700, 400, 800}));

TEST(HorizontalLoop, NegativeOriginCopiesOnlyPixelsThatExist) {
  const gfx::Bitmap scene = MakeScene(300, 10);
  gfx::Bitmap frame = Filled(100, 10, kEarlier);
  // Frame column 4 is the first with a source, scene column 0. The origin then moves further out,
  // from -4 to -8.
  View view{-4, 0};
  Compose(scene, frame, 1, -4, view);
  // Scene columns -4 .. -1 do not exist: those pixels keep what they held.
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return x < 4 ? kEarlier : SceneColour(x - 4, y); }));
  EXPECT_EQ(view.x, -8);
}

TEST(HorizontalLoop, SurvivesAnOriginAtTheEndsOfTheIntRange) {
  const gfx::Bitmap scene = MakeScene(300, 10);
  gfx::Bitmap frame = Filled(100, 10, kEarlier);
  View view{INT_MIN + 2, 0};
  Compose(scene, frame, 1, -4, view);  // the sum wraps round, as 32-bit sums do
  // INT_MIN + 2 - 4 wraps to INT_MAX - 1. That is past the width, so 300 comes off once.
  EXPECT_EQ(view.x, INT_MAX - 1 - 300);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
  view = View{INT_MAX, 0};
  Compose(scene, frame, 1, INT_MAX, view);
  // INT_MAX + INT_MAX wraps to -2, which is below 300, so nothing is subtracted.
  EXPECT_EQ(view.x, -2);
  view = View{0, INT_MIN};
  Compose(scene, frame, 2, INT_MIN, view);
  // INT_MIN + INT_MIN is -2^32, which wraps to 0 in 32 bits.
  EXPECT_EQ(view.y, 0);
  for (const View corner : {View{INT_MIN, INT_MIN}, View{INT_MAX, INT_MAX}, View{INT_MIN, INT_MAX},
                            View{INT_MAX, INT_MIN}}) {
    for (const int mode : {1, 2, 3, 4}) {
      // Each mode gets a fresh copy, because modes 1 and 2 would move the origin away from the
      // corner under test.
      View v = corner;
      Compose(scene, frame, static_cast<std::uint8_t>(mode), INT_MAX, v);
    }
  }
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
}

TEST(HorizontalLoop, SceneNarrowerThanTheViewportRepeatsFromItsLeftEdge) {
  const gfx::Bitmap scene = MakeScene(60, 10);
  gfx::Bitmap frame = Filled(100, 10, kEarlier);
  // 60 - 20 = 40 columns come from the origin and the join needs 100 - 40 = 60, exactly the
  // scene's width, so with these numbers each frame pixel has a source.
  View view{20, 0};
  Compose(scene, frame, 1, 4, view);
  // 40 columns from the origin, then the join from the left edge; the join
  // reaches past the scene's 60 columns, and what has no source stays.
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    if (x < 40) return SceneColour(20 + x, y);
    return SceneColour(x - 40, y);
  }));
  EXPECT_EQ(view.x, 24);
}

// --- vertical loop ----------------------------------------------------------

TEST(VerticalLoop, JoinsTheBottomEdgeToTheTopEdge) {
  const gfx::Bitmap scene = MakeScene(50, 300);
  gfx::Bitmap frame = Filled(50, 100, kEarlier);
  // The same case as the horizontal one turned by a quarter: 40 rows remain below row 260, the
  // other 60 start again at row 0, and now y advances while x stays.
  View view{0, 260};
  Compose(scene, frame, 2, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    return y < 40 ? SceneColour(x, 260 + y) : SceneColour(x, y - 40);
  }));
  EXPECT_EQ(view.y, 264);
  EXPECT_EQ(view.x, 0);
}

TEST(VerticalLoop, WrapsAtTheSceneHeight) {
  const gfx::Bitmap scene = MakeScene(50, 300);
  gfx::Bitmap frame = Filled(50, 100, kEarlier);
  View view{0, 296};
  Compose(scene, frame, 2, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    return y < 4 ? SceneColour(x, 296 + y) : SceneColour(x, y - 4);
  }));
  EXPECT_EQ(view.y, 0);
  // A failed EXPECT does not end the test, so the origin is set again to give the next step a
  // known start.
  view.y = 0;
  // A step of the full height gives 0 + 300 - 300 = 0: the view stands still.
  Compose(scene, frame, 2, 300, view);
  EXPECT_EQ(view.y, 0);
  Compose(scene, frame, 2, -3, view);
  EXPECT_EQ(view.y, -3);
}

TEST(VerticalLoop, UsesOnlyTheColumnsThatFitTheViewport) {
  const gfx::Bitmap scene = MakeScene(80, 300);
  gfx::Bitmap frame = Filled(50, 100, kEarlier);
  // Columns 5 to 54 of 80 are shown. The column origin takes no part in the advance.
  View view{5, 0};
  Compose(scene, frame, 2, 1, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(5 + x, y); }));
  EXPECT_EQ(view.x, 5);
  EXPECT_EQ(view.y, 1);
}

// --- steered view -------------------------------------------------------------

TEST(SteeredView, InsideTheSceneIsOnePlainCopyAndNeverAdvances) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  // 200 + 100 = 300 and 100 + 100 = 200, so the viewport ends exactly on both scene edges and no
  // join is needed. The step of 4 is passed but has no effect in this mode.
  View view{200, 100};  // the far corner that the keys allow
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(200 + x, 100 + y); }));
  EXPECT_EQ(view.x, 200);
  EXPECT_EQ(view.y, 100);
}

TEST(SteeredView, BothJoinsLeaveTheBottomRightBlockAsItWas) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  // Both axes run out after 50 pixels, which splits the frame into four blocks of 50 by 50. The
  // copy under the origin and the two joins fill three of them, and the fourth must keep its old
  // pixels.
  View view{250, 150};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    if (x < 50 && y < 50) return SceneColour(250 + x, 150 + y);  // under the origin
    if (y < 50) return SceneColour(x - 50, 150 + y);              // horizontal join
    if (x < 50) return SceneColour(250 + x, y - 50);              // vertical join
    return kEarlier;  // not the scene's top-left corner
  }));
  EXPECT_EQ(view.x, 250);
  EXPECT_EQ(view.y, 150);
}

TEST(SteeredView, SecondPassKeepsToTheWidthOfTheFirstBlock) {
  // A scene smaller than the viewport with the view above and left of it: the
  // first block is 80 columns wide (more than the scene's 60), the second pass
  // reaches 70 rows down (more than the scene's 50), and the vertical join
  // spans the first block's 80 columns.
  const gfx::Bitmap scene = MakeScene(60, 50);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{-20, -20};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    if (x < 20 || y < 20) return kEarlier;  // left of and above the scene
    // Frame columns 20 to 79 show scene columns 0 to 59. Rows 20 to 69 show scene rows 0 to 49,
    // and from row 70 the vertical join starts again at scene row 0.
    if (x < 80) return y < 70 ? SceneColour(x - 20, y - 20) : SceneColour(x - 20, y - 70);
    // The horizontal join ends at frame row 50, so it shows scene rows 0 to 29 although the scene
    // has 50.
    return y < 50 ? SceneColour(x - 80, y - 20) : kEarlier;  // horizontal join only
  }));
  EXPECT_EQ(view.x, -20);
  EXPECT_EQ(view.y, -20);
}

TEST(SteeredView, VerticalJoinAloneSpansTheWholeWidth) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  // 200 - 170 = 30 rows remain, but columns 20 to 119 all exist, so one join fills the rest of the
  // frame.
  View view{20, 170};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    return y < 30 ? SceneColour(20 + x, 170 + y) : SceneColour(20 + x, y - 30);
  }));
}

TEST(SteeredView, HorizontalJoinAloneSpansTheWholeHeight) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  // 300 - 290 = 10 columns remain while rows 30 to 129 all exist: the opposite case, with only the
  // horizontal join.
  View view{290, 30};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    return x < 10 ? SceneColour(290 + x, 30 + y) : SceneColour(x - 10, 30 + y);
  }));
}

// --- fixed view and pages -------------------------------------------------------

class FixedView : public testing::TestWithParam<int> {};

// The scene covers just 40 by 30 of the frame. The rest must not be cleared, which the single
// green pixel at (70, 70) would reveal.
TEST_P(FixedView, SmallSceneRefreshesOnlyTheTopLeftBlock) {
  const gfx::Bitmap scene = MakeScene(40, 30);
  gfx::Bitmap frame = Filled(100, 100, gfx::kWhite);
  frame.SetPixel(70, 70, 0x00FF00);  // an earlier sprite image
  View view;
  Compose(scene, frame, static_cast<std::uint8_t>(GetParam()), 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    if (x < 40 && y < 30) return SceneColour(x, y);
    return x == 70 && y == 70 ? gfx::Colour{0x00FF00} : gfx::kWhite;
  }));
  EXPECT_EQ(view.x, 0);
  EXPECT_EQ(view.y, 0);
}

// Modes 5 and 255 stand for values with no behaviour of their own and must act like mode 0 here.
INSTANTIATE_TEST_SUITE_P(Modes, FixedView, testing::Values(0, 4, 5, 255));

TEST(Pages, ShowsTheSceneUnderThePageOrigin) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  // Columns 100 to 199 and rows 100 to 199 are shown, the last row being the scene's own last row.
  View view{100, 100};
  Compose(scene, frame, 4, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(100 + x, 100 + y); }));
  EXPECT_EQ(view.x, 100);
  EXPECT_EQ(view.y, 100);
}

TEST(Pages, AnOriginPastTheSceneWritesNothing) {
  const gfx::Bitmap scene = MakeScene(300, 100);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  // 300 is one past the last column. The second view covers columns -100 to -1, which do not exist
  // either, and mode 4 does not join edges to fill them.
  View view{300, 0};
  Compose(scene, frame, 4, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
  view = View{-100, 0};
  Compose(scene, frame, 4, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
}

// --- all modes -------------------------------------------------------------------

TEST(ComposeScene, CopiesUnderTheBackBuffersCopyModeAndKeepsIt) {
  const gfx::Bitmap scene = Filled(100, 10, 0x0F0F0F);
  gfx::Bitmap frame = Filled(100, 10, 0x3355FF);
  frame.SetCopyMode(gfx::CopyMode::SrcPaint);
  View view;
  Compose(scene, frame, 0, 0, view);
  // SrcPaint ORs source and destination: 0F|33 = 3F, 0F|55 = 5F and 0F|FF = FF. A plain copy would
  // give 0x0F0F0F.
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return gfx::Colour{0x3F5FFF}; }));
  EXPECT_EQ(frame.GetCopyMode(), gfx::CopyMode::SrcPaint);
}

TEST(ComposeScene, EmptySceneOrViewportNeverFaults) {
  const gfx::Bitmap empty;
  gfx::Bitmap frame = Filled(20, 20, kEarlier);
  for (const int mode : {0, 1, 2, 3, 4}) {
    View view;
    Compose(empty, frame, static_cast<std::uint8_t>(mode), 4, view);
  }
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
  const gfx::Bitmap scene = MakeScene(30, 30);
  // An empty back buffer makes the viewport 0 by 0. There is no pixel to compare, so getting
  // through the modes is the whole check.
  gfx::Bitmap nothing;
  for (const int mode : {0, 1, 2, 3, 4}) {
    View view{5, 5};
    Compose(scene, nothing, static_cast<std::uint8_t>(mode), 4, view);
  }
}

}  // namespace
