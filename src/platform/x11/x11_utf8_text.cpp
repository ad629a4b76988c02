/*
 * Turns arbitrary bytes into valid UTF-8 and measures its sequences. Both public functions rest on
 * one decoder that answers 0 for a malformed sequence: sanitising then replaces a single byte and
 * tries again at the next, while the length query answers 1, so a loop that steps by it keeps
 * advancing.
 */
#include "platform/x11/x11_utf8_text.h"

#include <cstdint>

namespace platform::x11 {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of a well-formed sequence at pos, or 0 when the bytes there form none.
std::size_t WellFormedLength(std::string_view s, std::size_t pos) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[pos + i]); };
  const std::size_t left = s.size() - pos;
  const std::uint8_t lead = b(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  std::uint32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, value = lead & 0x07u;
  } else {
    return 0;
  }
  // Must precede the loop: b does no bounds check, so a sequence cut off by the end of the text
  // would be read past it.
  if (left < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (b(i) & 0x3Fu);
  }
  // E0 80 80 decodes to 0, below the minimum 0x800, so it is overlong; ED A0 80 decodes to 0xD800,
  // a surrogate.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t n = WellFormedLength(text, pos);
    if (n == 0) {
      out += kReplacement;
      // Skipping one byte keeps what follows: E2 82 41 becomes two replacements and then "A".
      ++pos;
      continue;
    }
    const auto c = static_cast<std::uint8_t>(text[pos]);
    if (n == 1 && (c < 0x20 || c == 0x7F) && c != '\n') {
      out += ' ';
    } else {
      out.append(text.substr(pos, n));
    }
    pos += n;
  }
  return out;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 1;
  const std::size_t n = WellFormedLength(text, pos);
  return n == 0 ? 1 : n;
}

}  // namespace platform::x11
