// The key-driven part of a tick: pages in page mode, the arrow keys on the
// enabled axes, the steered view's clamps and the sprite's.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "case_names.h"
#include "platform/platform.h"
#include "viewport/frame_tick.h"

namespace {

using viewport::ViewState;
using viewport::TickSizes;

// The set is captured by value, so the query outlives the argument it was made from. It gives the
// same answer at each call, as if the keys stayed down for the whole tick.
viewport::KeyQuery Held(std::set<int> keys) {
  return [keys](int key) { return keys.count(key) != 0; };
}

ViewState PageState() {
  ViewState s;
  s.scrollMode = viewport::ScrollMode::Pages;
  s.moveAxes = {true, true};
  return s;
}

// A page takes its 100 pixels and a gap of one, so origins are multiples of 101 and 303 holds
// exactly three pages. F4 turns forward and F1 back. The third F4 finds the last page and changes
// nothing, as does the third F1 at page 0.
TEST(PageKeys, ThreePageStripStopsAtTheLastPageAndComesBack) {
  const TickSizes sizes{100, 100, 303, 100, 10, 10};
  ViewState s = PageState();
  std::vector<int> pages;
  std::vector<int> origins;
  for (int i = 0; i < 3; ++i) {
    viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF4}));
    pages.push_back(s.pageIndex);
    origins.push_back(s.sceneX);
  }
  for (int i = 0; i < 3; ++i) {
    viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF1}));
    pages.push_back(s.pageIndex);
    origins.push_back(s.sceneX);
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 2, 1, 0, 0}));
  EXPECT_EQ(origins, (std::vector<int>{101, 202, 202, 101, 0, 0}));
  EXPECT_EQ(s.sceneY, 0);
}

// The last page needs its gap too: 302 / 101 is 2, so the pages are 0 and 1 and further F4 ticks
// stay at 101.
TEST(PageKeys, StripOneShortOfThreePagesHasTwo) {
  const TickSizes sizes{100, 100, 302, 100, 10, 10};
  ViewState s = PageState();
  for (int i = 0; i < 3; ++i) viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF4}));
  EXPECT_EQ(s.pageIndex, 1);
  EXPECT_EQ(s.sceneX, 101);
}

// Pages run across when the scene is wider than it is tall; equal sides count as down. The step is
// then the view height and its gap, 51, which puts page 2 at 102.
TEST(PageKeys, SquareSceneIsAVerticalStrip) {
  const TickSizes sizes{100, 50, 303, 303, 10, 10};
  ViewState s = PageState();
  viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF4}));
  viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF4}));
  EXPECT_EQ(s.pageIndex, 2);
  EXPECT_EQ(s.sceneY, 102);
  EXPECT_EQ(s.sceneX, 0);
}

TEST(PageKeys, BothHeldTurnForwardThenBack) {
  const TickSizes sizes{100, 100, 303, 100, 10, 10};
  ViewState s = PageState();
  // The page is set but the origin is left at its default. It must still end at 101, which shows
  // that turning computes the origin from the page index instead of adding to the old one.
  s.pageIndex = 1;
  viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF4, platform::kVkF1}));
  EXPECT_EQ(s.pageIndex, 1);
  EXPECT_EQ(s.sceneX, 101);
}

TEST(PageKeys, OnlyInPageMode) {
  const TickSizes sizes{100, 100, 303, 100, 10, 10};
  // Modes go in as raw bytes, so values such as 255 are tried as well. None of these may turn a
  // page or ask for a pause.
  for (const std::uint8_t mode : {0, 1, 2, 3, 5, 255}) {
    ViewState s = PageState();
    s.scrollMode = static_cast<viewport::ScrollMode>(mode);
    viewport::ApplyPageKeys(s, sizes, Held({platform::kVkF4}));
    // Converted to int because a std::uint8_t would be streamed as a character.
    EXPECT_EQ(s.pageIndex, 0) << int{mode};
    EXPECT_EQ(s.sceneX, 0) << int{mode};
    EXPECT_FALSE(viewport::PagePauseWanted(s, Held({platform::kVkF4, platform::kVkF1})));
  }
  ViewState pages = PageState();
  EXPECT_TRUE(viewport::PagePauseWanted(pages, Held({platform::kVkF1})));
  EXPECT_TRUE(viewport::PagePauseWanted(pages, Held({platform::kVkF4})));
  EXPECT_FALSE(viewport::PagePauseWanted(pages, Held({platform::kVkRight})));
}

