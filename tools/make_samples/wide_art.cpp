// The wide set: a widescreen device with a 1280 x 720 viewport, a panorama
// three viewports wide that loops, and a large sprite.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "font.h"
#include "geometry.h"
#include "rng.h"

namespace samples {

namespace {

// Draws the wide set's skin, boot screen, looping panorama and balloon, each into an image of its
// own. The panorama is layered from far to near, and its lake reads back sky and ridge pixels, so
// those must be finished first. Its sides join because the waves complete whole cycles across the
// width and the sun's distance is measured around the loop. The grain depends on nothing but the
// pixel's position.
constexpr double kPi = 3.14159265358979323846;

// Repeats exactly `cycles` times over `period` pixels, so the panorama joins up.
double Wave(int x, int period, int cycles) { return std::sin(2.0 * kPi * cycles * x / period); }

// A gentle grain, the same on every build: photographs are never flat.
int Grain(int x, int y) {
  // Unsigned products wrap on overflow, where signed ones would be undefined. The remainder 0 to
  // 4, less 2, gives a grain from -2 to 2.
  const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  return static_cast<int>((h >> 9) % 5) - 2;
}

// Clamps before narrowing to a byte: 254 + 2 would otherwise wrap round to 0 and leave a black
// speck in a bright area.
Rgb Shade(Rgb c, int delta) {
  const auto level = [delta](int v) { return static_cast<std::uint8_t>(std::clamp(v + delta, 0, 255)); };
  return {level(c.r), level(c.g), level(c.b)};
}

}  // namespace

Image DrawWideSkin(Rgb body, std::string_view label) {
  Image img(kWideSkinWidth, kWideSkinHeight, kMagenta);
  const Rgb rim = Mix(body, Rgb{0, 0, 0}, 110);
  const Rgb dark = Mix(body, Rgb{0, 0, 0}, 50);
  // The bottom 60 rows are kept for the stand: the neck takes 40, and the foot starts 4 rows
  // before the neck ends, hiding the joint.
  const int bodyHeight = kWideSkinHeight - 60;
  img.FillRoundRect(0, 0, kWideSkinWidth, bodyHeight, 28, rim);
  img.FillRoundRect(3, 3, kWideSkinWidth - 6, bodyHeight - 6, 25, body);
  // The weight starts at 0 halfway down, so no seam shows. Staying 12 pixels from the edges keeps
  // the square row ends within the rounded corners.
  for (int y = bodyHeight / 2; y < bodyHeight - 12; ++y)
    img.FillRect(12, y, kWideSkinWidth - 24, 1, Mix(body, dark, (y - bodyHeight / 2) * 256 / (bodyHeight / 2)));
  // The stand: a neck and a foot, magenta on either side.
  const int cx = kWideSkinWidth / 2;
  img.FillRect(cx - 60, bodyHeight, 120, 40, rim);
  img.FillRect(cx - 56, bodyHeight, 112, 40, dark);
  img.FillRoundRect(cx - 220, bodyHeight + 36, 440, 24, 10, rim);
  img.FillRoundRect(cx - 217, bodyHeight + 38, 434, 20, 8, body);
  // Bezel around the viewport.
  img.FillRoundRect(kWideViewLeft - 16, kWideViewTop - 16, kWideViewWidth + 32, kWideViewHeight + 32, 10,
                    Rgb{40, 42, 52});
  img.FillRect(kWideViewLeft - 2, kWideViewTop - 2, kWideViewWidth + 4, kWideViewHeight + 4, Rgb{20, 20, 26});
  // Name, power light, and a row of speaker holes the desktop shows through.
  const int belowView = kWideViewTop + kWideViewHeight + 24;
  DrawText(img, kWideViewLeft, belowView, "MINIVIEW", 2, Rgb{170, 172, 190});
  DrawTextCentred(img, cx, belowView, label, 3, Rgb{150, 152, 165});
  img.FillCircle(kWideViewLeft + kWideViewWidth - 10, belowView + 8, 5, Rgb{40, 220, 90});
  // The holes run leftwards from 60 to 302 pixels short of the viewport's right edge, clear of the
  // power light.
  for (int i = 0; i < 12; ++i) img.FillCircle(kWideViewLeft + kWideViewWidth - 60 - i * 22, belowView + 8, 4, kMagenta);
  return img;
}

Image DrawWideBootScreen(std::string_view label) {
  Image img(kWideViewWidth, kWideViewHeight);
  img.VerticalGradient(0, 0, kWideViewWidth, kWideViewHeight, Rgb{10, 14, 40}, Rgb{30, 20, 70});
  DrawTextCentred(img, kWideViewWidth / 2 + 4, 244, "MINIVIEW", 12, Rgb{0, 0, 0});
  DrawTextCentred(img, kWideViewWidth / 2, 240, "MINIVIEW", 12, Rgb{255, 220, 90});
  DrawTextCentred(img, kWideViewWidth / 2, 380, label, 6, Rgb{150, 200, 255});
  DrawTextCentred(img, kWideViewWidth / 2, 460, "STARTING...", 4, Rgb{200, 200, 210});
  return img;
}

Image DrawPanoramaScene() {
  const int w = kWideViewWidth * 3, h = kWideViewHeight;
  Image img(w, h);
  // Set before anything is drawn, because trees can stand right at a side edge while their
  // branches reach up to 16 pixels past it.
  img.SetWrap(true, false);
  const int horizon = 470;
  // Sky: dawn light, brighter towards the sun, with slow bands of cloud.
  const int sunX = 1900, sunY = 300;
  for (int y = 0; y < horizon; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgb c = Mix(Rgb{40, 70, 150}, Rgb{250, 180, 120}, y * 256 / horizon);
      // Takes the shorter way round the loop. With w 3840, column 0 is 1900 from the sun and
      // column 3839 is 1901, so the glow matches at the join.
      const int dx = std::min(std::abs(x - sunX), w - std::abs(x - sunX)), dy = y - sunY;
      // A bell curve with a spread of 260 pixels: the weight used below is 200 at the sun and
      // about 121 at 260 pixels away.
      const double glow = std::exp(-(dx * dx + dy * dy) / (2.0 * 260 * 260));
      c = Mix(c, Rgb{255, 236, 190}, static_cast<int>(200 * glow));
      // Adding w to x adds 5 and 11 whole cycles, so the clouds join up; the y term slants the
      // finer bands.
      const double cloud = Wave(x, w, 5) * 0.5 + Wave(x + y * 3, w, 11) * 0.5;
      if (y > 80 && y < 260 && cloud > 0.55) c = Mix(c, Rgb{255, 240, 235}, static_cast<int>((cloud - 0.55) * 300));
      img.Set(x, y, Shade(c, Grain(x, y)));
    }
  }
  img.FillCircle(sunX, sunY, 46, Rgb{255, 246, 210});
  // Three mountain ridges, farther ones paler.
  const Rgb ridges[] = {{120, 120, 170}, {80, 90, 130}, {40, 60, 80}};
  for (int layer = 0; layer < 3; ++layer) {
    for (int x = 0; x < w; ++x) {
      // Cycle counts 3, 5, 7 and 17, 23, 29 must stay whole for the ridges to meet at the sides.
      // The average crest sits at rows 380, 370 and 360, since each layer gains 50 in height but
      // is lowered by 40.
      const double height = 90 + 50 * layer + 60 * Wave(x, w, 3 + layer * 2) + 25 * Wave(x, w, 17 + layer * 6);
      const int top = horizon - static_cast<int>(std::lround(height)) + layer * 40;
      // Fills down to the lake's first row so no gap is left. The haze has weight 70 at the crest
      // and is gone 70 rows below.
      for (int y = std::max(top, 0); y < horizon + 10; ++y)
        img.Set(x, y, Shade(Mix(ridges[layer], Rgb{250, 190, 140}, std::max(0, 70 - (y - top))), Grain(x, y)));
    }
  }
  // A lake that mirrors the sky, a shore, meadow.
  for (int y = horizon + 10; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Row 480 reads row 460 and row 589 reads row 351, so the lake copies finished rows and not
      // its own.
      const int mirrored = std::max(0, 2 * horizon - y);
      Rgb c = y < horizon + 120 ? Mix(img.At(x, mirrored), Rgb{30, 60, 110}, 110 + (y - horizon) / 2)
                                : Mix(Rgb{70, 120, 50}, Rgb{30, 70, 30}, (y - horizon - 120) * 2);
      if (y < horizon + 120 && (x + y * 7) % 53 == 0) c = Mix(c, Rgb{255, 255, 255}, 90);
      img.Set(x, y, Shade(c, Grain(x, y)));
    }
  }
  Rng rng(31);
  for (int i = 0; i < 160; ++i) {
    // Declarators are evaluated left to right, so the order of these draws fixes the layout;
    // reordering them changes the trees.
    const int x = rng.Below(w), y = rng.Between(horizon + 130, h - 10), r = rng.Between(6, 16);
    img.FillRect(x - 2, y, 5, r, Rgb{90, 60, 30});
    img.FillTriangle(x, y - 3 * r, x - r, y + 2, x + r, y + 2, Mix(Rgb{20, 80, 30}, Rgb{40, 120, 50}, rng.Below(256)));
  }
  DrawText(img, w - 120, horizon + 160, "LOOP!", 6, Rgb{255, 255, 255});
  return img;
}

