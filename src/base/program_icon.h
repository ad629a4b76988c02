#pragma once
// The program's icon for the window's own icon property: square pictures of a
// few sizes, 0xAARRGGBB, row-major from the top. The pixels are generated at
// build time (tools/make_icons) and come with the library miniview_program_icon.
#include <cstdint>
#include <span>

namespace base {

struct ProgramIconImage {
  int size;
  std::span<const std::uint32_t> argb;
};

std::span<const ProgramIconImage> ProgramIcon();

}  // namespace base
