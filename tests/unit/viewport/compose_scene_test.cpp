#include "viewport/compose_scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "case_names.h"
#include "frame_helpers.h"
#include "viewport/frame_tick.h"

namespace {

using frametest::Filled;
using frametest::MakeScene;
using frametest::PixelsAre;
using frametest::SceneColour;

constexpr gfx::Colour kEarlier = 0x123456;  // what the back buffer held before

struct View {
  int x = 0;
  int y = 0;
};

// The scene's part of one tick: composed under the view, then the loop moved on.
void Compose(const gfx::Bitmap& scene, gfx::Bitmap& backBuffer, std::uint8_t mode, int step, View& view) {
  viewport::ViewState state;
  state.scrollMode = static_cast<viewport::ScrollMode>(mode);
  state.scrollStep = step;
  state.sceneX = view.x;
  state.sceneY = view.y;
  const gfx::Size target{backBuffer.Width(), backBuffer.Height()};
  viewport::ComposeScene(scene, backBuffer,
                         viewport::PlanScene({scene.Width(), scene.Height()}, target.width, target.height, target,
                                             state.scrollMode, state.sceneX, state.sceneY));
  viewport::AdvanceLoop(state, {backBuffer.Width(), backBuffer.Height(), scene.Width(), scene.Height(), 0, 0});
  view = {state.sceneX, state.sceneY};
}

// --- the two loops ----------------------------------------------------------
//
// The horizontal loop (mode 1) and the vertical loop (mode 2) are one behaviour
// along two axes, so each test below is written along the loop and across it
// and runs on both.

struct LoopAxis {
  const char* name;
  std::uint8_t mode;
  bool horizontal;

