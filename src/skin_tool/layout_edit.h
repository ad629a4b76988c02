#pragma once
// Changing lines of a layout file by what they set, the rest kept byte for
// byte: every other line's text and line end stay as they are, new lines take
// the file's own line-end style, and a missing or short file is made whole
// with the lines of a new set.
#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/set_files.h"

namespace skin_tool {

// The layout of a new set (the default sample set's): skin at 0,0, viewport
// at 40,48, step 2, the horizontal loop, both arrow-key pairs, CR LF line ends.
inline constexpr std::array<std::string_view, app::kLayoutLineCount> kNewSetLayout = {"0", "0", "40", "48",
                                                                                      "2", "1", "xx"};
inline constexpr std::string_view kNewSetLineEnd = "\r\n";

// The text each line is to have; an absent one is left alone.
struct LayoutChanges {
  std::array<std::optional<std::string>, app::kLayoutLineCount> lines;

  void Set(app::LayoutLine line, std::string text) {
    lines[static_cast<std::size_t>(app::IndexOf(line))] = std::move(text);
  }
  const std::optional<std::string>& Get(app::LayoutLine line) const {
    return lines[static_cast<std::size_t>(app::IndexOf(line))];
  }
  bool Any() const;
};

// A layout file the edit cannot keep as it is (a zero byte ends the text the
// program reads, so lines written after it would never be seen).
class LayoutEditError : public std::runtime_error {
 public:
  explicit LayoutEditError(const std::string& message) : std::runtime_error(message) {}
};

struct EditedLayout {
  std::string bytes;
  bool changed = false;    // false: bytes are the file's own, nothing to write
  bool completed = false;  // lines of a new set were added
};

// The file's bytes (absent: there is no file) with the changes made. A
// number line that already reads as the wanted number keeps its own spelling
// ($40 stays $40 when 64 is wanted). Throws LayoutEditError.
EditedLayout EditLayout(const std::optional<std::string>& file, const LayoutChanges& changes);

// --- the command-line words of a layout change, shared by layout and import.

// "X,Y": two whole numbers. Absent on anything else.
std::optional<std::array<int, 2>> ParsePoint(std::string_view text);
// hloop|vloop|steer|pages|fixed or a whole number: the line 6 text.
std::optional<std::string> ParseModeWord(std::string_view text);
// both|left-right|up-down|none: the line 7 text (xx, x., .x, ..).
std::optional<std::string> ParseArrowsWord(std::string_view text);
// A whole number in 32 bits.
std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace skin_tool
