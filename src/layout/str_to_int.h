#pragma once
// Text to integer conversion for the layout file's numeric lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace layout {

// Accepts leading spaces (not tabs), then either an optional sign and decimal
// digits in the range of a 32-bit int, or, without a sign, a hexadecimal prefix
// ("$", "x", "X", "0x", "0X") and up to eight significant hex digits taken as a
// 32-bit pattern ($FFFFFFFF is -1). Nothing may follow the number.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but throws base::Failure("'<text>' is not a valid integer value")
// when the text is not an integer.
std::int32_t StrToInt(const std::string& text);

}  // namespace layout
