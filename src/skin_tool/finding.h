#pragma once
// One thing check found about a skin, printed the way compilers print theirs so
// that editors can jump to it:
//   teste.def:3: error: '12 ' is not a valid integer value.
//   teste0.bmp: warning: 14 near-magenta pixels touch the cut-away area (at 31,2)
#include <optional>
#include <string>
#include <vector>

#include "gfx/rect.h"

namespace skin_tool {

enum class Severity { Error, Warning, Note };

struct Finding {
  std::string file;  // the file's name inside the skin folder
  int line = 0;      // from 1; 0 when the finding is about the whole file
  Severity severity = Severity::Warning;
  std::string text;
  std::optional<gfx::Point> at;  // a pixel of a picture, when there is one to name
};

std::string FormatFinding(const Finding& finding);

// The files in the order start-up reads them, each file's findings by line;
// findings of one place keep their order.
void SortFindings(std::vector<Finding>& findings);

bool HasErrors(const std::vector<Finding>& findings);

}  // namespace skin_tool