  // x and y of the point `along` the loop and `across` it.
  int X(int along, int across) const { return horizontal ? along : across; }
  int Y(int along, int across) const { return horizontal ? across : along; }
  int Along(const View& v) const { return horizontal ? v.x : v.y; }
  int Across(const View& v) const { return horizontal ? v.y : v.x; }
  View At(int along, int across) const { return {X(along, across), Y(along, across)}; }
  gfx::Bitmap Scene(int along, int across) const { return MakeScene(X(along, across), Y(along, across)); }
  gfx::Bitmap Frame(int along, int across) const { return Filled(X(along, across), Y(along, across), kEarlier); }
  // The scene's colour at a point given along and across.
  gfx::Colour SceneAt(int along, int across) const { return SceneColour(X(along, across), Y(along, across)); }
  // An expected frame given along and across, as PixelsAre takes it.
  std::function<gfx::Colour(int, int)> Expect(std::function<gfx::Colour(int, int)> byAxis) const {
    const bool h = horizontal;
    return [h, byAxis](int x, int y) { return h ? byAxis(x, y) : byAxis(y, x); };
  }
};

void PrintTo(const LoopAxis& axis, std::ostream* os) { *os << axis.name; }

const LoopAxis kHorizontal{"Horizontal", 1, true};
const LoopAxis kVertical{"Vertical", 2, false};

class Loop : public testing::TestWithParam<LoopAxis> {
 protected:
  void Run(const gfx::Bitmap& scene, gfx::Bitmap& frame, int step, View& view) const {
    Compose(scene, frame, GetParam().mode, step, view);
  }
};

TEST_P(Loop, JoinsTheFarEdgeToTheNearEdge) {
  const LoopAxis& a = GetParam();
  const gfx::Bitmap scene = a.Scene(300, 50);
  gfx::Bitmap frame = a.Frame(100, 50);
  View view = a.At(260, 0);
  Run(scene, frame, 4, view);
  EXPECT_TRUE(PixelsAre(frame, a.Expect([&a](int along, int across) {
    return along < 40 ? a.SceneAt(260 + along, across) : a.SceneAt(along - 40, across);
  })));
  EXPECT_EQ(a.Along(view), 264);
  EXPECT_EQ(a.Across(view), 0);
}

TEST_P(Loop, WrapsAtTheScenesLength) {
  const LoopAxis& a = GetParam();
  const gfx::Bitmap scene = a.Scene(300, 50);
  gfx::Bitmap frame = a.Frame(100, 50);
  View view = a.At(296, 0);
  Run(scene, frame, 4, view);
  EXPECT_TRUE(PixelsAre(frame, a.Expect([&a](int along, int across) {
    return along < 4 ? a.SceneAt(296 + along, across) : a.SceneAt(along - 4, across);
  })));
  EXPECT_EQ(a.Along(view), 0);
  Run(scene, frame, 4, view);
  EXPECT_TRUE(PixelsAre(frame, a.Expect([&a](int along, int across) { return a.SceneAt(along, across); })));
  EXPECT_EQ(a.Along(view), 4);
}

TEST_P(Loop, ComesBackToTheStartAfterOneLap) {
  const LoopAxis& a = GetParam();
  const gfx::Bitmap scene = a.Scene(300, 20);
  gfx::Bitmap frame = a.Frame(100, 20);
  View view;
  for (int tick = 0; tick < 75; ++tick) Run(scene, frame, 4, view);
  EXPECT_EQ(a.Along(view), 0);
  for (int tick = 0; tick < 80; ++tick) Run(scene, frame, 7, view);
  EXPECT_EQ(a.Along(view), (80 * 7) % 300);
  EXPECT_EQ(a.Across(view), 0);
}

TEST_P(Loop, UsesOnlyTheLinesAcrossThatFitTheViewport) {
  const LoopAxis& a = GetParam();
  const gfx::Bitmap scene = a.Scene(300, 80);
  gfx::Bitmap frame = a.Frame(100, 50);
  View view = a.At(10, 20);  // the origin across the loop is used as it is
  Run(scene, frame, 4, view);
  EXPECT_TRUE(PixelsAre(frame, a.Expect([&a](int along, int across) { return a.SceneAt(10 + along, 20 + across); })));
  EXPECT_EQ(a.Along(view), 14);
  EXPECT_EQ(a.Across(view), 20);
}

TEST_P(Loop, NegativeOriginCopiesOnlyPixelsThatExist) {
  const LoopAxis& a = GetParam();
  const gfx::Bitmap scene = a.Scene(300, 10);
  gfx::Bitmap frame = a.Frame(100, 10);
  View view = a.At(-4, 0);
  Run(scene, frame, -4, view);
  // Scene lines -4 .. -1 do not exist: those pixels keep what they held.
  EXPECT_TRUE(PixelsAre(
      frame, a.Expect([&a](int along, int across) { return along < 4 ? kEarlier : a.SceneAt(along - 4, across); })));
  EXPECT_EQ(a.Along(view), -8);
}

TEST_P(Loop, SceneShorterThanTheViewportRepeatsFromItsNearEdge) {
  const LoopAxis& a = GetParam();
  const gfx::Bitmap scene = a.Scene(50, 10);
  gfx::Bitmap frame = a.Frame(100, 10);
  View view = a.At(20, 0);
  Run(scene, frame, 4, view);
  // 30 lines from the origin, then the join from the near edge; the join
  // would reach 70 lines, the scene has 50, and what has no source stays.
  EXPECT_TRUE(PixelsAre(frame, a.Expect([&a](int along, int across) {
    if (along < 30) return a.SceneAt(20 + along, across);
    return along < 80 ? a.SceneAt(along - 30, across) : kEarlier;
  })));
  EXPECT_EQ(a.Along(view), 24);
}

INSTANTIATE_TEST_SUITE_P(Axes, Loop, testing::Values(kHorizontal, kVertical), casenames::ByName());

// How the origin advances: one step, and one subtraction of the scene's length
// when it reaches that length.
struct StepCase {
  const char* name;
  int step;
  int start;
  int next;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name << ": " << c.start << " + " << c.step << " -> " << c.next;
}

const StepCase kSteps[] = {
    {"ZeroStandsStill", 0, 0, 0},
    {"SceneLengthStandsStill", 300, 0, 0},
    {"ReachingTheLengthWrapsToZero", 4, 296, 0},
    {"JustBelowTheLength", 4, 295, 299},
    {"BelowZeroIsNeverBroughtBack", -4, 0, -4},
    {"FurtherBelowZero", -4, -8, -12},
    {"OneSubtractionOnly", 700, 0, 400},
    {"OneSubtractionOnlyFromInside", 700, 400, 800},
};

class LoopAdvance : public testing::TestWithParam<std::tuple<LoopAxis, StepCase>> {};

TEST_P(LoopAdvance, AdvancesWithOneSubtraction) {
  const auto& [a, c] = GetParam();
  const gfx::Bitmap scene = a.Scene(300, 10);
  gfx::Bitmap frame = a.Frame(100, 10);
  View view = a.At(c.start, 7);
  Compose(scene, frame, a.mode, c.step, view);
  EXPECT_EQ(a.Along(view), c.next);
  EXPECT_EQ(a.Across(view), 7);
}

INSTANTIATE_TEST_SUITE_P(Steps, LoopAdvance,
                         testing::Combine(testing::Values(kHorizontal, kVertical), testing::ValuesIn(kSteps)),
                         [](const testing::TestParamInfo<std::tuple<LoopAxis, StepCase>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// 32-bit ends of the origin and the step, in every mode: the sums wrap round as
// 32-bit sums do, only the loop's own axis moves, and no pixel is written that
// has no scene pixel.
TEST(ComposeScene, SurvivesOriginsAtTheEndsOfTheIntRange) {
  const gfx::Bitmap scene = MakeScene(300, 10);
  gfx::Bitmap frame = Filled(100, 10, kEarlier);
  View view{INT_MIN + 2, 0};
  Compose(scene, frame, 1, -4, view);
  EXPECT_EQ(view.x, INT_MAX - 1 - 300);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
  view = View{INT_MAX, 0};
  Compose(scene, frame, 1, INT_MAX, view);
  EXPECT_EQ(view.x, -2);
  view = View{0, INT_MIN};
  Compose(scene, frame, 2, INT_MIN, view);
  EXPECT_EQ(view.y, 0);

  // origin + INT_MAX as a 32-bit sum, less the scene's length when it reaches it.
  const auto advanced = [](int origin, int length) {
    const int sum = static_cast<int>(static_cast<std::uint32_t>(origin) + std::uint32_t{INT_MAX});
    return sum >= length ? sum - length : sum;
  };
  for (const View corner :
       {View{INT_MIN, INT_MIN}, View{INT_MAX, INT_MAX}, View{INT_MIN, INT_MAX}, View{INT_MAX, INT_MIN}}) {
    for (const int mode : {1, 2, 3, 4}) {
      View v = corner;
      Compose(scene, frame, static_cast<std::uint8_t>(mode), INT_MAX, v);
      const View expected{mode == 1 ? advanced(corner.x, 300) : corner.x,
                          mode == 2 ? advanced(corner.y, 10) : corner.y};
      EXPECT_EQ(v.x, expected.x) << "mode " << mode << " from " << corner.x << ", " << corner.y;
      EXPECT_EQ(v.y, expected.y) << "mode " << mode << " from " << corner.x << ", " << corner.y;
    }
  }
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
}

// --- steered view -------------------------------------------------------------

TEST(SteeredView, InsideTheSceneIsOnePlainCopyAndNeverAdvances) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{200, 100};  // the far corner that the keys allow
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(200 + x, 100 + y); }));
  EXPECT_EQ(view.x, 200);
  EXPECT_EQ(view.y, 100);
}

