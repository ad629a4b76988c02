#pragma once
// What a message box shows of a message. A message may be as long as a line of
// a layout file (a binary file saved by mistake under the layout's name holds
// lines of megabytes); the box shows its beginning and its end and keeps the
// exact text where a program can read it.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Characters (UTF-8 sequences) and line breaks kept from each end.
inline constexpr std::size_t kExcerptHeadCharacters = 300;
inline constexpr std::size_t kExcerptTailCharacters = 200;
inline constexpr std::size_t kExcerptHeadLineBreaks = 8;
inline constexpr std::size_t kExcerptTailLineBreaks = 4;

// The whole message when it is short; else its first and last characters
// joined by an ellipsis ("…", U+2026), each end cut at a whole UTF-8 sequence
// and holding no more than its share of line breaks.
std::string MessageExcerpt(std::string_view message);

// The text with a line break put into every run of more than maxRun characters
// that holds no blank or line break, for a box that breaks lines only between
// words.
std::string WithLongWordsBroken(std::string_view text, std::size_t maxRun);

}  // namespace base
