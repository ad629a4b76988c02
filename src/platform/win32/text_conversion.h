#pragma once
// Text is UTF-8 throughout the program; Windows wants UTF-16.
#include <string>
#include <string_view>

namespace platform::win32 {

// Invalid UTF-8 sequences become U+FFFD rather than failing.
std::wstring Utf8ToWide(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

}  // namespace platform::win32