TEST(SteeredView, BothJoinsLeaveTheBottomRightBlockAsItWas) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{250, 150};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) {
    if (x < 50 && y < 50) return SceneColour(250 + x, 150 + y);  // under the origin
    if (y < 50) return SceneColour(x - 50, 150 + y);             // horizontal join
    if (x < 50) return SceneColour(250 + x, y - 50);             // vertical join
    return kEarlier;                                             // not the scene's top-left corner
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
    if (x < 80) return y < 70 ? SceneColour(x - 20, y - 20) : SceneColour(x - 20, y - 70);
    return y < 50 ? SceneColour(x - 80, y - 20) : kEarlier;  // horizontal join only
  }));
  EXPECT_EQ(view.x, -20);
  EXPECT_EQ(view.y, -20);
}

TEST(SteeredView, VerticalJoinAloneSpansTheWholeWidth) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{20, 170};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(
      frame, [](int x, int y) { return y < 30 ? SceneColour(20 + x, 170 + y) : SceneColour(20 + x, y - 30); }));
}

TEST(SteeredView, HorizontalJoinAloneSpansTheWholeHeight) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{290, 30};
  Compose(scene, frame, 3, 4, view);
  EXPECT_TRUE(PixelsAre(
      frame, [](int x, int y) { return x < 10 ? SceneColour(290 + x, 30 + y) : SceneColour(x - 10, 30 + y); }));
}

