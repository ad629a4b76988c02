#pragma once
// Reading the layout definition file.
#include <string>

#include "layout/line_list.h"

namespace layout {

// The lines of the file at utf8Path (see SplitLines). Throws
// base::Failure("Cannot open file <path>") when it cannot be opened.
LineList ReadLayoutLines(const std::string& utf8Path);

// The arrow-key axes line: a lower-case "x" as its first character enables
// Left/Right, as its second character Up/Down; anything else, "X" included,
// or a missing character leaves that pair inactive.
bool LeftRightEnabled(const std::string& moveAxes);
bool UpDownEnabled(const std::string& moveAxes);

}  // namespace layout
