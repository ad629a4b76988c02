// The boot screen shown in the viewport until the first frame replaces it.
#include "art.h"
#include "font.h"
#include "geometry.h"

namespace samples {

Image DrawBootScreen(std::string_view label) {
  Image img(kViewWidth, kViewHeight);
  img.VerticalGradient(0, 0, kViewWidth, kViewHeight, Rgb{10, 14, 40}, Rgb{30, 20, 70});
  // The black copy, one pixel right and down, has to be drawn first so that the yellow text covers
  // all but its shadow.
  DrawTextCentred(img, kViewWidth / 2 + 1, 25, "MINIVIEW", 2, Rgb{0, 0, 0});
  DrawTextCentred(img, kViewWidth / 2, 24, "MINIVIEW", 2, Rgb{255, 220, 90});
  DrawTextCentred(img, kViewWidth / 2, 46, label, 1, Rgb{150, 200, 255});
  DrawTextCentred(img, kViewWidth / 2, 62, "STARTING...", 1, Rgb{200, 200, 210});

  // Colour bars, a classic test pattern.
  constexpr Rgb kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                           {255, 0, 160},   {255, 0, 0},   {0, 0, 255},   {20, 20, 20}};
  const int barWidth = kViewWidth / 8;
  for (int i = 0; i < 8; ++i) img.FillRect(i * barWidth, 84, barWidth, 24, kBars[i]);
  img.FillRect(0, 108, kViewWidth, 12, Rgb{0, 0, 0});
  // A grey ramp, one block centred under each bar. The blend weight i * 32 runs from 0 to 224, not
  // 256, so the last block ends near 230 rather than at full white.
  for (int i = 0; i < 8; ++i)
    img.FillRect(i * barWidth + 4, 112, barWidth - 8, 4, Mix(Rgb{60, 60, 60}, Rgb{255, 255, 255}, i * 32));
  return img;
}

}  // namespace samples
