#include "soft_edge.h"

#include <algorithm>
#include <vector>

namespace skin_tool {
namespace {

// Grows the marked pixels by one step in every direction (diagonals too),
// across and then down.
std::vector<std::uint8_t> Grown(const std::vector<std::uint8_t>& marked, int width, int height) {
  std::vector<std::uint8_t> across(marked.size(), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = marked.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* out = across.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      out[x] = row[x] | (x > 0 ? row[x - 1] : 0) | (x + 1 < width ? row[x + 1] : 0);
    }
  }
  std::vector<std::uint8_t> grown(marked.size(), 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = grown.data() + static_cast<std::size_t>(y) * width;
    const std::uint8_t* row = across.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      out[x] = row[x] | (y > 0 ? row[x - width] : 0) | (y + 1 < height ? row[x + width] : 0);
    }
  }
  return grown;
}

}  // namespace

SoftEdge SurveySoftEdge(const InputPicture& picture, int alphaThreshold) {
  SoftEdge edge;
  const int width = picture.width;
  const int height = picture.height;
  if (width <= 0 || height <= 0) return edge;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> near(pixels, 0);
  bool anyPartly = false;
  for (std::size_t i = 0; i < pixels; ++i) {
    const int alpha = picture.rgba[i * 4 + 3];
    near[i] = alpha > kSoftAlphaHigh ? 1 : 0;
    anyPartly = anyPartly || (alpha >= kSoftAlphaLow && alpha <= kSoftAlphaHigh);
  }
  if (!anyPartly) return edge;
  for (int step = 0; step < kThinEdgeWidth; ++step) near = Grown(near, width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const int alpha = picture.rgba[i * 4 + 3];
      if (alpha < kSoftAlphaLow || alpha > kSoftAlphaHigh) continue;
      ++edge.partly;
      ++(alpha >= alphaThreshold ? edge.kept : edge.cutAway);
      if (!near[i]) edge.beyondEdge.Add(x, y);
    }
  }
  return edge;
}

}  // namespace skin_tool