Image DrawBalloonSprite() {
  Image img(64, 64, kMagenta);
  const Rgb stripes[] = {{230, 50, 50}, {250, 200, 40}, {40, 120, 220}};
  for (int y = 0; y < 46; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double dx = (x + 0.5 - 32) / 28.0, dy = (y + 0.5 - 22) / 22.0;
      if (dx * dx + dy * dy > 1.0) continue;
      // Inside the ellipse dx + 1 is not negative, so the index is valid. It spans 0 to 6, giving
      // seven stripes with red at both sides and in the middle.
      const Rgb c = stripes[static_cast<int>((dx + 1.0) * 3.5) % 3];
      // The highlight peaks at weight 60 where dx is -0.6 and fades out at 0.4.
      img.Set(x, y, Mix(c, Rgb{255, 255, 255}, std::max(0, 60 - static_cast<int>(60 * (dx + 0.6) * (dx + 0.6)))));
    }
  }
  img.Line(20, 40, 26, 52, 1, Rgb{60, 40, 30});
  img.Line(44, 40, 38, 52, 1, Rgb{60, 40, 30});
  img.FillRect(25, 52, 14, 10, Rgb{140, 90, 40});
  img.FillRect(25, 52, 14, 2, Rgb{90, 60, 30});
  return img;
}

}  // namespace samples
