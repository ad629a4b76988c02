/*
 * Reduces a scene and a viewport to lengths along one axis, then counts and places pages by
 * dividing or multiplying by the view's length plus its one-pixel gap.
 */
#include "viewport/page_strip.h"

#include <cstdint>

#include "base/wrapping_int.h"

namespace viewport {

PageStrip PageStripOf(int viewWidth, int viewHeight, int sceneWidth, int sceneHeight) {
  PageStrip strip;
  strip.across = sceneWidth > sceneHeight;
  strip.viewExtent = strip.across ? viewWidth : viewHeight;
  strip.sceneExtent = strip.across ? sceneWidth : sceneHeight;
  return strip;
}

int PageStrip::Count() const {
  // The view extent is a control size and never negative; the divisor is >= 1.
  const long long divisor = static_cast<long long>(viewExtent) + 1;
  // The sum is made in 64 bits, so the largest int cannot overflow; a view extent of -1 would
  // otherwise divide by zero.
  if (divisor <= 0) return 0;
  return static_cast<int>(static_cast<long long>(sceneExtent) / divisor);
}

int PageStrip::Start(int index) const {
  // Multiplied unsigned because signed overflow is undefined. For a view of 100, page 2 starts at
  // 200 + 2 = 202.
  return base::WrapAdd(static_cast<int>(static_cast<std::uint32_t>(viewExtent) * static_cast<std::uint32_t>(index)),
                       index);
}

int PageStrip::Leftover() const {
  const long long divisor = static_cast<long long>(viewExtent) + 1;
  if (divisor <= 0) return sceneExtent;
  // A scene of 310 and a view of 100 leave 310 - 3 * 101 = 7.
  return static_cast<int>(static_cast<long long>(sceneExtent) % divisor);
}

long long PageStripLength(int pages, int viewExtent) {
  return static_cast<long long>(pages) * (static_cast<long long>(viewExtent) + 1);
}

}  // namespace viewport
