#include "layout/layout_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace layout {

LineList LayoutLines(const std::vector<std::uint8_t>& bytes) {
  // Plain 8-bit text: the bytes are the characters, no decoding.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return LineList(SplitLines(text));
}

ArrowAxes ParseArrowAxes(const std::string& line) {
  return {line.size() >= 1 && line[0] == 'x', line.size() >= 2 && line[1] == 'x'};
}

}  // namespace layout
