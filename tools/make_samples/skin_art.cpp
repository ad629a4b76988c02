// The handheld device body the sample sets share.
#include <algorithm>

#include "art.h"
#include "font.h"
#include "geometry.h"

namespace samples {

namespace {

constexpr int kCornerRadius = 20;
constexpr int kBigCornerRadius = 56;  // the bottom-right corner, as on classic handhelds

// Whether (x, y) lies inside the body outline shrunk by `inset` pixels.
bool InBody(int x, int y, int inset) {
  // right and bottom are exclusive: with inset 0 the last column inside is kSkinWidth - 1.
  const int left = inset, top = inset, right = kSkinWidth - inset, bottom = kSkinHeight - inset;
  if (x < left || y < top || x >= right || y >= bottom) return false;
  // Rounding can only cut pixels in the square between an arc's centre and its corner, so a pixel
  // outside that square passes at once. With r = 20 at the top left, pixel (5, 5) gives 2 * 14.5 *
  // 14.5 = 420.5, more than 400, and is cut; (6, 6) gives 364.5 and stays.
  auto outsideCorner = [x, y](int cx, int cy, int r, bool rightSide, bool lowSide) {
    const bool inCornerBox = (rightSide ? x >= cx : x < cx) && (lowSide ? y >= cy : y < cy);
    if (!inCornerBox) return false;
    // Pixel centres, so the outline is symmetric.
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return dx * dx + dy * dy > static_cast<double>(r) * r;
  };
  // The radius shrinks by as much as the edges move in, so the arc centres stay put (left + r is
  // 20 for inset 0 and for inset 2) and the rim keeps an even width round the corners. The lower
  // limit of 1 keeps the radius positive for large insets.
  const int r = std::max(kCornerRadius - inset, 1);
  const int big = std::max(kBigCornerRadius - inset, 1);
  return !outsideCorner(left + r, top + r, r, false, false) && !outsideCorner(right - r, top + r, r, true, false) &&
         !outsideCorner(left + r, bottom - r, r, false, true) &&
         !outsideCorner(right - big, bottom - big, big, true, true);
}

void DrawDpad(Image& img, int cx, int cy, Rgb shadow, Rgb face) {
  // Both shadow bars go down before either face bar; otherwise the second bar's shadow would
  // darken the first bar's face where they cross.
  img.FillRoundRect(cx - 8 + 2, cy - 24 + 2, 16, 48, 3, shadow);
  img.FillRoundRect(cx - 24 + 2, cy - 8 + 2, 48, 16, 3, shadow);
  img.FillRoundRect(cx - 8, cy - 24, 16, 48, 3, face);
  img.FillRoundRect(cx - 24, cy - 8, 48, 16, 3, face);
  const Rgb arrow = Mix(face, Rgb{255, 255, 255}, 70);
  img.FillTriangle(cx, cy - 20, cx - 4, cy - 15, cx + 4, cy - 15, arrow);
  img.FillTriangle(cx, cy + 20, cx - 4, cy + 15, cx + 4, cy + 15, arrow);
  img.FillTriangle(cx - 20, cy, cx - 15, cy - 4, cx - 15, cy + 4, arrow);
  img.FillTriangle(cx + 20, cy, cx + 15, cy - 4, cx + 15, cy + 4, arrow);
  img.FillCircle(cx, cy, 4, Mix(face, Rgb{0, 0, 0}, 60));
}

void DrawRoundButton(Image& img, int cx, int cy, std::string_view letter, Rgb shadow, Rgb face, Rgb ink) {
  img.FillCircle(cx + 2, cy + 2, 13, shadow);
  img.FillCircle(cx, cy, 13, face);
  img.FillCircle(cx - 4, cy - 5, 4, Mix(face, Rgb{255, 255, 255}, 90));
  // The letter goes below the button, at cy + 16, because the shadow disc reaches down to cy + 15.
  DrawTextCentred(img, cx, cy + 16, letter, 1, ink);
}

}  // namespace

Image DrawSkin(Rgb body, std::string_view label) {
  // Starts out all magenta, the colour Blit skips by default; the shell loop leaves pixels outside
  // the outline untouched, so they keep it.
  Image img(kSkinWidth, kSkinHeight, kMagenta);
  const Rgb rim = Mix(body, Rgb{0, 0, 0}, 110);
  const Rgb light = Mix(body, Rgb{255, 255, 255}, 60);
  const Rgb dark = Mix(body, Rgb{0, 0, 0}, 40);
  const Rgb ink = Mix(body, Rgb{0, 0, 0}, 150);

  // Shell: a dark rim, a lit upper edge, the body shaded gently downwards.
  for (int y = 0; y < kSkinHeight; ++y)
    for (int x = 0; x < kSkinWidth; ++x) {
      if (!InBody(x, y, 0)) continue;
      Rgb c = rim;
      // A pixel is lit when it is inside the rim but the one two rows above is not. Down a
      // straight part of the top edge, rows 0 and 1 are rim, 2 and 3 light, and shading starts at
      // row 4. The weight y * 256 / kSkinHeight stays below 256, so the body nears dark without
      // quite reaching it.
      if (InBody(x, y, 2)) c = InBody(x, y - 2, 2) ? Mix(body, dark, y * 256 / kSkinHeight) : light;
      img.Set(x, y, c);
    }

  // Bezel around the viewport, with a power light and the maker's name.
  const int bezelLeft = kViewLeft - 18, bezelTop = kViewTop - 18;
  // The extra width is 18 on each side; the extra height is 18 above and 24 below, which makes
  // room for the name and the two stripes under the viewport.
  const int bezelWidth = kViewWidth + 36, bezelHeight = kViewHeight + 42;
  img.FillRoundRect(bezelLeft, bezelTop, bezelWidth, bezelHeight, 12, Rgb{40, 42, 52});
  img.FillRoundRect(bezelLeft + 2, bezelTop + 2, bezelWidth - 4, bezelHeight - 4, 10, Rgb{58, 60, 74});
  img.FillRect(kViewLeft - 2, kViewTop - 2, kViewWidth + 4, kViewHeight + 4, Rgb{20, 20, 26});
  img.FillCircle(bezelLeft + 9, kViewTop + 30, 3, Rgb{230, 40, 40});
  img.FillCircle(bezelLeft + 8, kViewTop + 29, 1, Rgb{255, 170, 170});
  DrawText(img, kViewLeft, kViewTop + kViewHeight + 8, "MINIVIEW", 1, Rgb{170, 172, 190});
  img.FillRect(kViewLeft + 56, kViewTop + kViewHeight + 11, kViewWidth - 56, 1, Rgb{110, 40, 90});
  img.FillRect(kViewLeft + 56, kViewTop + kViewHeight + 13, kViewWidth - 56, 1, Rgb{40, 60, 120});

  // The set's name, pressed into the shell.
  const int labelY = bezelTop + bezelHeight + 8;
  // The light copy goes first, one pixel right and down, so that it shows as a lit lower edge
  // beside the dark letters.
  DrawTextCentred(img, kSkinWidth / 2 + 1, labelY + 1, label, 2, light);
  DrawTextCentred(img, kSkinWidth / 2, labelY, label, 2, ink);

  // Controls.
  const Rgb shadow = Mix(body, Rgb{0, 0, 0}, 120);
  DrawDpad(img, 60, 266, shadow, Rgb{48, 48, 56});
  DrawRoundButton(img, 150, 276, "B", shadow, Rgb{150, 30, 70}, ink);
  DrawRoundButton(img, 186, 254, "A", shadow, Rgb{150, 30, 70}, ink);
  // The pills start at x = 84 and 124; the captions below repeat these numbers, so move them
  // together.
  for (int i = 0; i < 2; ++i) {
    const int x = 84 + i * 40;
    img.FillRoundRect(x + 1, 318 + 1, 26, 8, 4, shadow);
    img.FillRoundRect(x, 318, 26, 8, 4, Rgb{90, 90, 100});
  }
  DrawText(img, 84 + 1, 330, "SELECT", 1, ink);
  DrawText(img, 124 + 1, 330, "START", 1, ink);

  // Speaker grille: slanted slots near the big corner.
  for (int i = 0; i < 5; ++i) {
    const int x = 178 + i * 9;
    img.Line(x, 316, x + 12, 296, 3, shadow);
  }

  // Lanyard hole with a metal eyelet: the desktop shows through it.
  img.FillCircle(kHoleX, kHoleY, kHoleRadius + 3, Rgb{150, 150, 160});
  img.FillCircle(kHoleX, kHoleY, kHoleRadius + 1, Rgb{90, 90, 100});
  // Has to come after the shell and both rings, since it cuts through them by restoring the
  // background colour. What remains visible is an outer ring two pixels wide and an inner one of
  // one pixel.
  img.FillCircle(kHoleX, kHoleY, kHoleRadius, kMagenta);
  return img;
}

}  // namespace samples
