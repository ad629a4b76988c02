/*
 * Reads a 32-bit integer out of text. TryStrToInt skips leading spaces, picks a base from the next
 * character or two and passes what is left to the decimal or the hexadecimal reader; each wants at
 * least one digit and gives up at the first character that is not one. StrToInt turns the missing
 * result into an exception.
 */
#include "layout/str_to_int.h"

#include <cstddef>

#include "base/failure.h"

namespace layout {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (const char c : digits) {
    const int d = HexValue(c);
    if (d < 0) return std::nullopt;
    // Leading zeros are not significant: $000000001 is 1.
    if (significant > 0 || d != 0) ++significant;
    // Eight digits fill the 32 bits; a ninth would push the top one out in the shift below.
    if (significant > 8) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  // The digits form a 32-bit pattern; the two's-complement reading is the value.
  return static_cast<std::int32_t>(value);
}

// The sign is already cut off, so "+-5" fails at the '-'. The negative limit is one larger:
// "-2147483648" passes, "2147483648" does not.
std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves the range,
  // so any number of digits is safe.
  const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    if (!IsDecimal(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  // Negated while still 64 bits wide, since 2147483648 does not fit a positive 32-bit int.
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return std::nullopt;

  const char first = rest[0];
  if (first == '+' || first == '-') return ParseDecimal(rest.substr(1), first == '-');
  if (first == '$' || first == 'x' || first == 'X') return ParseHex(rest.substr(1));
  // Has to come before the decimal fallback, which would stop at the 'x'. "0x1F" gives 31; "0x"
  // alone fails on its empty digits.
  if (first == '0' && rest.size() >= 2 && (rest[1] == 'x' || rest[1] == 'X')) {
    return ParseHex(rest.substr(2));
  }
  return ParseDecimal(rest, false);
}

std::int32_t StrToInt(const std::string& text) {
  const std::optional<std::int32_t> value = TryStrToInt(text);
  if (!value) throw base::Failure("'" + text + "' is not a valid integer value");
  return *value;
}

}  // namespace layout
