/*
 * Edits a layout file's text line by line, and turns option words into the text of such lines.
 * EditLayout cuts the file into lines with their ends, fills a short one up from a new set's
 * lines, replaces the wanted lines and joins the result; it works in memory and leaves the writing
 * to its caller. The Parse functions give nullopt for a value they cannot take, so that the caller
 * words the error.
 */
#include "layout_edit.h"

#include <charconv>
#include <vector>

#include "layout/line_list.h"
#include "layout/str_to_int.h"

namespace skin_tool {
namespace {

// A line as the program cuts it, with the line end that closes it ("" for a
// last line without one).
struct KeptLine {
  std::string text;
  std::string end;
};

std::vector<KeptLine> CutKeepingEnds(std::string_view text) {
  std::vector<KeptLine> lines;
  for (const layout::CutLine& line : layout::CutLinesKeepingEnds(text)) {
    lines.push_back({std::string(line.text), std::string(line.end)});
  }
  return lines;
}

// The file's own style: its first line end, or a new set's.
std::string LineEndStyle(const std::vector<KeptLine>& lines) {
  // The first end found wins, even where the file mixes them. An empty file, or a single line that
  // nothing closes, falls back to kNewSetLineEnd.
  for (const KeptLine& line : lines) {
    if (!line.end.empty()) return line.end;
  }
  return std::string(kNewSetLineEnd);
}

// False when either text is not a number, so that EditLayout then replaces the line.
bool SameNumber(const std::string& have, const std::string& want) {
  const std::optional<std::int32_t> a = layout::TryStrToInt(have);
  const std::optional<std::int32_t> b = layout::TryStrToInt(want);
  return a && b && *a == *b;
}

}  // namespace

bool LayoutChanges::Any() const {
  for (const auto& line : lines) {
    if (line) return true;
  }
  return false;
}

EditedLayout EditLayout(const std::optional<std::string>& file, const LayoutChanges& changes) {
  EditedLayout out;
  const std::string original = file.value_or("");
  if (const std::size_t zero = original.find('\0'); zero != std::string::npos) {
    // Counts the lines before the zero byte, and adds one when the zero opens a line, because the
    // cut text has no piece for that line yet. With "12", a line end and then the zero, one line
    // is cut and the answer is 2; with a 3 before the zero, two lines are cut and nothing is
    // added.
    const std::size_t line = CutKeepingEnds(std::string_view(original).substr(0, zero)).size() +
                             (zero == 0 || original[zero - 1] == '\n' || original[zero - 1] == '\r' ? 1 : 0);
    throw LayoutEditError("it holds a zero byte in line " + std::to_string(line) +
                          ", where the program stops reading; remove it first");
  }
  std::vector<KeptLine> lines = CutKeepingEnds(original);
  // Taken before any line is added, so that new lines follow the file's own style.
  const std::string style = LineEndStyle(lines);
  if (lines.size() < static_cast<std::size_t>(app::kLayoutLineCount)) {
    out.completed = true;
    // The last line gets a line end before new lines follow it.
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = style;
    // Starts at the first missing line, so each new line fills its own place: a file of three
    // lines gets the entries from index 3 on.
    for (std::size_t i = lines.size(); i < static_cast<std::size_t>(app::kLayoutLineCount); ++i) {
      lines.push_back({std::string(kNewSetLayout[i]), style});
    }
  }
  // Lines past kLayoutLineCount are not looked at and go out as they came.
  for (std::size_t i = 0; i < static_cast<std::size_t>(app::kLayoutLineCount); ++i) {
    const std::optional<std::string>& want = changes.lines[i];
    if (!want || lines[i].text == *want) continue;
    const bool numberLine = i < static_cast<std::size_t>(app::kLayoutNumberLines);
    // A line that already has the wanted value keeps its own spelling, so asking for the same
    // number does not rewrite the file.
    if (numberLine && SameNumber(lines[i].text, *want)) continue;
    lines[i].text = *want;
  }
  for (const KeptLine& line : lines) out.bytes.append(line.text).append(line.end);
  // A missing file counts as changed, so that it gets written; otherwise the bytes decide.
  out.changed = !file || out.bytes != original;
  return out;
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over here.
  if (!text.empty() && text.front() == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text has to be used up, so 12px is refused, as is a number too large for int.
  if (text.empty() || error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::optional<std::array<int, 2>> ParsePoint(std::string_view text) {
  // Cut at the first comma; a second one stays in the y part and is refused there, so 1,2,3 fails.
  // So does "64, 40", as blanks are not skipped.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> x = ParseWholeNumber(text.substr(0, comma));
  const std::optional<int> y = ParseWholeNumber(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::array<int, 2>{*x, *y};
}

std::optional<std::string> ParseModeWord(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"hloop", "1"}, {"vloop", "2"}, {"steer", "3"}, {"pages", "4"}, {"fixed", "0"}};
  for (const auto& [word, line] : kWords) {
    if (text == word) return std::string(line);
  }
  // Any other whole number passes as a mode in plain form: +7 gives 7.
  if (const std::optional<int> number = ParseWholeNumber(text)) return std::to_string(*number);
  return std::nullopt;
}

// The first character is for left-right and the second for up-down, with x for on. Only the four
// words are taken; the line's own text, such as xx, is refused.
std::optional<std::string> ParseArrowsWord(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"both", "xx"}, {"left-right", "x."}, {"up-down", ".x"}, {"none", ".."}};
  for (const auto& [word, line] : kWords) {
    if (text == word) return std::string(line);
  }
  return std::nullopt;
}

}  // namespace skin_tool
