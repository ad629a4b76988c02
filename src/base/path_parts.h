#pragma once
// The folder and the file name of a path, split at its last separator, '/' or
// '\\' on every system (a Windows path may come with either).
#include <string>

namespace base {

// The folder part, including its trailing separator; empty when the path has
// no folder.
std::string DirectoryOf(const std::string& path);
// What follows the last separator: the whole path when it has none.
std::string FileNameOf(const std::string& path);

}  // namespace base
