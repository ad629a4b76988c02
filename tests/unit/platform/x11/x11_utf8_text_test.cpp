/*
 * Pins the cleaning of text into well-formed UTF-8 and the byte length of the character at an
 * offset, which lets a caller step through text without landing inside a sequence.
 */
#include "platform/x11/x11_utf8_text.h"

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

// Each offending byte gets a replacement of its own, so a three-byte surrogate becomes three. Tab
// and carriage return turn into spaces, while the newline stays.
TEST(SanitizeUtf8, KeepsWellFormedTextAndReplacesTheRest) {
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"ascii", "Cannot open file /tmp/teste0.bmp", "Cannot open file /tmp/teste0.bmp"},
      {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"latin-1 byte", "caf\xE9.bmp", "caf" + r + ".bmp"},
      {"overlong slash", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"cut short at the end", "ab\xE2\x82", "ab" + r + r},
      {"control characters", "a\tb\rc\nd", "a b c\nd"},
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizeUtf8(c.in), c.out) << c.name;
}

TEST(Utf8SequenceLength, StepsOverWholeCharacters) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(Utf8SequenceLength(s, 0), 1u);
  EXPECT_EQ(Utf8SequenceLength(s, 1), 2u);
  EXPECT_EQ(Utf8SequenceLength(s, 3), 3u);
  EXPECT_EQ(Utf8SequenceLength(s, 6), 4u);
  EXPECT_EQ(Utf8SequenceLength(s, 10), 1u) << "past the end";
}

}  // namespace
}  // namespace platform::x11
