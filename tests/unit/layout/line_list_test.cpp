#include "layout/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  std::string_view text;
  Lines lines;
};

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, CutsAtEveryLineEnd) {
  EXPECT_EQ(layout::SplitLines(GetParam().text), GetParam().lines);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitLinesTest,
    testing::Values(
        SplitCase{""sv, {}},
        SplitCase{"a"sv, {"a"}},
        SplitCase{"a\r\nb\r\n"sv, {"a", "b"}},
        SplitCase{"a\nb\n"sv, {"a", "b"}},
        SplitCase{"a\rb\r"sv, {"a", "b"}},
        SplitCase{"a\r\nb"sv, {"a", "b"}},
        SplitCase{"a\n\rb"sv, {"a", "", "b"}},
        SplitCase{"a\r\rb"sv, {"a", "", "b"}},
        SplitCase{"a\n\nb"sv, {"a", "", "b"}},
        SplitCase{"a\r\n\r\nb"sv, {"a", "", "b"}},
        SplitCase{"\n"sv, {""}},
        SplitCase{"\r\n"sv, {""}},
        SplitCase{"\n\n"sv, {"", ""}},
        SplitCase{" a \t\r\n"sv, {" a \t"}},
        SplitCase{"a\0b\nc"sv, {"a"}},
        SplitCase{"a\nb\0\nc"sv, {"a", "b"}},
        SplitCase{"\0abc"sv, {}},
        SplitCase{"a\r\0\nb"sv, {"a"}}));

TEST(SplitLines, MixedLineEndsGiveTheSameSevenLines) {
  const Lines expected{"0", "0", "60", "28", "4", "1", "x."};
  EXPECT_EQ(layout::SplitLines("0\r\n0\r\n60\r\n28\r\n4\r\n1\r\nx.\r\n"), expected);
  EXPECT_EQ(layout::SplitLines("0\n0\n60\n28\n4\n1\nx."), expected);
  EXPECT_EQ(layout::SplitLines("0\r0\r60\r28\r4\r1\rx.\r"), expected);
  EXPECT_EQ(layout::SplitLines("0\r\n0\n60\r28\r\n4\n1\rx."), expected);
}

TEST(LineList, GivesLinesByIndex) {
  const layout::LineList list(Lines{"a", "", "c"});
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(0), "a");
  EXPECT_EQ(list.At(1), "");
  EXPECT_EQ(list.At(2), "c");
}

TEST(LineList, MissingLineNamesItsZeroBasedIndex) {
  const layout::LineList six(Lines{"1", "2", "3", "4", "5", "6"});
  for (const int index : {6, 7, -1}) {
    try {
      (void)six.At(index);
      FAIL() << index;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
  try {
    (void)layout::LineList().At(0);
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_STREQ(failure.what(), "List index out of bounds (0)");
  }
}

}  // namespace
