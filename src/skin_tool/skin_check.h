#pragma once
// Everything check finds about a skin folder: the program's own start-up
// failures, all of them, then the warnings and notes for a set that starts.
#include <string>
#include <vector>

#include "finding.h"

namespace skin_tool {

struct SkinCheck {
  std::vector<Finding> findings;  // sorted by file and line
  bool startsClean = false;       // the program would start without a message box
};

SkinCheck CheckSkin(const std::string& skinDir);

// The findings, one line each, for a terminal or an editor.
std::string FormatFindings(const std::vector<Finding>& findings);

}  // namespace skin_tool
