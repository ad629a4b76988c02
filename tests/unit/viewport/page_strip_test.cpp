// The page arithmetic shared by the tick, check and the strip builder.
#include <gtest/gtest.h>

#include "viewport/page_strip.h"

namespace {

struct StripCase {
  const char* name;
  int viewWidth, viewHeight, sceneWidth, sceneHeight;
  bool across;
  int count;
  // Pixels of the scene's length that remain after the counted pages, each taken with its gap.
  int leftover;
};

class PageStripCases : public ::testing::TestWithParam<StripCase> {};

TEST_P(PageStripCases, CountsWholePagesWithTheirGap) {
  const StripCase& c = GetParam();
  const viewport::PageStrip strip = viewport::PageStripOf(c.viewWidth, c.viewHeight, c.sceneWidth, c.sceneHeight);
  EXPECT_EQ(strip.across, c.across);
  EXPECT_EQ(strip.Count(), c.count);
  EXPECT_EQ(strip.Leftover(), c.leftover);
}

// Count is the length divided by the page size plus one. 578 / 193 gives 2 with 192 left, and one
// pixel more makes the third page; 287 / 41 gives exactly 7. A scene shorter than a page has no
// pages and is all leftover. A view of zero still has its one pixel gap, so the division is by 1
// and a length of 5 gives 5 pages.
INSTANTIATE_TEST_SUITE_P(Strips, PageStripCases,
                         ::testing::Values(StripCase{"ThreeAcross", 100, 100, 303, 100, true, 3, 0},
                                           StripCase{"OneShortOfThree", 100, 100, 302, 100, true, 2, 100},
                                           StripCase{"TwoOf192In578", 192, 128, 578, 128, true, 2, 192},
                                           StripCase{"ThreeOf192Need579", 192, 128, 579, 128, true, 3, 0},
                                           StripCase{"SquareIsDown", 100, 100, 202, 202, false, 2, 0},
                                           StripCase{"SevenDown", 60, 40, 60, 287, false, 7, 0},
                                           StripCase{"SceneSmallerThanAPage", 100, 100, 50, 20, true, 0, 50},
                                           StripCase{"NoViewport", 0, 0, 5, 3, true, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageStrip, PagesStartAfterEachGapAndTheLengthHoldsThemAll) {
  const viewport::PageStrip strip = viewport::PageStripOf(192, 128, 579, 128);
  EXPECT_EQ(strip.Start(0), 0);
  EXPECT_EQ(strip.Start(1), 193);
  EXPECT_EQ(strip.Start(2), 386);
  EXPECT_EQ(viewport::PageStripLength(3, 192), 579);
  // Feeding the built length back must give the same page count: 3 * 193 is 579, the gap after the
  // last page included.
  EXPECT_EQ(viewport::PageStripOf(192, 128, static_cast<int>(viewport::PageStripLength(3, 192)), 128).Count(), 3);
}

TEST(PageStrip, StartWrapsInsteadOfOverflowing) {
  const viewport::PageStrip strip{true, 2147483647, 2147483647};
  // A page and its gap make 2147483648, and twice that is 4294967296, which wraps to 0 in 32 bits.
  // The strip is one pixel short of a single page with its gap, hence the count of 0.
  EXPECT_EQ(strip.Start(2), static_cast<int>(static_cast<unsigned>(2147483647) * 2u + 2u));
  EXPECT_EQ(strip.Count(), 0);
}

}  // namespace
