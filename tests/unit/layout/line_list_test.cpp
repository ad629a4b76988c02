/*
 * Checks how text is cut into lines and how the finished list answers an index. A table of cases
 * and one longer example feed layout::SplitLines, where CR, LF and CR LF each end one line and a
 * NUL ends the whole text. The LineList tests start from ready-made lines, so they do not lean on
 * the splitting, and they pin the exact message of the base::Failure raised for a missing index.
 */
#include "layout/line_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "case_names.h"

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string_view text;
  Lines lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, CutsAtEveryLineEnd) { EXPECT_EQ(layout::SplitLines(GetParam().text), GetParam().lines); }

using namespace std::string_view_literals;

// The sv suffix keeps the length of each literal, so "a\0b\nc" arrives with all five characters;
// through a plain const char* it would stop at the NUL. A final line end opens no further line:
// "\n" gives one empty line, not two.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitLinesTest,
    testing::Values(SplitCase{"EmptyText", ""sv, {}}, SplitCase{"OneLineWithoutEnd", "a"sv, {"a"}},
                    SplitCase{"CrLf", "a\r\nb\r\n"sv, {"a", "b"}}, SplitCase{"Lf", "a\nb\n"sv, {"a", "b"}},
                    SplitCase{"Cr", "a\rb\r"sv, {"a", "b"}}, SplitCase{"LastLineWithoutEnd", "a\r\nb"sv, {"a", "b"}},
                    SplitCase{"LfCrIsTwoEnds", "a\n\rb"sv, {"a", "", "b"}},
                    SplitCase{"CrCrIsTwoEnds", "a\r\rb"sv, {"a", "", "b"}},
                    SplitCase{"LfLfIsTwoEnds", "a\n\nb"sv, {"a", "", "b"}},
                    SplitCase{"CrLfCrLfIsTwoEnds", "a\r\n\r\nb"sv, {"a", "", "b"}}, SplitCase{"LoneLf", "\n"sv, {""}},
                    SplitCase{"LoneCrLf", "\r\n"sv, {""}}, SplitCase{"TwoLf", "\n\n"sv, {"", ""}},
                    SplitCase{"BlanksAndTabsKept", " a \t\r\n"sv, {" a \t"}},
                    SplitCase{"NulEndsTheTextMidLine", "a\0b\nc"sv, {"a"}},
                    SplitCase{"NulEndsTheTextOnSecondLine", "a\nb\0\nc"sv, {"a", "b"}},
                    SplitCase{"NulFirstGivesNoLines", "\0abc"sv, {}},
                    SplitCase{"NulBetweenCrAndLf", "a\r\0\nb"sv, {"a"}}),
    casenames::ByName());

TEST(SplitLines, MixedLineEndsGiveTheSameSevenLines) {
  const Lines expected{"0", "0", "60", "28", "4", "1", "x."};
  EXPECT_EQ(layout::SplitLines("0\r\n0\r\n60\r\n28\r\n4\r\n1\r\nx.\r\n"), expected);
  // No end after "x." here, yet the count stays seven.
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
  // Six lines have indexes 0 to 5, so 6 is the first one past the end.
  const layout::LineList six(Lines{"1", "2", "3", "4", "5", "6"});
  for (const int index : {6, 7, -1}) {
    try {
      (void)six.At(index);
      FAIL() << index;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), "List index out of bounds (" + std::to_string(index) + ")");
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
