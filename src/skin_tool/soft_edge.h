#pragma once
// A keyed picture's partly transparent pixels that are more than the thin
// smoothed edge round its body: a drop shadow or a glow. Import keeps each
// pixel or cuts it away whole, so such an effect turns into a hard band of
// its stored colour (a black crescent round a hole) or vanishes, and the
// maker should hear of it.
#include <cstdint>

#include "finding.h"
#include "input_picture.h"

namespace skin_tool {

// Partly transparent: alpha in this range. Below it a pixel is as good as
// transparent, above it as good as opaque; the opaque ones are the body.
inline constexpr int kSoftAlphaLow = 16;
inline constexpr int kSoftAlphaHigh = 239;
// An ordinary smoothed outline is one or two pixels wide: a partly
// transparent pixel farther than this from the body (in steps, diagonals
// counting one) is part of an effect.
inline constexpr int kThinEdgeWidth = 2;
// The warning is given when more than this share of the partly transparent
// pixels lie beyond the thin edge, and there are at least kSoftEffectMinimum
// of them.
inline constexpr double kSoftEffectShare = 0.6;
inline constexpr long long kSoftEffectMinimum = 16;

struct SoftEdge {
  long long partly = 0;   // partly transparent pixels in all
  PixelCount beyondEdge;  // those of them beyond the thin edge
  long long kept = 0;     // partly transparent and at or above the threshold: made solid
  long long cutAway = 0;  // partly transparent and below it: cut away

  bool IsEffect() const {
    return beyondEdge.count >= kSoftEffectMinimum &&
           static_cast<double>(beyondEdge.count) > kSoftEffectShare * static_cast<double>(partly);
  }
};

// From the picture's alpha, before the threshold is applied.
SoftEdge SurveySoftEdge(const InputPicture& picture, int alphaThreshold);

}  // namespace skin_tool
