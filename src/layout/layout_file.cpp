#include "layout/layout_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/file_bytes.h"

namespace layout {

LineList ReadLayoutLines(const std::string& utf8Path) {
  const std::vector<std::uint8_t> bytes = base::ReadFileBytes(utf8Path);
  // Plain 8-bit text: the bytes are the characters, no decoding.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return LineList(SplitLines(text));
}

bool LeftRightEnabled(const std::string& moveAxes) {
  return moveAxes.size() >= 1 && moveAxes[0] == 'x';
}

bool UpDownEnabled(const std::string& moveAxes) {
  return moveAxes.size() >= 2 && moveAxes[1] == 'x';
}

}  // namespace layout
