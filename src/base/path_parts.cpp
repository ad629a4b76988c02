/*
 * Splits a path as plain text, so that folder and name joined give back the same path.
 */
#include "base/path_parts.h"

namespace base {
namespace {

constexpr const char* kSeparators = "/\\";

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  // A path that ends in a separator, such as "a/", gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace base
