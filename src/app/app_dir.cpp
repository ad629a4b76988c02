/*
 * Cuts a path after its last slash or backslash, whichever comes later.
 */
#include "app/app_dir.h"

namespace app {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

}  // namespace app
