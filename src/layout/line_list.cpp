/*
 * Cuts text into lines in one forward pass and hands them out by checked index.
 */
#include "layout/line_list.h"

#include <cstddef>

#include "base/failure.h"

namespace layout {

std::vector<std::string> SplitLines(std::string_view text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);

  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    ++i;
    // Takes the LF of a CR LF pair with its CR, so "a\r\nb" gives two lines, without an empty one
    // between.
    if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
    start = i;
  }
  // After "a\n" start equals the size, so no empty last line is added.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

const std::string& LineList::At(int index) const {
  if (index < 0 || index >= Count()) {
    throw base::Failure("List index out of bounds (" + std::to_string(index) + ")");
  }
  return lines_[static_cast<std::size_t>(index)];
}

}  // namespace layout
