/*
 * Cuts text into lines as views, which SplitLines copies into strings of their own, and checks the
 * index when a LineList is read.
 */
#include "layout/line_list.h"

#include <cstddef>

#include "base/failure.h"

namespace layout {

std::vector<CutLine> CutLinesKeepingEnds(std::string_view text) {
  std::vector<CutLine> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    const std::size_t endStart = i;
    ++i;
    // Taking the pair as one end makes "a\r\n\nb" three lines: "a", an empty one and "b".
    if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
    lines.push_back({text.substr(start, endStart - start), text.substr(endStart, i - endStart)});
    start = i;
  }
  if (start < text.size()) lines.push_back({text.substr(start), {}});
  return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);

  std::vector<std::string> lines;
  for (const CutLine& line : CutLinesKeepingEnds(text)) lines.emplace_back(line.text);
  return lines;
}

const std::string& LineList::At(int index) const {
  // Negative indices must be refused before the cast to size_t, which would turn -1 into a huge
  // position.
  if (index < 0 || index >= Count()) {
    throw base::Failure("List index out of bounds (" + std::to_string(index) + ")");
  }
  return lines_[static_cast<std::size_t>(index)];
}

}  // namespace layout
