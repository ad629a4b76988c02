#include "base/message_excerpt.h"

namespace base {
namespace {

// A byte that continues a UTF-8 sequence; every other byte starts a character
// of its own (a stray byte counts as one).
bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The end of the leading part: up to `characters` characters, stopping before
// the line break past the `lineBreaks`-th.
std::size_t HeadEnd(std::string_view text, std::size_t characters, std::size_t lineBreaks) {
  std::size_t at = 0, counted = 0, breaks = 0;
  while (at < text.size() && counted < characters) {
    if (text[at] == '\n' && ++breaks > lineBreaks) break;
    ++at;
    while (at < text.size() && Continues(text[at])) ++at;
    ++counted;
  }
  return at;
}

// The start of the trailing part, the same way from the end.
std::size_t TailStart(std::string_view text, std::size_t characters, std::size_t lineBreaks) {
  std::size_t at = text.size(), counted = 0, breaks = 0;
  while (at > 0 && counted < characters) {
    std::size_t start = at - 1;
    while (start > 0 && Continues(text[start])) --start;
    if (text[start] == '\n' && ++breaks > lineBreaks) break;
    at = start;
    ++counted;
  }
  return at;
}

}  // namespace

std::string MessageExcerpt(std::string_view message) {
  const std::size_t headEnd = HeadEnd(message, kExcerptHeadCharacters, kExcerptHeadLineBreaks);
  const std::size_t tailStart = TailStart(message, kExcerptTailCharacters, kExcerptTailLineBreaks);
  if (tailStart <= headEnd) return std::string(message);
  std::string excerpt(message.substr(0, headEnd));
  excerpt += "\xE2\x80\xA6";
  excerpt += message.substr(tailStart);
  return excerpt;
}

std::string WithLongWordsBroken(std::string_view text, std::size_t maxRun) {
  std::string broken;
  broken.reserve(text.size() + text.size() / (maxRun + 1) + 1);
  std::size_t run = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = at + 1;
    while (next < text.size() && Continues(text[next])) ++next;
    const char first = text[at];
    if (first == ' ' || first == '\n' || first == '\r' || first == '\t') {
      run = 0;
    } else if (++run > maxRun) {
      broken += '\n';
      run = 1;
    }
    broken.append(text.substr(at, next - at));
    at = next;
  }
  return broken;
}

}  // namespace base
