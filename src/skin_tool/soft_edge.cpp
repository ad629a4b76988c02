#include "soft_edge.h"

#include <algorithm>
#include <vector>

namespace skin_tool {
namespace {

constexpr int kReach = kThinEdgeWidth;

// Row y's body pixels (alpha above kSoftAlphaHigh) grown by kReach to either
// side: out[kReach + x] is 1 where one lies within kReach of x in the row.
// out has kReach spare bytes at each end, which stay 0.
void BodyAcross(const InputPicture& picture, int y, std::vector<std::uint8_t>& body, std::vector<std::uint8_t>& out) {
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::uint8_t* alpha = picture.rgba.data() + static_cast<std::size_t>(y) * width * 4 + 3;
  for (std::size_t x = 0; x < width; ++x) body[kReach + x] = alpha[x * 4] > kSoftAlphaHigh ? 1 : 0;
  for (std::size_t x = 0; x < width; ++x) {
    std::uint8_t any = 0;
    for (int d = 0; d <= 2 * kReach; ++d) any |= body[x + static_cast<std::size_t>(d)];
    out[kReach + x] = any;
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
  const std::size_t padded = static_cast<std::size_t>(width) + 2 * kReach;
  std::vector<std::uint8_t> body(padded, 0);
  std::vector<std::vector<std::uint8_t>> across(2 * kReach + 1, std::vector<std::uint8_t>(padded, 0));
  const auto ring = [&](int y) -> std::vector<std::uint8_t>& {
    return across[static_cast<std::size_t>(y % (2 * kReach + 1))];
  };
  for (int y = 0; y < std::min(kReach, height); ++y) BodyAcross(picture, y, body, ring(y));
  for (int y = 0; y < height; ++y) {
    if (y + kReach < height) BodyAcross(picture, y + kReach, body, ring(y + kReach));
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
      for (int r = top; r <= bottom && !near; ++r) near = ring(r)[static_cast<std::size_t>(kReach + x)] != 0;
      if (!near) edge.beyondEdge.Add(x, y);
    }
  }
  return edge;
}

}  // namespace skin_tool
