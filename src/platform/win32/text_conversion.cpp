/*
 * Converts text between UTF-8 and UTF-16 in two passes: a call without a buffer measures, a second
 * fills a string of that size. Empty input, input longer than INT_MAX units and a failed
 * measurement give an empty string.
 */
#include "platform/win32/text_conversion.h"

#include <climits>

#include "platform/win32/win32_api.h"

namespace platform::win32 {

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int inLength = static_cast<int>(text.size());
  // With an explicit input length no terminator is counted: the two bytes of "é" give 1.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), inLength, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), inLength, wide.data(), length);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int inLength = static_cast<int>(text.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), inLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), inLength, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace platform::win32
