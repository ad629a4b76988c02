#include "fringe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display_rows.h"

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

// Eight bytes from at, in one load.
std::uint64_t Eight(const std::uint8_t* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

}  // namespace

PixelCount CountFringe(const gfx::Bitmap& picture) {
  const KeyedPicture p(picture);
  const int width = picture.Width();
  const int height = picture.Height();
  if (width <= 0 || height <= 0) return {};
  const std::size_t w = static_cast<std::size_t>(width);
  // Three rows in the display format (the one looked at and its neighbours)
  // and which of their pixels are keyed, marks[1 + x] (a spare 0 at each
  // end). Only the pixels next to a keyed one are looked at more closely;
  // eight at a time are passed over when no mark lies round any of them.
  DisplayRows rows(picture, 3);
  std::vector<std::vector<std::uint8_t>> keyed(3, std::vector<std::uint8_t>(w + 2, 0));
  const auto load = [&](int y) {
    const std::uint8_t* row = rows.Load(y);
    std::uint8_t* marks = keyed[static_cast<std::size_t>(y % 3)].data() + 1;
    for (std::size_t x = 0; x < w; ++x) marks[x] = DisplayRows::IsKey(row, x) ? 1 : 0;
  };
  const std::vector<std::uint8_t> none(w + 2, 0);
  PixelCount fringe;
  load(0);
  for (int y = 0; y < height; ++y) {
    if (y + 1 < height) load(y + 1);
    // Each from the byte before pixel 0.
    const std::uint8_t* above = (y > 0 ? keyed[static_cast<std::size_t>((y - 1) % 3)] : none).data();
    const std::uint8_t* here = keyed[static_cast<std::size_t>(y % 3)].data();
    const std::uint8_t* below = (y + 1 < height ? keyed[static_cast<std::size_t>((y + 1) % 3)] : none).data();
    const std::uint8_t* row = rows.Row(y);
    for (std::size_t from = 0; from < w; from += 8) {
      if (from + 8 <= w) {
        std::uint64_t marked = 0;
        for (const std::uint8_t* r : {above, here, below})
          marked |= Eight(r + from) | Eight(r + from + 1) | Eight(r + from + 2);
        if (marked == 0) continue;
      }
      for (std::size_t i = from; i < std::min(from + 8, w); ++i) {
        if (here[i + 1] != 0) continue;  // keyed itself
        if ((above[i] | above[i + 1] | above[i + 2] | here[i] | here[i + 2] | below[i] | below[i + 1] | below[i + 2]) ==
            0)
          continue;
        const int x = static_cast<int>(i);
        const gfx::Colour c = DisplayRows::At(row, x);
        const bool nearMagenta = NearMagenta(c);
        if (!nearMagenta && !Purplish(c)) continue;
        const double difference = DifferenceFromBody(p, x, y, c);
        if (difference < 0 ? nearMagenta : difference >= kFringeStepDifference) fringe.Add(x, y);
      }
    }
  }
  return fringe;
}

}  // namespace skin_tool
