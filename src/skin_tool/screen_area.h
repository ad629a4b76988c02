#pragma once
// Where the screen sits in a skin drawing, so that nobody has to measure it:
// either the area left transparent for it (a hole inside the body, not open
// to the picture's border, about rectangular), or the place where the screen
// picture itself appears in the drawing (both exported from one document with
// the screen layer on top).
#include <optional>

#include "gfx/rect.h"
#include "input_picture.h"

namespace skin_tool {

// A transparent area is taken for the screen when its bounding box is at
// least this large in both directions ...
inline constexpr int kScreenAreaMinSide = 8;
// ... and it fills at least this share of the box, in per cent: a
// rounded-corner screen does, a round hole (79 %) does not.
inline constexpr int kScreenAreaMinFillPercent = 90;
// The screen picture matches a place in the skin drawing when the mean
// difference of its channels there is at most this much (0 to 255).
inline constexpr double kScreenMatchTolerance = 4.0;

// Both look at the skin as import writes it (import_rules.h): its cut-away
// pixels, those more transparent than the threshold, are exact magenta and
// no other pixel is.

// The bounding box of the largest enclosed cut-away area that qualifies, in
// the skin's pixels. Areas are joined through the four side neighbours; one
// that reaches the border that way is outside the body, not a hole in it.
std::optional<gfx::Rect> FindScreenArea(const InputPicture& keyedSkin);

// Looking for a small screen in a very large drawing would take long: the
// search is made only when it compares at most this many pixels at first.
inline constexpr long long kScreenSearchBudget = 1'000'000'000;
bool ScreenSearchFeasible(const InputPicture& keyedSkin, const InputPicture& screen);

// The top-left corner where the screen picture appears in the skin's opaque
// pixels, within kScreenMatchTolerance; none when it appears nowhere, or
// equally well at two places (a screen of one colour on a body of that
// colour), and none when the search is not feasible.
std::optional<gfx::Point> FindScreenInSkin(const InputPicture& keyedSkin, const InputPicture& screen);

}  // namespace skin_tool
