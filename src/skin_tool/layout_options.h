#pragma once
// The options that change the layout file by name, as layout and import take
// them, and the layout file read and written for such a change.
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "layout_edit.h"

namespace skin_tool {

// --mode, --step and --arrows; with placeOptions also --skin-at and
// --viewport (import reads --viewport itself: it also steers the search for
// the screen area).
std::vector<KnownOption> LayoutOptions(bool placeOptions);

// The changes the options ask for; throws UsageError naming a wrong value.
// --viewport keep asks for none.
LayoutChanges LayoutChangesOf(const CommandLine& line, const std::string& command);

// The set's layout file as it stands, absent when there is none; throws
// std::runtime_error naming it when it is there but cannot be read.
std::optional<std::string> ReadLayoutForEdit(const std::string& dir);

// The words of a finished change: what was made of the file.
std::string LayoutChangeWords(const std::string& dir, const EditedLayout& edited, bool existed);

}  // namespace skin_tool
