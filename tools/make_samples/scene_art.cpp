// The scenes seen through the viewport.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "art.h"
#include "font.h"
#include "geometry.h"
#include "rng.h"

namespace samples {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A wave that repeats exactly `cycles` times over `period` pixels, so a scene
// built from it joins up at its edges.
int Wave(int x, int period, int cycles, int amplitude) {
  return static_cast<int>(std::lround(amplitude * std::sin(2.0 * kPi * cycles * x / period)));
}

void DrawTree(Image& img, int x, int y) {
  img.FillRect(x - 1, y, 3, 5, Rgb{100, 70, 40});
  img.FillCircle(x, y - 3, 5, Rgb{20, 90, 30});
  img.FillCircle(x - 1, y - 4, 2, Rgb{50, 130, 50});
}

void DrawHouse(Image& img, int x, int y, Rgb roof) {
  img.FillRect(x, y, 14, 10, Rgb{235, 225, 200});
  img.FillTriangle(x - 2, y, x + 16, y, x + 7, y - 8, roof);
  img.FillRect(x + 5, y + 4, 4, 6, Rgb{110, 70, 40});
}

// A different little picture on each page: a sun, a tree, a moon and stars.
void DrawPageIcon(Image& img, int page, int cx, int cy) {
  switch (page) {
    case 0:
      for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        img.Line(cx, cy, cx + static_cast<int>(std::lround(26 * std::cos(a))),
                 cy + static_cast<int>(std::lround(26 * std::sin(a))), 3, Rgb{255, 230, 90});
      }
      img.FillCircle(cx, cy, 16, Rgb{255, 200, 40});
      img.FillCircle(cx, cy, 13, Rgb{255, 225, 80});
      break;
    case 1:
      img.FillRect(cx - 4, cy, 9, 26, Rgb{110, 70, 35});
      img.FillCircle(cx, cy - 8, 20, Rgb{20, 100, 40});
      img.FillCircle(cx - 6, cy - 13, 7, Rgb{60, 150, 60});
      img.FillCircle(cx + 9, cy - 2, 3, Rgb{220, 40, 40});
      img.FillCircle(cx - 10, cy + 2, 3, Rgb{220, 40, 40});
      break;
    default:
      img.FillCircle(cx, cy, 20, Rgb{250, 245, 210});
      // The crescent: sky colour, taken from the same row, bites into the disc.
      for (int y = cy - 24; y <= cy + 12; ++y)
        for (int x = cx - 8; x <= cx + 28; ++x)
          if ((x - cx - 10) * (x - cx - 10) + (y - cy + 6) * (y - cy + 6) <= 18 * 18) img.Set(x, y, img.At(cx - 40, y));
      for (auto [sx, sy] : {std::pair{cx - 26, cy - 22}, {cx + 20, cy + 20}, {cx - 20, cy + 24}})
        img.FillTriangle(sx, sy - 4, sx - 3, sy + 2, sx + 3, sy + 2, Rgb{255, 255, 255});
      break;
  }
}

}  // namespace

Image DrawSkylineScene() {
  const int w = kViewWidth * 3, h = kViewHeight;
  Image img(w, h);
  img.SetWrap(true, false);
  img.VerticalGradient(0, 0, w, 78, Rgb{20, 30, 90}, Rgb{250, 150, 90});
  img.FillCircle(300, 58, 16, Rgb{255, 230, 140});
  Rng rng(7);
  for (int i = 0; i < 40; ++i) img.Set(rng.Below(w), rng.Below(30), Rgb{255, 255, 230});

  // Far hills, then the city, then the road: every layer repeats across the width.
  for (int x = 0; x < w; ++x) {
    const int top = 70 + Wave(x, w, 3, 6) + Wave(x, w, 7, 3);
    img.FillRect(x, top, 1, h - top, Rgb{70, 60, 110});
  }
  for (int x = 0; x < w;) {
    const int bw = rng.Between(14, 30), bh = rng.Between(20, 58), gap = rng.Between(0, 6);
    const Rgb wall = Mix(Rgb{30, 30, 50}, Rgb{70, 60, 90}, rng.Below(256));
    const int top = 100 - bh;
    img.FillRect(x, top, bw, bh, wall);
    for (int wy = top + 4; wy < 96; wy += 6)
      for (int wx = x + 3; wx < x + bw - 3; wx += 5)
        if (rng.Below(3) != 0) img.FillRect(wx, wy, 2, 3, Rgb{255, 220, 110});
    if (rng.Below(4) == 0) img.FillRect(x + bw / 2, top - 8, 1, 8, Rgb{160, 160, 170});
    x += bw + gap;
  }
  img.FillRect(0, 100, w, 20, Rgb{50, 50, 56});
  img.FillRect(0, 100, w, 2, Rgb{120, 120, 130});
  for (int x = 0; x < w; x += 24) img.FillRect(x, 109, 12, 2, Rgb{240, 220, 90});
  // A sign that straddles the scene's edge: it reads whole only because the view loops.
  img.FillRect(w - 30, 80, 60, 14, Rgb{20, 120, 60});
  DrawText(img, w - 27, 84, "LOOP!", 1, Rgb{255, 255, 255});
  return img;
}

