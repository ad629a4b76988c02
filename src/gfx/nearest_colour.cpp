#include "gfx/nearest_colour.h"

#include <algorithm>
#include <limits>

namespace gfx::detail {

namespace {

constexpr int kCellSide = 4;
constexpr std::size_t kCells = 64 * 64 * 64;
constexpr std::size_t kCellAnswers = kCellSide * kCellSide * kCellSide;

// The squared distance from level v to the nearest and to the farthest level
// of [lo, lo + 3].
int NearSquared(int v, int lo) {
  const int d = v < lo ? lo - v : (v > lo + kCellSide - 1 ? v - (lo + kCellSide - 1) : 0);
  return d * d;
}
int FarSquared(int v, int lo) {
  const int d = std::max(v - lo, lo + kCellSide - 1 - v);
  return d * d;
}

}  // namespace

bool NearestColour::EntriesAreTheirOwnNearest() {
  if (ownNearest_ < 0) {
    ownNearest_ = 1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (IndexOf(MakeColour(static_cast<unsigned>(entries_[i].red), static_cast<unsigned>(entries_[i].green),
                             static_cast<unsigned>(entries_[i].blue))) != i)
        ownNearest_ = 0;
  }
  return ownNearest_ == 1;
}

NearestColour::NearestColour(const std::vector<Colour>& palette, int bitsPerPixel)
    : filled_(kCells / 64, 0),
      // Not zeroed: a cell is read only after it has been filled, so the pages
      // of cells never met are never touched.
      answers_(new std::uint8_t[kCells * kCellAnswers]) {
  if (bitsPerPixel < 1 || bitsPerPixel > 8) return;
  const std::size_t reachable = std::size_t{1} << bitsPerPixel;
  const std::size_t n = std::min(reachable, palette.size());
  entries_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Colour c = palette[i];
    entries_.push_back(Entry{static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c))});
  }
}

NearestColour::~NearestColour() = default;

// Every colour of the cell lies no farther from its nearest entry than the
// smallest "farthest distance" of any entry to the cell, so only entries whose
// nearest distance to the cell is within that bound can win in it. Ties are
// kept (<=) and the candidates stay in index order, so the strict comparison
// below gives the lowest index on a tie, as the full search does.
void NearestColour::FillCell(std::uint32_t cell) {
  std::uint8_t* out = answers_.get() + (static_cast<std::size_t>(cell) << 6);
  const int r0 = static_cast<int>(cell >> 12) * kCellSide;
  const int g0 = static_cast<int>((cell >> 6) & 63) * kCellSide;
  const int b0 = static_cast<int>(cell & 63) * kCellSide;
  int bound = std::numeric_limits<int>::max();
  for (const Entry& e : entries_)
    bound = std::min(bound, FarSquared(e.red, r0) + FarSquared(e.green, g0) + FarSquared(e.blue, b0));
  std::uint8_t candidates[256];
  Entry candidateEntries[256];
  int count = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (NearSquared(e.red, r0) + NearSquared(e.green, g0) + NearSquared(e.blue, b0) <= bound) {
      candidates[count] = static_cast<std::uint8_t>(i);
      candidateEntries[count] = e;
      ++count;
    }
  }
  for (int r = r0; r < r0 + kCellSide; ++r)
    for (int g = g0; g < g0 + kCellSide; ++g)
      for (int b = b0; b < b0 + kCellSide; ++b) {
        int bestDistance = std::numeric_limits<int>::max();
        std::uint8_t best = 0;  // an empty table answers 0
        for (int k = 0; k < count; ++k) {
          const Entry& e = candidateEntries[k];
          const int dr = e.red - r, dg = e.green - g, db = e.blue - b;
          const int d = dr * dr + dg * dg + db * db;
          if (d < bestDistance) {
            bestDistance = d;
            best = candidates[k];
          }
        }
        *out++ = best;
      }
  filled_[cell >> 6] |= std::uint64_t{1} << (cell & 63);
}

}  // namespace gfx::detail
