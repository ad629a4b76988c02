#pragma once
// What the program does with a set, in words: where the skin and the viewport
// sit, the scroll mode by name, the step and which arrow keys act. Told from
// the set as the program's start-up left it, so the words are what the
// program does.
#include <optional>
#include <string>

#include "started_set.h"

namespace skin_tool {

// lineSix and lineSeven are the layout file's lines as they stand (absent
// when missing): the mode line as written and the arrow-key line quoted.
std::string DescribeLayout(const StartedSet& set, const std::optional<std::string>& lineSix,
                           const std::optional<std::string>& lineSeven);

// The scroll mode by name: "horizontal loop", "pages", ...
std::string ModeName(viewport::ScrollMode mode);

}  // namespace skin_tool
