#pragma once
// A small fixed-seed generator, so the art comes out the same on every build
// and every platform (std::rand and the standard distributions do not).
#include <cstdint>

namespace samples {

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed) {}
  // A value in [0, n); n must be positive.
  int Below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  std::uint32_t state_;
};

}  // namespace samples
