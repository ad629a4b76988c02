#pragma once
// A plain 24-bit picture with the few drawing operations the sample art needs.
#include <cstdint>
#include <vector>

namespace samples {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kMagenta{255, 0, 255};

// Blends a towards b; t runs from 0 (a) to 256 (b).
Rgb Mix(Rgb a, Rgb b, int t);

class Image {
 public:
  Image(int width, int height, Rgb fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Points outside the picture read black and are not written, so art may
  // spill over the edges freely.
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb c);

  // When wrapping is on, Set takes x and y modulo the size: art drawn across
  // one edge reappears at the opposite one, which keeps looping scenes seamless.
  void SetWrap(bool wrapX, bool wrapY) {
    wrapX_ = wrapX;
    wrapY_ = wrapY;
  }

  void FillRect(int x, int y, int w, int h, Rgb c);
  void FillCircle(int cx, int cy, int r, Rgb c);
  void FillEllipse(int cx, int cy, int rx, int ry, Rgb c);
  // A rectangle whose corners are quarter circles of radius r.
  void FillRoundRect(int x, int y, int w, int h, int r, Rgb c);
  void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb c);
  // A line of the given thickness (a row of discs along it).
  void Line(int x0, int y0, int x1, int y1, int thickness, Rgb c);
  // Top-to-bottom colour ramp over the rectangle.
  void VerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  // Copies src with its top-left corner at (x, y); pixels equal to `skip` are
  // left out.
  void Blit(const Image& src, int x, int y, Rgb skip = kMagenta);

 private:
  int width_;
  int height_;
  bool wrapX_ = false;
  bool wrapY_ = false;
  std::vector<Rgb> pixels_;
};

}  // namespace samples
