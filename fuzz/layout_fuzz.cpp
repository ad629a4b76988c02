// Any bytes as a layout file: cut into lines, every line converted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "layout/line_list.h"
#include "layout/str_to_int.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const layout::LineList lines(layout::SplitLines(text));
  for (int i = 0; i <= lines.Count(); ++i) {
    try {
      const std::string& line = lines.At(i);
      const std::int32_t value = layout::StrToInt(line);
      // Whatever is accepted must also be accepted without the throwing wrapper.
      if (layout::TryStrToInt(line) != value) std::abort();
    } catch (const base::Failure&) {
    }
  }
  return 0;
}
