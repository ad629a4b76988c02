#include "soft_edge.h"

#include <algorithm>
#include <vector>

namespace skin_tool {
namespace {

constexpr int kReach = kThinEdgeWidth;

// Row y's body pixels (alpha above kSoftAlphaHigh) grown by kReach to either
// side: out[x] is 1 where one lies within kReach of x in the row. One pass:
// x is near when the last body pixel up to x + kReach is at x - kReach or after.
void BodyAcross(const InputPicture& picture, int y, std::vector<std::uint8_t>& out) {
  const int width = picture.width;
  const std::uint8_t* alpha =
      picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4 + 3;
  int last = -2 * kReach - 1;
  for (int at = 0; at < width + kReach; ++at) {
    if (at < width && alpha[static_cast<std::size_t>(at) * 4] > kSoftAlphaHigh) last = at;
    const int x = at - kReach;
    if (x >= 0) out[static_cast<std::size_t>(x)] = last >= x - kReach ? 1 : 0;
  }
}

}  // namespace

SoftEdge SurveySoftEdge(const InputPicture& picture, int alphaThreshold) {
  SoftEdge edge;
  const int width = picture.width;
  const int height = picture.height;
  if (width <= 0 || height <= 0) return edge;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  bool anyPartly = false;
  for (std::size_t i = 0; i < pixels && !anyPartly; ++i) {
    const int alpha = picture.rgba[i * 4 + 3];
    anyPartly = alpha >= kSoftAlphaLow && alpha <= kSoftAlphaHigh;
  }
  if (!anyPartly) return edge;
  // A partly transparent pixel is near the body when a body pixel lies
  // within kReach steps, diagonals counting one: within the square of
  // kReach round it. The rows' body grown across is kept for the 2 * kReach
  // + 1 rows round the one looked at, in a ring.
  std::vector<std::vector<std::uint8_t>> across(2 * kReach + 1,
                                                std::vector<std::uint8_t>(static_cast<std::size_t>(width)));
  const auto ring = [&](int y) -> std::vector<std::uint8_t>& {
    return across[static_cast<std::size_t>(y % (2 * kReach + 1))];
  };
  for (int y = 0; y < std::min(kReach, height); ++y) BodyAcross(picture, y, ring(y));
  for (int y = 0; y < height; ++y) {
    if (y + kReach < height) BodyAcross(picture, y + kReach, ring(y + kReach));
    const int top = std::max(0, y - kReach);
    const int bottom = std::min(height - 1, y + kReach);
    const std::uint8_t* alpha =
        picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4 + 3;
    for (int x = 0; x < width; ++x) {
      const int a = alpha[static_cast<std::size_t>(x) * 4];
      if (a < kSoftAlphaLow || a > kSoftAlphaHigh) continue;
      ++edge.partly;
      ++(a >= alphaThreshold ? edge.kept : edge.cutAway);
      bool near = false;
      for (int r = top; r <= bottom && !near; ++r) near = ring(r)[static_cast<std::size_t>(x)] != 0;
      if (!near) edge.beyondEdge.Add(x, y);
    }
  }
  return edge;
}

}  // namespace skin_tool
