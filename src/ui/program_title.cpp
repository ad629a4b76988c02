#include "ui/program_title.h"

#include "base/path_parts.h"

namespace ui {

std::string ProgramTitle(const std::string& executablePath) {
  std::string name = base::FileNameOf(executablePath);
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  // Only ASCII letters change case: bytes of a multi-byte character stay whole.
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  return name;
}

}  // namespace ui
