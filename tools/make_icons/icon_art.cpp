#include "icon_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "geometry.h"
#include "image.h"
#include "sample_sets.h"

namespace icons {
namespace {

// The device as it first shows: the skin, with the screen picture at its place.
samples::Image DrawDevice() {
  const std::vector<samples::SampleSet> sets = samples::MakeSampleSets();
  if (sets.empty()) throw std::runtime_error("there is no sample set to draw the icon from");
  const samples::SampleSet& set = sets.front();
  samples::Image device = set.skin;
  for (int y = 0; y < set.screen.Height(); ++y) {
    for (int x = 0; x < set.screen.Width(); ++x) {
      const int dx = samples::kViewLeft + x, dy = samples::kViewTop + y;
      // The viewport lies inside the body; keep the outline the skin's own.
      if (device.At(dx, dy) == samples::kMagenta) continue;
      device.Set(dx, dy, set.screen.At(x, y));
    }
  }
  return device;
}

// How much of each source pixel [0, count) falls into each of `cells` equal
// cells laid over [offset, offset + count * scale) of the target: the weights
// of an area-averaging (box) filter.
struct Share {
  int source;
  double weight;
};
std::vector<std::vector<Share>> CellShares(int count, int cells, double scale, double offset) {
  std::vector<std::vector<Share>> shares(static_cast<std::size_t>(cells));
  for (int s = 0; s < count; ++s) {
    const double from = offset + s * scale, to = offset + (s + 1) * scale;
    for (int c = std::max(0, static_cast<int>(std::floor(from))); c < std::min(cells, static_cast<int>(std::ceil(to)));
         ++c) {
      const double overlap = std::min(to, c + 1.0) - std::max(from, static_cast<double>(c));
      if (overlap > 0) shares[static_cast<std::size_t>(c)].push_back({s, overlap});
    }
  }
  return shares;
}

IconImage Scale(const samples::Image& device, int size) {
  // The whole device fits the square, centred; colour is averaged over the
  // opaque part only (premultiplied), so the magenta never bleeds into the edge.
  const int longest = std::max(device.Width(), device.Height());
  const double scale = static_cast<double>(size) / longest;
  const double offsetX = (size - device.Width() * scale) / 2;
  const double offsetY = (size - device.Height() * scale) / 2;
  const auto columns = CellShares(device.Width(), size, scale, offsetX);
  const auto rows = CellShares(device.Height(), size, scale, offsetY);
  IconImage icon;
  icon.size = size;
  icon.argb.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (const Share& row : rows[static_cast<std::size_t>(y)]) {
        for (const Share& column : columns[static_cast<std::size_t>(x)]) {
          const samples::Rgb c = device.At(column.source, row.source);
          if (c == samples::kMagenta) continue;
          const double w = row.weight * column.weight;
          a += w;
          r += w * c.r;
          g += w * c.g;
          b += w * c.b;
        }
      }
      // a is the covered fraction of the cell (the cell's area is 1).
      const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
      if (alpha == 0) continue;
      const auto channel = [a](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
      };
      icon.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
          alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  return icon;
}

}  // namespace

std::vector<IconImage> DrawProgramIcons(const std::vector<int>& sizes) {
  const samples::Image device = DrawDevice();
  std::vector<IconImage> icons;
  for (int size : sizes) {
    if (size < 1 || size > 1024) throw std::runtime_error("icon size out of range");
    icons.push_back(Scale(device, size));
  }
  return icons;
}

}  // namespace icons
