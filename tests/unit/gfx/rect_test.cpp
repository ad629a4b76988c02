// A rectangle's far edges are its place plus its size, held to the range of
// int, so that no edge computed from a file's numbers wraps around.
#include "gfx/rect.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct EdgeCase {
  const char* name;
  gfx::Rect rect;
  int right;
  int bottom;
};

class RectEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(RectEdges, AreThePlacePlusTheSizeWithinInt) {
  const EdgeCase& c = GetParam();
  EXPECT_EQ(c.rect.Right(), c.right);
  EXPECT_EQ(c.rect.Bottom(), c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectEdges,
    testing::Values(EdgeCase{"Ordinary", {10, 20, 30, 40}, 40, 60}, EdgeCase{"NegativePlace", {-5, -7, 3, 2}, -2, -5},
                    EdgeCase{"ReachesTheLargest", {INT_MAX - 10, INT_MAX - 1, 10, 1}, INT_MAX, INT_MAX},
                    EdgeCase{"PastTheLargest", {INT_MAX - 10, 100, 11, INT_MAX}, INT_MAX, INT_MAX},
                    EdgeCase{"PastTheSmallest", {INT_MIN + 1, INT_MIN, -2, -1}, INT_MIN, INT_MIN}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace
