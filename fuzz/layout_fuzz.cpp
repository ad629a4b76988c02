// Any bytes as a layout file: cut into lines, every line converted. The
// throwing conversion is checked against the other on every line it accepts
// and on the first line it refuses (a thrown failure costs far more than a
// conversion, so one per input keeps the runs short).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "layout/line_list.h"
#include "layout/str_to_int.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const layout::LineList lines(layout::SplitLines(text));
  bool refusedOne = false;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines.At(i);
    const std::optional<std::int32_t> value = layout::TryStrToInt(line);
    if (value) {
      if (layout::StrToInt(line) != *value) std::abort();
      continue;
    }
    if (refusedOne) continue;
    refusedOne = true;
    try {
      static_cast<void>(layout::StrToInt(line));
      std::abort();  // refused by one conversion, accepted by the other
    } catch (const base::Failure& failure) {
      if (failure.what() != "'" + line + "' is not a valid integer value") std::abort();
    }
  }
  try {
    static_cast<void>(lines.At(lines.Count()));
    std::abort();  // a line past the end
  } catch (const base::Failure& failure) {
    if (failure.what() != "List index out of bounds (" + std::to_string(lines.Count()) + ")") std::abort();
  }
  return 0;
}
