/*
 * Draws filled shapes into a row-by-row pixel array. The shapes all reach the pixels through Set,
 * which does the wrapping and clipping, so they need no edge checks of their own. Nothing is
 * blended with what is already there: later calls cover earlier ones, and SetWrap affects only
 * drawing done after it.
 */
#include "image.h"

#include <algorithm>
#include <cstdlib>

namespace samples {

namespace {

// The % operator keeps the sign of v, so -3 with n = 480 gives -3 and is lifted to 477. n must not
// be zero, which Set makes sure of.
int Wrap(int v, int n) {
  const int m = v % n;
  return m < 0 ? m + n : m;
}

}  // namespace

// Division drops the fraction towards zero: 200 to 60 at t = 128 gives 200 - 70 = 130. A t outside
// 0 to 256 can leave the byte range.
Rgb Mix(Rgb a, Rgb b, int t) {
  auto ch = [t](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * t / 256); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// Negative sizes become 0. pixels_ is sized from width_ and height_, so they must stay declared
// before it.
Image::Image(int width, int height, Rgb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// Ignores the wrap flags: even on a looping picture, points outside read black.
Rgb Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Image::Set(int x, int y, Rgb c) {
  if (width_ == 0 || height_ == 0) return;
  if (wrapX_) x = Wrap(x, width_);
  if (wrapY_) y = Wrap(y, height_);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Set(xx, yy, c);
}

void Image::FillCircle(int cx, int cy, int r, Rgb c) { FillEllipse(cx, cy, r, r, c); }

// The ellipse equation multiplied through by rx2 * ry2, so no division rounds. The centre pixel
// adds one to the diameter: radius 5 covers 11 pixels.
void Image::FillEllipse(int cx, int cy, int rx, int ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  // Pixel centres inside the ellipse, tested in integers to stay exact.
  const long long rx2 = static_cast<long long>(rx) * rx;
  const long long ry2 = static_cast<long long>(ry) * ry;
  for (int dy = -ry; dy <= ry; ++dy)
    for (int dx = -rx; dx <= rx; ++dx)
      if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) Set(cx + dx, cy + dy, c);
}

void Image::FillRoundRect(int x, int y, int w, int h, int r, Rgb c) {
  // Limits r to half the shorter side, so that opposite corners can't overlap.
  r = std::clamp(r, 0, std::min(w, h) / 2);
  FillRect(x + r, y, w - 2 * r, h, c);
  FillRect(x, y + r, r, h - 2 * r, c);
  FillRect(x + w - r, y + r, r, h - 2 * r, c);
  // Corner discs centred so that the outline is symmetric.
  for (int dy = 0; dy < r; ++dy)
    for (int dx = 0; dx < r; ++dx) {
      // The half measures from the pixel's centre. With r = 4 the outermost pixel gives 3.5² +
      // 3.5² = 24.5, more than 16, and stays unpainted.
      const double ox = r - dx - 0.5;
      const double oy = r - dy - 0.5;
      if (ox * ox + oy * oy > static_cast<double>(r) * r) continue;
      Set(x + dx, y + dy, c);
      Set(x + w - 1 - dx, y + dy, c);
      Set(x + dx, y + h - 1 - dy, c);
      Set(x + w - 1 - dx, y + h - 1 - dy, c);
    }
}

void Image::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb c) {
  const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
  const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
  auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
    return static_cast<long long>(bx - ax) * (py - ay) - static_cast<long long>(by - ay) * (px - ax);
  };
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      const long long e0 = edge(x0, y0, x1, y1, x, y);
      const long long e1 = edge(x1, y1, x2, y2, x, y);
      const long long e2 = edge(x2, y2, x0, y0, x, y);
      // Accepting all signs positive or all negative lets the corners come in either turning
      // order; zero counts as inside, so the edges are painted.
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Set(x, y, c);
    }
}

void Image::Line(int x0, int y0, int x1, int y1, int thickness, Rgb c) {
  // One step per pixel of the longer axis leaves no gaps. Thickness 2 and 3 both give radius 1,
  // which is 3 pixels across; 1 gives single pixels.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  const int r = std::max(thickness / 2, 0);
  for (int i = 0; i <= steps; ++i) {
    const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
    const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
    if (r == 0)
      Set(x, y, c);
    else
      FillCircle(x, y, r, c);
  }
}

void Image::VerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  for (int yy = 0; yy < h; ++yy) {
    // Dividing by h - 1 makes the last row reach 256, exactly the bottom colour. A single row
    // takes the top colour instead of dividing by zero.
    const int t = h > 1 ? yy * 256 / (h - 1) : 0;
    FillRect(x, y + yy, w, 1, Mix(top, bottom, t));
  }
}

void Image::Blit(const Image& src, int x, int y, Rgb skip) {
  for (int yy = 0; yy < src.Height(); ++yy)
    for (int xx = 0; xx < src.Width(); ++xx) {
      const Rgb c = src.At(xx, yy);
      // The match is exact, so a colour merely close to `skip` is copied. This picture's own wrap
      // and clipping rules apply.
      if (!(c == skip)) Set(x + xx, y + yy, c);
    }
}

}  // namespace samples
