#pragma once
// Reading the layout definition file.
#include <cstdint>
#include <string>
#include <vector>

#include "layout/line_list.h"

namespace layout {

// The lines of a layout file read (see SplitLines).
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
