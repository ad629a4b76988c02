#pragma once
// A pink fringe: pixels round the keyed (magenta) area of a colour-keyed
// picture that are tinted by the magenta they were smoothed against. A pixel
// of the edge is fringe only where it is magenta-tinted and differs from the
// body next to it inward, so a pink or purple body of its own (an import of a
// transparent picture keeps each edge pixel in the body's colour) is none.
#include "finding.h"
#include "gfx/bitmap.h"

namespace skin_tool {

// A near-magenta pixel lies within this distance of magenta in every channel.
// A smoothed edge pixel that is two thirds or more magenta falls inside it over
// any body colour, while greys, metals and the usual device colours are far
// outside (a pure purple body, 160, 0, 160, is 95 away).
inline constexpr int kNearMagentaTolerance = 85;

// A magenta-tinted edge pixel is fringe when it differs from the nearest body
// pixels (those two or more steps from the keyed area) by at least this much:
// the mean of the channels' absolute differences, taken with the body pixel
// that is closest in colour. Purplish pixels have red or blue at least this
// bright.
inline constexpr double kFringeStepDifference = 24.0;
inline constexpr int kPurplishMinChannel = 48;

// How far from an edge pixel the body is looked for; a line thinner than
// this has no body to compare with, and only a near-magenta pixel of it
// counts.
inline constexpr int kBodySearchRadius = 3;

bool NearMagenta(gfx::Colour c);
// A magenta hue at any brightness: red and blue alike, green well below them.
bool Purplish(gfx::Colour c);
// The mean of the three channels' absolute differences, 0 to 255.
double ColourDifference(gfx::Colour a, gfx::Colour b);

PixelCount CountFringe(const gfx::Bitmap& picture);

}  // namespace skin_tool
