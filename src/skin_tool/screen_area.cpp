#include "screen_area.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace skin_tool {
namespace {

std::size_t IndexOf(const InputPicture& p, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x);
}

// Exact magenta, its bytes R, G, B read in one little-endian load.
bool CutAway(const std::uint8_t* px) {
  std::uint32_t bytes;
  std::memcpy(&bytes, px, sizeof bytes);
  return (bytes & 0x00FFFFFFu) == 0x00FF00FFu;
}

// Labels: 0 opaque, 1 transparent and not yet reached, 2 outside (reached
// from the border), 3 taken into an enclosed area.
enum : std::uint8_t { kOpaque, kUnseen, kOutside, kInside };

struct Area {
  long long pixels = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom inclusive
};

struct Seed {
  int x, y;
};

// Marks the unseen area that holds (sx, sy), joined through side neighbours,
// a run of a row at a time: each run is filled whole, and the rows above and
// below it get one seed for each unseen run they hold along it.
Area Flood(const InputPicture& p, std::vector<std::uint8_t>& label, std::vector<Seed>& seeds, int sx, int sy,
           std::uint8_t mark) {
  Area area;
  area.left = area.right = sx;
  area.top = area.bottom = sy;
  seeds.clear();
  seeds.push_back({sx, sy});
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    std::uint8_t* const row = label.data() + IndexOf(p, 0, seed.y);
    if (row[seed.x] != kUnseen) continue;  // filled since it was seeded
    int left = seed.x;
    int right = seed.x;
    while (left > 0 && row[left - 1] == kUnseen) --left;
    while (right + 1 < p.width && row[right + 1] == kUnseen) ++right;
    std::fill(row + left, row + right + 1, mark);
    area.pixels += right - left + 1;
    area.left = std::min(area.left, left);
    area.right = std::max(area.right, right);
    area.top = std::min(area.top, seed.y);
    area.bottom = std::max(area.bottom, seed.y);
    for (const int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= p.height) continue;
      const std::uint8_t* const next = label.data() + IndexOf(p, 0, y);
      for (int x = left; x <= right; ++x) {
        if (next[x] == kUnseen && (x == left || next[x - 1] != kUnseen)) seeds.push_back({x, y});
      }
    }
  }
  return area;
}

}  // namespace

std::optional<gfx::Rect> FindScreenArea(const InputPicture& skin) {
  if (skin.width <= 0 || skin.height <= 0) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(skin.width) * static_cast<std::size_t>(skin.height);
  std::vector<std::uint8_t> label(count);
  const std::uint8_t* rgba = skin.rgba.data();
  for (std::size_t i = 0; i < count; ++i) label[i] = CutAway(rgba + i * 4) ? kUnseen : kOpaque;
  std::vector<Seed> seeds;
  // Everything transparent that the border reaches is outside the body.
  const auto fromBorder = [&](int x, int y) {
    if (label[IndexOf(skin, x, y)] == kUnseen) Flood(skin, label, seeds, x, y, kOutside);
  };
  for (int x = 0; x < skin.width; ++x) {
    fromBorder(x, 0);
    fromBorder(x, skin.height - 1);
  }
  for (int y = 0; y < skin.height; ++y) {
    fromBorder(0, y);
    fromBorder(skin.width - 1, y);
  }
  std::optional<gfx::Rect> best;
  long long bestPixels = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The next pixel no area has taken yet.
    const void* next = std::memchr(label.data() + i, kUnseen, count - i);
    if (next == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - label.data());
    const int x = static_cast<int>(i % static_cast<std::size_t>(skin.width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(skin.width));
    const Area area = Flood(skin, label, seeds, x, y, kInside);
    const int width = area.right - area.left + 1;
    const int height = area.bottom - area.top + 1;
    if (width < kScreenAreaMinSide || height < kScreenAreaMinSide) continue;
    const long long box = static_cast<long long>(width) * height;
    if (area.pixels * 100 < box * kScreenAreaMinFillPercent) continue;
    if (area.pixels > bestPixels) {
      bestPixels = area.pixels;
      best = gfx::Rect{area.left, area.top, width, height};
    }
  }
  return best;
}

