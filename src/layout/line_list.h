#pragma once
// The layout file's text, cut into lines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layout {

// Cuts text into lines. A line ends at CR, at LF, or at a CR LF pair (one line
// end); LF CR and CR CR are two line ends each. A line end at the very end
// starts no further line, so empty text has no lines. A zero byte ends the
// text. Lines are kept exactly as they stand, blanks included.
std::vector<std::string> SplitLines(std::string_view text);

// A line as SplitLines cuts it, with the line end that closes it ("" for a
// last line without one), both viewing the text they were cut from.
struct CutLine {
  std::string_view text;
  std::string_view end;
};

// Cuts text into lines by the same rule as SplitLines, keeping each line end,
// so that writing the lines back gives the same bytes. A zero byte is text here.
std::vector<CutLine> CutLinesKeepingEnds(std::string_view text);

// An ordered list of lines with checked access.
class LineList {
 public:
  LineList() = default;
  explicit LineList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  int Count() const { return static_cast<int>(lines_.size()); }
  // The line at the zero-based index; throws
  // base::Failure("List index out of bounds (<index>)") when there is none.
  const std::string& At(int index) const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace layout
