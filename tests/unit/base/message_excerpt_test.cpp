// What a message box shows of a message: short ones whole, long ones as their
// beginning and end around an ellipsis, never cut inside a character.
#include "base/message_excerpt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Checks how long messages are shortened for display and how long words are broken. Lengths are
// counted in characters, not bytes, so the ellipsis, three bytes in UTF-8, serves as the marker at
// which a shortened text is split into its head and tail for separate checks.
const std::string kEllipsis = "\xE2\x80\xA6";

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). C3 A9 counts as one, and so
// does a stray FF.
std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(MessageExcerpt, AShortMessageIsShownWhole) {
  // The last text has exactly the head and tail lengths together and still needs no cut.
  for (const std::string& text : {std::string(), std::string("Cannot open file /x/teste0.bmp."),
                                  std::string(base::kExcerptHeadCharacters + base::kExcerptTailCharacters, 'a')}) {
    EXPECT_EQ(base::MessageExcerpt(text), text);
  }
}

TEST(MessageExcerpt, ALongLineKeepsItsBeginningAndItsEnd) {
  const std::string text = "'" + std::string(300000, '1') + "' is not a valid integer value.";
  const std::string shown = base::MessageExcerpt(text);
  EXPECT_EQ(shown.size(), base::kExcerptHeadCharacters + base::kExcerptTailCharacters + kEllipsis.size());
  EXPECT_EQ(shown.substr(0, 4), "'111");
  EXPECT_NE(shown.find("1" + kEllipsis + "1"), std::string::npos);
  const std::string end = "1' is not a valid integer value.";
  EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

TEST(MessageExcerpt, CutsOnlyBetweenCharacters) {
  // Two- and three-byte characters, and stray bytes that count as one each.
  std::string text = "'";
  // Mixing lengths of one, two and three bytes makes a cut at a fixed byte position likely to land
  // inside a character.
  for (int i = 0; i < 2000; ++i) text += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "\xE6\x97\xA5" : "\xFF";
  text += '\'';
  const std::string shown = base::MessageExcerpt(text);
  const std::size_t cut = shown.find(kEllipsis);
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(Characters(shown.substr(0, cut)), base::kExcerptHeadCharacters);
  EXPECT_EQ(Characters(shown.substr(cut + kEllipsis.size())), base::kExcerptTailCharacters);
  EXPECT_EQ(text.compare(0, cut, shown, 0, cut), 0);
  const std::string tail = shown.substr(cut + kEllipsis.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(static_cast<unsigned char>(tail[0]) & 0xC0, 0x80u) << "the end starts inside a character";
}

TEST(MessageExcerpt, ManyLineBreaksAreCutToAFewAtEachEnd) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  const std::string shown = base::MessageExcerpt(text);
  // Line breaks have their own limits, so a text of many short lines is cut too.
  EXPECT_EQ(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')),
            base::kExcerptHeadLineBreaks + base::kExcerptTailLineBreaks);
  EXPECT_EQ(shown.substr(0, 7), "line 0\n");
  EXPECT_EQ(shown.substr(shown.size() - 8), "line 99\n");
}

TEST(WithLongWordsBroken, BreaksOnlyRunsLongerThanTheLimit) {
  EXPECT_EQ(base::WithLongWordsBroken("abcd efgh", 4), "abcd efgh");
  EXPECT_EQ(base::WithLongWordsBroken("abcdefghij x", 4), "abcd\nefgh\nij x");
  // An existing break restarts the count, and the two-byte character counts as one, moving whole
  // to the next line.
  EXPECT_EQ(base::WithLongWordsBroken("ab\ncdef\xC3\xA9gh", 4), "ab\ncdef\n\xC3\xA9gh");
}

}  // namespace