struct ArrowCase {
  const char* name;
  std::uint8_t mode;
  // The first character switches left and right, the second up and down. A lower-case x enables an
  // axis; another character or a missing one leaves it off, so "x" allows left and right only.
  std::string axes;
  TickSizes sizes;
  std::set<int> keys;
  int spriteX, spriteY, sceneX, sceneY;  // before
  int expectSpriteX, expectSpriteY, expectSceneX, expectSceneY;
};

// GoogleTest calls this to show a parameter in its messages; without it the struct would be dumped
// as bytes.
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class ArrowKeys : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowKeys, MoveViewOrSprite) {
  const ArrowCase& c = GetParam();
  ViewState s;
  s.scrollMode = static_cast<viewport::ScrollMode>(c.mode);
  // The step of 5 moves the view in steered mode. A sprite that moves by itself goes 2 pixels a
  // tick, whatever this value is.
  s.scrollStep = 5;
  s.moveAxes = layout::ParseArrowAxes(c.axes);
  s.spriteX = c.spriteX;
  s.spriteY = c.spriteY;
  s.sceneX = c.sceneX;
  s.sceneY = c.sceneY;
  viewport::ApplyArrowKeys(s, c.sizes, Held(c.keys));
  EXPECT_EQ(s.spriteX, c.expectSpriteX);
  EXPECT_EQ(s.spriteY, c.expectSpriteY);
  EXPECT_EQ(s.sceneX, c.expectSceneX);
  EXPECT_EQ(s.sceneY, c.expectSceneY);
}

// Order is view, scene, sprite, each width first. The rows' limits follow from it: the sprite
// stops at 100 - 20 = 80 and 80 - 10 = 70, the steered view at 300 - 100 = 200 and 200 - 80 = 120,
// and a centred sprite sits at 40, 35.
const TickSizes kView{100, 80, 300, 200, 20, 10};
using platform::kVkDown;
using platform::kVkLeft;
using platform::kVkRight;
using platform::kVkUp;

