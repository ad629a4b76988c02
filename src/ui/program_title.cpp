/*
 * Pure string functions that make a title from an executable's path and finish off a message's
 * punctuation.
 */
#include "ui/program_title.h"

namespace ui {

std::string ProgramTitle(const std::string& executablePath) {
  const std::size_t slash = executablePath.find_last_of("/\\");
  std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
  // The first full stop counts, not the last: "a.b.exe" gives "a", and ".exe" gives an empty
  // title.
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  // Only ASCII letters change case: bytes of a multi-byte character stay whole.
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  return name;
}

std::string FailureText(const std::string& message) {
  // Compared as unsigned bytes, so a message ending in a multi-byte character gets its full stop
  // even where char is signed.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

}  // namespace ui