// --- fixed view and pages -------------------------------------------------------

class FixedView : public testing::TestWithParam<int> {};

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

INSTANTIATE_TEST_SUITE_P(Modes, FixedView, testing::Values(0, 4, 5, 255),
                         [](const testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

TEST(Pages, ShowsTheSceneUnderThePageOrigin) {
  const gfx::Bitmap scene = MakeScene(300, 200);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{100, 100};
  Compose(scene, frame, 4, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int x, int y) { return SceneColour(100 + x, 100 + y); }));
  EXPECT_EQ(view.x, 100);
  EXPECT_EQ(view.y, 100);
}

TEST(Pages, AnOriginPastTheSceneWritesNothing) {
  const gfx::Bitmap scene = MakeScene(300, 100);
  gfx::Bitmap frame = Filled(100, 100, kEarlier);
  View view{300, 0};
  Compose(scene, frame, 4, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
  view = View{-100, 0};
  Compose(scene, frame, 4, 4, view);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
}

// --- all modes -------------------------------------------------------------------

TEST(ComposeScene, CopiesPlainlyOverWhatTheBackBufferHeld) {
  const gfx::Bitmap scene = Filled(100, 10, 0x0F0F0F);
  gfx::Bitmap frame = Filled(100, 10, 0x3355FF);
  View view;
  Compose(scene, frame, 0, 0, view);
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return gfx::Colour{0x0F0F0F}; }));
}

TEST(ComposeScene, EmptySceneOrViewportNeverFaults) {
  // Nothing is drawn, and the loops advance as they always do: a scene of no
  // length never wraps.
  const gfx::Bitmap empty;
  gfx::Bitmap frame = Filled(20, 20, kEarlier);
  for (const int mode : {0, 1, 2, 3, 4}) {
    View view;
    Compose(empty, frame, static_cast<std::uint8_t>(mode), 4, view);
    EXPECT_EQ(view.x, mode == 1 ? 4 : 0) << "mode " << mode;
    EXPECT_EQ(view.y, mode == 2 ? 4 : 0) << "mode " << mode;
  }
  EXPECT_TRUE(PixelsAre(frame, [](int, int) { return kEarlier; }));
  const gfx::Bitmap scene = MakeScene(30, 30);
  gfx::Bitmap nothing;
  for (const int mode : {0, 1, 2, 3, 4}) {
    View view{5, 5};
    Compose(scene, nothing, static_cast<std::uint8_t>(mode), 4, view);
    EXPECT_EQ(view.x, mode == 1 ? 9 : 5) << "mode " << mode;
    EXPECT_EQ(view.y, mode == 2 ? 9 : 5) << "mode " << mode;
    EXPECT_TRUE(nothing.Empty());
  }
}

}  // namespace
