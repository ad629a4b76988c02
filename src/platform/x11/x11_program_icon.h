#pragma once
// The program's icon for the window's own icon property: square pictures of a
// few sizes, 0xAARRGGBB, row-major from the top. The pixels are generated at
// build time by the icon generator (tools/make_icons), by the rule of the
// X11 backend's CMakeLists.txt.
#include <cstdint>
#include <span>

namespace platform::x11 {

struct ProgramIconImage {
  int size;
  std::span<const std::uint32_t> argb;
};

std::span<const ProgramIconImage> ProgramIcon();

}  // namespace platform::x11