Image DrawSpaceScene() {
  const int w = kViewWidth, h = kViewHeight * 3;
  Image img(w, h, Rgb{6, 8, 24});
  img.SetWrap(false, true);
  Rng rng(11);
  for (int i = 0; i < 180; ++i) {
    const int b = rng.Between(90, 255);
    img.Set(rng.Below(w), rng.Below(h),
            Rgb{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b),
                static_cast<std::uint8_t>(std::min(255, b + 30))});
  }
  for (int i = 0; i < 12; ++i) {
    const int x = rng.Below(w), y = rng.Below(h);
    img.FillRect(x - 1, y, 3, 1, Rgb{200, 220, 255});
    img.FillRect(x, y - 1, 1, 3, Rgb{200, 220, 255});
  }
  // A ringed planet.
  img.FillEllipse(48, 70, 34, 7, Rgb{200, 170, 120});
  img.FillCircle(48, 70, 20, Rgb{220, 150, 70});
  img.FillRect(28, 64, 41, 3, Rgb{190, 120, 60});
  img.FillRect(29, 74, 39, 2, Rgb{240, 190, 110});
  img.FillEllipse(48, 72, 34, 2, Rgb{230, 210, 170});
  // A small red world and its moon.
  img.FillCircle(118, 190, 14, Rgb{200, 60, 50});
  img.FillCircle(113, 185, 4, Rgb{230, 110, 90});
  img.FillCircle(138, 172, 4, Rgb{180, 180, 190});
  // A blue planet drawn across the bottom edge: it continues at the top.
  img.FillCircle(60, h - 4, 22, Rgb{40, 90, 200});
  img.FillEllipse(52, h - 10, 10, 4, Rgb{60, 170, 90});
  img.FillEllipse(68, h + 6, 8, 5, Rgb{60, 170, 90});
  // A comet.
  img.Line(100, 270, 140, 300, 1, Rgb{120, 140, 200});
  img.Line(104, 270, 140, 298, 1, Rgb{90, 100, 170});
  img.FillCircle(140, 300, 3, Rgb{230, 240, 255});
  return img;
}

Image DrawMapScene() {
  const int w = kViewWidth * 3, h = kViewHeight * 3;
  Image img(w, h, Rgb{110, 170, 80});
  Rng rng(23);
  for (int i = 0; i < 1500; ++i) img.Set(rng.Below(w), rng.Below(h), Rgb{95, 150, 70});
  // Faint grid with column letters and row numbers, so the user knows where the view is.
  for (int x = 0; x < w; x += 80) img.FillRect(x, 0, 1, h, Rgb{95, 150, 75});
  for (int y = 0; y < h; y += 60) img.FillRect(0, y, w, 1, Rgb{95, 150, 75});
  for (int gx = 0; gx < w / 80; ++gx)
    for (int gy = 0; gy < h / 60; ++gy)
      DrawText(img, gx * 80 + 6, gy * 60 + 6, std::string(1, static_cast<char>('A' + gx)) + std::to_string(gy + 1), 1,
               Rgb{60, 110, 50});
  // A lake and a river running from it.
  img.FillEllipse(340, 90, 60, 36, Rgb{60, 120, 200});
  img.FillEllipse(330, 86, 44, 24, Rgb{80, 140, 220});
  for (int y = 120; y < h; ++y) {
    const int x = 330 + Wave(y, 240, 1, 40);
    img.FillRect(x - 6, y, 12, 1, Rgb{70, 130, 210});
  }
  // Roads and a bridge.
  img.FillRect(0, 210, w, 8, Rgb{150, 140, 120});
  img.FillRect(120, 0, 8, h, Rgb{150, 140, 120});
  for (int x = 0; x < w; x += 16) img.FillRect(x, 213, 8, 2, Rgb{240, 240, 230});
  for (int y = 0; y < h; y += 16) img.FillRect(123, y, 2, 8, Rgb{240, 240, 230});
  const int bridgeX = 330 + Wave(210, 240, 1, 40);
  img.FillRect(bridgeX - 10, 206, 20, 16, Rgb{120, 80, 50});
  img.FillRect(bridgeX - 10, 210, 20, 8, Rgb{150, 140, 120});
  // A village by the crossroads, a forest in the south-west.
  const Rgb roofs[] = {{190, 50, 40}, {60, 70, 160}, {170, 110, 40}};
  for (int i = 0; i < 6; ++i) DrawHouse(img, 140 + (i % 3) * 24, 180 + (i / 3) * 50, roofs[i % 3]);
  for (int i = 0; i < 45; ++i) DrawTree(img, rng.Between(12, 100), rng.Between(240, 348));
  for (int i = 0; i < 12; ++i) DrawTree(img, rng.Between(200, 280), rng.Between(20, 150));
  // A compass rose in the north-west corner.
  img.FillCircle(40, 40, 16, Rgb{240, 230, 200});
  img.FillTriangle(40, 26, 36, 40, 44, 40, Rgb{200, 30, 30});
  img.FillTriangle(40, 54, 36, 40, 44, 40, Rgb{60, 60, 60});
  DrawText(img, 38, 14, "N", 1, Rgb{40, 40, 40});
  // A frame marks the map's edge.
  img.FillRect(0, 0, w, 3, Rgb{90, 60, 30});
  img.FillRect(0, h - 3, w, 3, Rgb{90, 60, 30});
  img.FillRect(0, 0, 3, h, Rgb{90, 60, 30});
  img.FillRect(w - 3, 0, 3, h, Rgb{90, 60, 30});
  DrawText(img, w - 70, h - 14, "TREASURE", 1, Rgb{120, 40, 20});
  img.Line(w - 40, h - 30, w - 30, h - 20, 2, Rgb{200, 20, 20});
  img.Line(w - 40, h - 20, w - 30, h - 30, 2, Rgb{200, 20, 20});
  return img;
}