// Left is applied and clamped before right, so from the edge both keys give 0, 0, then 2 instead
// of cancelling out. Clamps hold when a limit is negative: a sprite of 33 in a view of 30 goes
// right to -3 and left back to 0, and a scene of 60 in a view of 100 goes right to -40. Steering
// centres the sprite on the axis whose key is held, which is why SteeredRightCentresSprite keeps
// its y of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowKeys,
    ::testing::Values(
        ArrowCase{"SpriteRightBy2", 1, "xx", kView, {kVkRight}, 10, 10, 50, 0, 12, 10, 50, 0},
        ArrowCase{"SpriteClampedRight", 0, "xx", kView, {kVkRight}, 79, 10, 0, 0, 80, 10, 0, 0},
        ArrowCase{"SpriteClampedLeft", 2, "xx", kView, {kVkLeft}, 1, 10, 0, 0, 0, 10, 0, 0},
        ArrowCase{"SpriteUpDown", 4, "xx", kView, {kVkUp}, 5, 1, 0, 0, 5, 0, 0, 0},
        ArrowCase{"SpriteDownClamped", 4, "xx", kView, {kVkDown}, 5, 69, 0, 0, 5, 70, 0, 0},
        ArrowCase{"LeftAndRightBothApply", 1, "xx", kView, {kVkLeft, kVkRight}, 10, 10, 0, 0, 10, 10, 0, 0},
        ArrowCase{"LeftThenRightFromTheEdge", 1, "xx", kView, {kVkLeft, kVkRight}, 0, 0, 0, 0, 2, 0, 0, 0},
        ArrowCase{
            "SpriteWiderThanView", 1, "x.", TickSizes{30, 80, 300, 200, 33, 10}, {kVkRight}, 0, 0, 0, 0, -3, 0, 0, 0},
        ArrowCase{"WideSpriteLeftGoesToZero",
                  1,
                  "x.",
                  TickSizes{30, 80, 300, 200, 33, 10},
                  {kVkLeft},
                  -3,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0},
        ArrowCase{"UpperCaseXIsInactive", 1, "XX", kView, {kVkRight, kVkDown}, 10, 10, 0, 0, 10, 10, 0, 0},
        ArrowCase{"DotXOnlyUpDown", 1, ".x", kView, {kVkRight, kVkDown}, 10, 10, 0, 0, 10, 12, 0, 0},
        ArrowCase{"ShortAxesLine", 1, "x", kView, {kVkRight, kVkDown}, 10, 10, 0, 0, 12, 10, 0, 0},
        ArrowCase{"EmptyAxesLine", 1, "", kView, {kVkRight, kVkDown}, 10, 10, 0, 0, 10, 10, 0, 0},
        ArrowCase{"SteeredRightCentresSprite", 3, "xx", kView, {kVkRight}, 0, 3, 10, 10, 40, 3, 15, 10},
        // (30 - 33) / 2 divides toward zero: -1, not -2.
        ArrowCase{"SteeredCentresAWideSpriteTowardZero",
                  3,
                  "x.",
                  TickSizes{30, 80, 300, 200, 33, 10},
                  {kVkRight},
                  0,
                  0,
                  0,
                  0,
                  -1,
                  0,
                  5,
                  0},
        ArrowCase{"SteeredClampRight", 3, "xx", kView, {kVkRight}, 40, 35, 198, 0, 40, 35, 200, 0},
        ArrowCase{"SteeredClampLeft", 3, "xx", kView, {kVkLeft}, 40, 35, 3, 0, 40, 35, 0, 0},
        ArrowCase{"SteeredUpDown", 3, "xx", kView, {kVkUp, kVkDown}, 0, 0, 0, 50, 0, 35, 0, 50},
        ArrowCase{"SteeredClampDown", 3, "xx", kView, {kVkDown}, 40, 35, 0, 118, 40, 35, 0, 120},
        ArrowCase{"SteeredNarrowSceneGoesNegative",
                  3,
                  "xx",
                  TickSizes{100, 80, 60, 200, 20, 10},
                  {kVkRight},
                  40,
                  35,
                  0,
                  0,
                  40,
                  35,
                  -40,
                  0},
        ArrowCase{"SteeredNarrowSceneLeftBackToZero",
                  3,
                  "xx",
                  TickSizes{100, 80, 60, 200, 20, 10},
                  {kVkLeft},
                  40,
                  35,
                  -40,
                  0,
                  40,
                  35,
                  0,
                  0}),
    casenames::ByName());

TEST(ArrowKeys, HugeStepWrapsAsThirtyTwoBitArithmetic) {
  ViewState s;
  s.scrollMode = viewport::ScrollMode::Steered;
  s.moveAxes = {true, true};
  // Adding this to 10 as a plain int would be undefined behaviour. The expected result is
  // 2147483657 - 4294967296, so the sum has to be formed in a way that wraps.
  s.scrollStep = 2147483647;
  s.sceneX = 10;
  viewport::ApplyArrowKeys(s, TickSizes{100, 80, 300, 200, 20, 10}, Held({kVkRight}));
  EXPECT_EQ(s.sceneX, -2147483639);  // 10 + max wraps below zero, so no clamp applies
}

}  // namespace
