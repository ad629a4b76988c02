#pragma once
// Names for the rows of parameterised tables, so that a failure says which row
// failed and one row can be run alone (--gtest_filter, ctest -R) under a name
// that is the same in every build.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace casenames {

// For tables whose rows carry a `name` field.
struct ByName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return std::string(info.param.name);
  }
};

// A piece of text spelled as a test name (letters, digits and underscores):
// letters and digits stay, every other character is written out, so that
// different texts keep different names ("-0x1F" -> "Minus0x1F",
// " 12" -> "Blank12", "" -> "Empty"). A text that starts with a digit gets
// "Text" in front ("12" -> "Text12"), so that no name looks like a row number.
inline std::string Spelled(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  if (std::isdigit(static_cast<unsigned char>(text.front())) != 0) name = "Text";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 && u < 0x80) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': name += "Blank"; break;
      case '\t': name += "Tab"; break;
      case '\r': name += "Cr"; break;
      case '\n': name += "Lf"; break;
      case '+': name += "Plus"; break;
      case '-': name += "Minus"; break;
      case '$': name += "Dollar"; break;
      case '.': name += "Dot"; break;
      case '\0': name += "Nul"; break;
      default: {
        static const char kHex[] = "0123456789ABCDEF";
        name += "_x";
        name += kHex[u >> 4];
        name += kHex[u & 0xF];
        name += '_';
      }
    }
  }
  return name;
}

}  // namespace casenames
