#pragma once
#include <string>

namespace app {

// The folder part of a full path, including its trailing separator ('/' or
// '\\'); empty when the path has no folder.
std::string DirectoryOf(const std::string& path);

}  // namespace app
