#pragma once
// Rectangles are left, top, width, height; right and bottom edges are exclusive.
//
// Clipping has one rule, kept here: edges are worked out in 64 bits, so no
// sum of int positions and sizes can overflow, and a rectangle of zero or
// negative width or height is empty.
#include <cstdint>
#include <limits>
#include <optional>

namespace gfx {

// a + b, held to the range of int: an edge computed from a place and a size
// that came from a file never wraps around.
constexpr int SaturatedSum(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return SaturatedSum(left, width); }
  int Bottom() const { return SaturatedSum(top, height); }
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles; {} when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);
// True when inner is not empty and lies wholly inside outer.
bool Encloses(const Rect& outer, const Rect& inner);
// The smallest rectangle holding both (an empty one counts as absent); edges
// past the int range are held at its ends.
Rect Bounding(const Rect& a, const Rect& b);

// A copy of w x h pixels from (sx, sy) of a source to (dx, dy) of a target,
// cut so that every pixel it names lies inside both.
struct CopyArea {
  int dx, dy, sx, sy, w, h;
};

// Cuts a copy to the target and, when given, to the source. The inputs may be
// any 64-bit values (callers pass differences of ints); nothing is left when
// the copy misses either picture or has no size.
std::optional<CopyArea> ClipCopy(std::int64_t dx, std::int64_t dy, std::int64_t sx, std::int64_t sy, std::int64_t w,
                                 std::int64_t h, Size target, std::optional<Size> source);

}  // namespace gfx
