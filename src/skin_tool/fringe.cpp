#include "fringe.h"

#include <algorithm>
#include <cstdlib>

namespace skin_tool {

bool NearMagenta(gfx::Colour c) {
  return c != gfx::kKeyColour && 255 - static_cast<int>(gfx::RedOf(c)) <= kNearMagentaTolerance &&
         static_cast<int>(gfx::GreenOf(c)) <= kNearMagentaTolerance &&
         255 - static_cast<int>(gfx::BlueOf(c)) <= kNearMagentaTolerance;
}

bool Purplish(gfx::Colour c) {
  const int red = static_cast<int>(gfx::RedOf(c));
  const int green = static_cast<int>(gfx::GreenOf(c));
  const int blue = static_cast<int>(gfx::BlueOf(c));
  const int high = std::max(red, blue);
  const int low = std::min(red, blue);
  return high >= kPurplishMinChannel && low * 10 >= high * 6 && green * 10 <= low * 4;
}

double ColourDifference(gfx::Colour a, gfx::Colour b) {
  const int red = std::abs(static_cast<int>(gfx::RedOf(a)) - static_cast<int>(gfx::RedOf(b)));
  const int green = std::abs(static_cast<int>(gfx::GreenOf(a)) - static_cast<int>(gfx::GreenOf(b)));
  const int blue = std::abs(static_cast<int>(gfx::BlueOf(a)) - static_cast<int>(gfx::BlueOf(b)));
  return (red + green + blue) / 3.0;
}

namespace {

class KeyedPicture {
 public:
  explicit KeyedPicture(const gfx::Bitmap& picture) : picture_(picture) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < picture_.Width() && y < picture_.Height(); }
  bool Keyed(int x, int y) const { return Inside(x, y) && picture_.IsKeyColour(x, y); }
  bool TouchesKey(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx != 0 || dy != 0) && Keyed(x + dx, y + dy)) return true;
      }
    }
    return false;
  }
  // A body pixel: shown, and two or more steps from the keyed area.
  bool Body(int x, int y) const { return Inside(x, y) && !picture_.IsKeyColour(x, y) && !TouchesKey(x, y); }
  gfx::Colour At(int x, int y) const { return picture_.PixelAt(x, y); }

 private:
  const gfx::Bitmap& picture_;
};

// The smallest difference between c and the body pixels of the nearest ring
// round (x, y) that has any; negative when none lies within the radius.
double DifferenceFromBody(const KeyedPicture& p, int x, int y, gfx::Colour c) {
  for (int r = 1; r <= kBodySearchRadius; ++r) {
    double best = -1;
    for (int dy = -r; dy <= r; ++dy) {
      // The ring only: its top and bottom rows whole, the other rows' ends.
      const int step = (dy == -r || dy == r) ? 1 : 2 * r;
      for (int dx = -r; dx <= r; dx += step) {
        if (!p.Body(x + dx, y + dy)) continue;
        const double d = ColourDifference(p.At(x + dx, y + dy), c);
        if (best < 0 || d < best) best = d;
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

// The picture's rows in the display format, three at a time: the row looked
// at and the ones above and below it, converted once each as the look moves
// down, so the scan of every pixel reads plain memory.
class DisplayRows {
 public:
  explicit DisplayRows(const gfx::Bitmap& picture) : picture_(picture), rows_(picture.Width(), kRows) {}

  // Rows y - 1 to y + 1 (those inside the picture) are ready after this;
  // called for y = 0, 1, 2, ... in turn.
  void MoveTo(int y) {
    for (int row = y == 0 ? 0 : y + 1; row <= y + 1 && row < picture_.Height(); ++row) {
      rows_.CopyRect({0, row % kRows, picture_.Width(), 1}, picture_, {0, row, picture_.Width(), 1});
    }
  }
  // A pixel of a ready row.
  gfx::Colour At(int x, int y) const {
    const std::uint8_t* px = rows_.Row(y % kRows) + static_cast<std::size_t>(x) * 4;
    return gfx::MakeColour(px[2], px[1], px[0]);
  }
  bool TouchesKey(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      if (y + dy < 0 || y + dy >= picture_.Height()) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx != 0 || dy != 0) && x + dx >= 0 && x + dx < picture_.Width() && At(x + dx, y + dy) == gfx::kKeyColour)
          return true;
      }
    }
    return false;
  }

 private:
  static constexpr int kRows = 3;
  const gfx::Bitmap& picture_;
  gfx::Bitmap rows_;
};

}  // namespace

PixelCount CountFringe(const gfx::Bitmap& picture) {
  const KeyedPicture p(picture);
  DisplayRows rows(picture);
  PixelCount fringe;
  for (int y = 0; y < picture.Height(); ++y) {
    rows.MoveTo(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const gfx::Colour c = rows.At(x, y);
      if (c == gfx::kKeyColour) continue;
      const bool near = NearMagenta(c);
      if (!near && !Purplish(c)) continue;
      if (!rows.TouchesKey(x, y)) continue;
      const double difference = DifferenceFromBody(p, x, y, c);
      if (difference < 0 ? near : difference >= kFringeStepDifference) fringe.Add(x, y);
    }
  }
  return fringe;
}

}  // namespace skin_tool
