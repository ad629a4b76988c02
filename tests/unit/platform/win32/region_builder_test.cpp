// The window region must cover exactly the pixels of the rectangles it was given.
#include "platform/win32/region_builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using platform::win32::BuildWindowRegion;

// The region drawn as text over a small area: '#' inside, '.' outside.
std::string Picture(HRGN region, int width, int height) {
  std::string text;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) text += ::PtInRegion(region, x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

struct RegionCase {
  const char* name;
  std::vector<gfx::Rect> rects;
  std::string expected;  // 6 x 4 area
};

class RegionBuilderTest : public testing::TestWithParam<RegionCase> {};

TEST_P(RegionBuilderTest, CoversExactlyTheRuns) {
  const RegionCase& c = GetParam();
  const platform::win32::UniqueRegion region = BuildWindowRegion(c.rects);
  ASSERT_TRUE(region);
  EXPECT_EQ(Picture(region.get(), 6, 4), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionBuilderTest,
    testing::Values(RegionCase{"Empty", {}, "......\n......\n......\n......\n"},
                    RegionCase{"EmptyRectsOnly", {{1, 0, 0, 1}, {2, 1, 3, 0}}, "......\n......\n......\n......\n"},
                    RegionCase{"OnePixel", {{5, 3, 1, 1}}, "......\n......\n......\n.....#\n"},
                    RegionCase{"TwoRunsInARow", {{0, 1, 2, 1}, {4, 1, 2, 1}}, "......\n##..##\n......\n......\n"},
                    RegionCase{"Hole",
                               {{0, 0, 6, 1}, {0, 1, 2, 1}, {4, 1, 2, 1}, {0, 2, 6, 1}},
                               "######\n##..##\n######\n......\n"},
                    RegionCase{"RowsSkipped", {{1, 0, 1, 1}, {3, 3, 2, 1}}, ".#....\n......\n......\n...##.\n"},
                    RegionCase{"TallerRects", {{0, 0, 2, 4}, {3, 0, 1, 2}}, "##.#..\n##.#..\n##....\n##....\n"},
                    // Its right edge lies past the largest int: the run still starts at 3.
                    RegionCase{"RunPastTheLargestEdge", {{3, 2, INT_MAX, 1}}, "......\n......\n...###\n......\n"}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(RegionBuilder, EmptyListGivesAnEmptyRegionNotANullHandle) {
  const platform::win32::UniqueRegion region = BuildWindowRegion({});
  ASSERT_TRUE(region);
  RECT box{};
  EXPECT_EQ(::GetRgnBox(region.get(), &box), NULLREGION);
}

TEST(RegionBuilder, LargeSkinOutlineIsExact) {
  // A ring of 200 x 150 with a 1-pixel notch per row: many rows, two runs each.
  std::vector<gfx::Rect> rects;
  for (int y = 0; y < 150; ++y) {
    const int notch = y % 200;
    rects.push_back({0, y, notch, 1});
    rects.push_back({notch + 1, y, 200 - notch - 1, 1});
  }
  const platform::win32::UniqueRegion region = BuildWindowRegion(rects);
  ASSERT_TRUE(region);
  for (int y = 0; y < 150; ++y) {
    ASSERT_FALSE(::PtInRegion(region.get(), y, y)) << y;
    ASSERT_TRUE(::PtInRegion(region.get(), y == 0 ? 1 : 0, y)) << y;
    ASSERT_TRUE(::PtInRegion(region.get(), 199, y)) << y;
    ASSERT_FALSE(::PtInRegion(region.get(), 200, y)) << y;
  }
  RECT box{};
  ::GetRgnBox(region.get(), &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 150);
}

TEST(RegionBuilder, MergedRegionsAreDeleted) {
  // 1000 builds of 400 runs over 200 rows make 600,000 regions: a leaked run or
  // row region would pass the 65,536 GDI handles a process may ever hold at
  // once, and CreateRectRgn would fail.
  std::vector<gfx::Rect> rects;
  for (int y = 0; y < 200; ++y) {
    rects.push_back({0, y, 10, 1});
    rects.push_back({20, y, 10, 1});
  }
  for (int i = 0; i < 1000; ++i) {
    const platform::win32::UniqueRegion region = BuildWindowRegion(rects);
    ASSERT_TRUE(region) << "build " << i;
  }
}

}  // namespace
