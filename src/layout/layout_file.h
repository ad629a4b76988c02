#pragma once
// Reading the layout definition file.
#include <cstdint>
#include <string>
#include <vector>

#include "layout/line_list.h"

namespace layout {

// The lines of the file at utf8Path (see SplitLines). Throws
// base::Failure("Cannot open file <path>") when it cannot be opened.
LineList ReadLayoutLines(const std::string& utf8Path);
// The lines of a layout file already read.
LineList LayoutLines(const std::vector<std::uint8_t>& bytes);

// Which pairs of arrow keys the layout enables.
struct ArrowAxes {
  bool leftRight = false;
  bool upDown = false;
  friend bool operator==(const ArrowAxes&, const ArrowAxes&) = default;
};

// The arrow-key axes line: a lower-case "x" as its first character enables
// Left/Right, as its second character Up/Down; anything else, "X" included,
// or a missing character leaves that pair inactive.
ArrowAxes ParseArrowAxes(const std::string& line);

}  // namespace layout
