#pragma once
// Sums and differences of positions in 32-bit two's-complement arithmetic.
// Origins, sprite places and window places come from a layout file, a scroll
// step driven on without end or a backend's coordinates; they must wrap, never
// overflow into undefined behaviour.
#include <cstdint>

namespace base {

constexpr int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace base
