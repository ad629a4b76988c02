// Captions, messages and paths cross the boundary as UTF-8.
#include "platform/win32/text_conversion.h"

#include <gtest/gtest.h>

namespace {

using platform::win32::Utf8ToWide;
using platform::win32::WideToUtf8;

TEST(TextConversion, RoundTripsNonAsciiText) {
  // The accented letter takes two bytes, the ideographs three and the emoji four; with a 16-bit
  // wchar_t the emoji becomes a surrogate pair.
  const std::string text = "C:\\J\xC3\xBCrgen\\\xE6\x97\xA5\xE6\x9C\xAC\\teste0.bmp \xF0\x9F\x98\x80";
  const std::wstring wide = Utf8ToWide(text);
  EXPECT_EQ(wide, L"C:\\J\u00FCrgen\\\u65E5\u672C\\teste0.bmp \U0001F600");
  EXPECT_EQ(WideToUtf8(wide), text);
}

TEST(TextConversion, EmptyStaysEmpty) {
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(WideToUtf8(L""), "");
}

TEST(TextConversion, InvalidUtf8BecomesReplacementCharacters) {
  // The literal is split because b is a hex digit and would otherwise join the escape.
  const std::wstring wide = Utf8ToWide(
      "a\xFF"
      "b");
  EXPECT_EQ(wide, L"a\uFFFDb");
}

// The length 3 carries the text past the NUL.
TEST(TextConversion, EmbeddedNulIsKept) { EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3)); }

}  // namespace