Image DrawPagesScene() {
  constexpr int kPages = 3;
  const int pitch = kViewWidth + 1;  // each page is followed by a one-pixel gap
  Image img(kPages * pitch, kViewHeight, Rgb{0, 0, 0});
  const Rgb tops[kPages] = {{200, 60, 40}, {40, 150, 70}, {40, 80, 180}};
  const Rgb bottoms[kPages] = {{250, 170, 60}, {160, 220, 90}, {120, 190, 250}};
  for (int k = 0; k < kPages; ++k) {
    const int x = k * pitch;
    img.VerticalGradient(x, 0, kViewWidth, kViewHeight, tops[k], bottoms[k]);
    img.FillRect(x, 0, kViewWidth, 2, Rgb{255, 255, 255});
    DrawTextCentred(img, x + kViewWidth / 2, 8, "PAGE", 2, Rgb{255, 255, 255});
    // The number on the left, a picture on the right: the sprite starts in the
    // middle, between the two.
    const std::string digit(1, static_cast<char>('1' + k));
    DrawTextCentred(img, x + 42 + 3, 30 + 3, digit, 9, Rgb{0, 0, 0});
    DrawTextCentred(img, x + 42, 30, digit, 9, Rgb{255, 255, 255});
    DrawPageIcon(img, k, x + 122, 62);
    if (k > 0) DrawText(img, x + 4, kViewHeight - 12, "F1 BACK", 1, Rgb{255, 255, 255});
    if (k < kPages - 1)
      DrawText(img, x + kViewWidth - 4 - TextWidth("F4 NEXT", 1), kViewHeight - 12, "F4 NEXT", 1, Rgb{255, 255, 255});
    // Dots show which page of the three this is.
    for (int d = 0; d < kPages; ++d)
      img.FillCircle(x + kViewWidth / 2 - 12 + d * 12, kViewHeight - 9, 3,
                     d == k ? Rgb{255, 255, 255} : Mix(bottoms[k], Rgb{0, 0, 0}, 100));
  }
  return img;
}

Image DrawSunsetScene() {
  Image img(kViewWidth, kViewHeight);
  // A smooth sky: on a screen picture with a colour table it shows in bands.
  img.VerticalGradient(0, 0, kViewWidth, 70, Rgb{60, 40, 140}, Rgb{255, 140, 60});
  img.FillCircle(110, 66, 18, Rgb{255, 220, 120});
  img.VerticalGradient(0, 70, kViewWidth, 50, Rgb{40, 70, 140}, Rgb{10, 20, 60});
  for (int y = 74; y < 120; y += 6)
    for (int x = (y / 6) % 2 * 8; x < kViewWidth; x += 16) img.FillRect(x, y, 6, 1, Rgb{120, 150, 210});
  img.FillRect(96, 72, 28, 2, Rgb{255, 200, 110});
  img.FillRect(100, 78, 20, 1, Rgb{255, 200, 110});
  // An island with a palm tree.
  img.FillEllipse(36, 84, 26, 8, Rgb{220, 190, 120});
  img.Line(38, 84, 44, 56, 3, Rgb{120, 80, 40});
  for (int i = 0; i < 5; ++i) img.Line(44, 56, 24 + i * 10, 62 + (i % 2) * 6 - (i == 2) * 12, 2, Rgb{30, 120, 50});
  return img;
}

}  // namespace samples
