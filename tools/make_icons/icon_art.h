#pragma once
// The program's icon: the default sample set's device (its skin with the
// screen picture in the viewport), scaled down into a square with the skin's
// magenta made transparent.
#include <cstdint>
#include <vector>

namespace icons {

struct IconImage {
  int size = 0;  // width = height
  // Row-major, top row first; 0xAARRGGBB, not premultiplied.
  std::vector<std::uint32_t> argb;
};

// The sizes the desktops ask for: the hicolor theme's, the window icon's and
// the Windows icon's between them.
inline const std::vector<int> kHicolorSizes{16, 22, 24, 32, 48, 64, 128, 256};
inline const std::vector<int> kWindowIconSizes{16, 24, 32, 48, 64, 128};
inline const std::vector<int> kWindowsIconSizes{16, 24, 32, 48, 256};

// One picture per size, each drawn from the full-size device on its own.
std::vector<IconImage> DrawProgramIcons(const std::vector<int>& sizes);

}  // namespace icons