namespace {

// The sum of the channel differences of the screen laid at (left, top),
// given up (returning more than limit) once it passes limit. A cut-away
// skin pixel counts as far off in every channel.
long long Difference(const InputPicture& skin, const InputPicture& screen, int left, int top, long long limit,
                     int stepX, int stepY) {
  long long sum = 0;
  for (int y = 0; y < screen.height; y += stepY) {
    const std::uint8_t* s = skin.rgba.data() + IndexOf(skin, left, top + y) * 4;
    const std::uint8_t* c = screen.rgba.data() + IndexOf(screen, 0, y) * 4;
    for (int x = 0; x < screen.width; x += stepX) {
      const std::uint8_t* sp = s + static_cast<std::size_t>(x) * 4;
      const std::uint8_t* cp = c + static_cast<std::size_t>(x) * 4;
      if (CutAway(sp)) {
        sum += 3 * 255;
      } else {
        sum += std::abs(sp[0] - cp[0]) + std::abs(sp[1] - cp[1]) + std::abs(sp[2] - cp[2]);
      }
    }
    if (sum > limit) return sum;
  }
  return sum;
}

int Samples(int extent, int step) { return (extent + step - 1) / step; }

int SampleStep(int extent) { return std::max(1, extent / 16); }

}  // namespace

bool ScreenSearchFeasible(const InputPicture& skin, const InputPicture& screen) {
  if (screen.width > skin.width || screen.height > skin.height) return true;
  const long long places = static_cast<long long>(skin.width - screen.width + 1) * (skin.height - screen.height + 1);
  const long long samples = static_cast<long long>(Samples(screen.width, SampleStep(screen.width))) *
                            Samples(screen.height, SampleStep(screen.height));
  return places * samples <= kScreenSearchBudget;
}

std::optional<gfx::Point> FindScreenInSkin(const InputPicture& skin, const InputPicture& screen) {
  if (screen.width < kScreenAreaMinSide || screen.height < kScreenAreaMinSide || screen.width > skin.width ||
      screen.height > skin.height) {
    return std::nullopt;
  }
  const long long pixels = static_cast<long long>(screen.width) * screen.height;
  const long long allowed = static_cast<long long>(kScreenMatchTolerance * 3 * static_cast<double>(pixels));
  // A coarse look at about 16 x 16 of the screen's pixels first, with twice
  // the tolerance, rules out nearly every place at little cost.
  if (!ScreenSearchFeasible(skin, screen)) return std::nullopt;
  const int stepX = SampleStep(screen.width);
  const int stepY = SampleStep(screen.height);
  const long long samples = static_cast<long long>(Samples(screen.width, stepX)) * Samples(screen.height, stepY);
  const long long allowedSamples = static_cast<long long>(kScreenMatchTolerance * 2 * 3 * static_cast<double>(samples));
  std::optional<gfx::Point> best;
  long long bestSum = std::numeric_limits<long long>::max();
  int bestTies = 0;
  for (int top = 0; top + screen.height <= skin.height; ++top) {
    for (int left = 0; left + screen.width <= skin.width; ++left) {
      if (Difference(skin, screen, left, top, allowedSamples, stepX, stepY) > allowedSamples) continue;
      const long long limit = std::min(allowed, bestSum);
      const long long sum = Difference(skin, screen, left, top, limit, 1, 1);
      if (sum > limit) continue;
      if (sum < bestSum) {
        bestSum = sum;
        best = gfx::Point{left, top};
        bestTies = 0;
      } else {
        ++bestTies;
        // Two exact places: it cannot get better, and it stays ambiguous.
        if (bestSum == 0) return std::nullopt;
      }
    }
  }
  if (bestTies > 0) return std::nullopt;
  return best;
}

}  // namespace skin_tool
