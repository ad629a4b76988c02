#pragma once
// Text handed to the font renderer must be valid UTF-8; messages may carry file
// paths, whose bytes are whatever the file system holds.
#include <string>
#include <string_view>

namespace platform::x11 {

// The text with every byte that does not begin a well-formed UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF included) replaced by
// U+FFFD, and control characters other than line feed replaced by a blank.
std::string SanitizeUtf8(std::string_view text);

// Length in bytes of the well-formed UTF-8 sequence starting at text[pos]
// (text must already be sanitised); 1 at the end or on a stray byte.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

}  // namespace platform::x11
