/*
 * Pins the syntax and range layout::StrToInt accepts, and the message it fails with. One table
 * pairs accepted texts with their values, a second lists texts that must raise base::Failure
 * quoting the text unchanged. TryStrToInt is checked last: it reports the same kind of bad text by
 * an empty result instead of an exception.
 */
#include "layout/str_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "base/failure.h"
#include "case_names.h"

namespace {

struct Valid {
  const char* text;
  std::int32_t value;
};

void PrintTo(const Valid& c, std::ostream* os) { *os << "'" << c.text << "' -> " << c.value; }

class StrToIntValid : public testing::TestWithParam<Valid> {};

TEST_P(StrToIntValid, GivesTheValue) {
  EXPECT_EQ(layout::StrToInt(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

// Hexadecimal digits give a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is the smallest
// value. Leading zeros do not count towards the size: $00000000FFFFFFFF still fits.
INSTANTIATE_TEST_SUITE_P(Syntax, StrToIntValid,
                         testing::Values(Valid{"0", 0}, Valid{"12", 12}, Valid{" 12", 12}, Valid{"   12", 12},
                                         Valid{"012", 12}, Valid{"00000000000000000012", 12}, Valid{"+7", 7},
                                         Valid{"-7", -7}, Valid{"-0", 0}, Valid{"+0", 0}, Valid{"  -3", -3},
                                         Valid{"2147483647", 2147483647}, Valid{"-2147483648", INT32_MIN},
                                         Valid{"$1F", 31}, Valid{"$1f", 31}, Valid{"x1F", 31}, Valid{"X1F", 31},
                                         Valid{"0x1F", 31}, Valid{"0X1F", 31}, Valid{" $1F", 31},
                                         Valid{"$FFFFFFFF", -1}, Valid{"$80000000", INT32_MIN},
                                         Valid{"$7FFFFFFF", 2147483647}, Valid{"$0", 0}, Valid{"$000000001", 1},
                                         Valid{"$00000000FFFFFFFF", -1}, Valid{"260", 260}, Valid{"-252", -252}),
                         [](const testing::TestParamInfo<Valid>& info) { return casenames::Spelled(info.param.text); });

class StrToIntInvalid : public testing::TestWithParam<const char*> {};

TEST_P(StrToIntInvalid, FailsNamingTheLine) {
  const std::string text = GetParam();
  try {
    // The result is dropped, as only the exception matters here.
    layout::StrToInt(text);
    FAIL() << "'" << text << "' was accepted";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "'" + text + "' is not a valid integer value");
  }
}

// Blanks may lead but not follow, a tab may do neither, and a sign does not go with a hexadecimal
// prefix. $100000000 needs 33 bits. The literal with the byte order mark is in two pieces because
// a \x escape takes every hexadecimal digit after it and would swallow the 12.
INSTANTIATE_TEST_SUITE_P(Syntax, StrToIntInvalid,
                         testing::Values("", " ", "\t12", "12 ", " 12 ", "1 2", "+", "-", "$", "x", "X", "0x", "0X",
                                         "2147483648", "-2147483649", "99999999999999999999", "$100000000",
                                         "$FFFFFFFFF", "-$1F", "+$1F", "+-1", "--1", "$G", "0x1G", "1F", "12a",
                                         "\xEF\xBB\xBF"
                                         "12",
                                         "12\r", "1.5", "1e3", "00x1", "\v12"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return casenames::Spelled(info.param);
                         });

TEST(StrToInt, KeepsTheLineAsGivenInTheMessage) {
  try {
    layout::StrToInt("  abc");
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_STREQ(failure.what(), "'  abc' is not a valid integer value");
  }
}

TEST(TryStrToInt, SaysNothingForText) {
  EXPECT_FALSE(layout::TryStrToInt("abc").has_value());
  // An empty optional never equals 16, so this also checks that there is a value.
  EXPECT_EQ(layout::TryStrToInt("$10"), 16);
}

}  // namespace
