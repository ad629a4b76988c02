#pragma once
// The program's folder is the folder part of its executable's path.
#include "base/path_parts.h"

namespace app {

using base::DirectoryOf;

}  // namespace app
