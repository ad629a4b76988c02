#pragma once
// Where things sit on the sample device. The skin is placed at the window's
// corner (0, 0) so that the window's outline matches it.
namespace samples {

constexpr int kSkinWidth = 240;
constexpr int kSkinHeight = 360;

// The viewport: the screen picture's size and its place on the skin.
constexpr int kViewLeft = 40;
constexpr int kViewTop = 48;
constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// The lanyard hole in the top-right corner, well clear of the viewport.
constexpr int kHoleX = 213;
constexpr int kHoleY = 18;
constexpr int kHoleRadius = 5;

// The wide set's device: a widescreen viewport in a larger body.
constexpr int kWideSkinWidth = 1360;
constexpr int kWideSkinHeight = 900;
constexpr int kWideViewLeft = 40;
constexpr int kWideViewTop = 40;
constexpr int kWideViewWidth = 1280;
constexpr int kWideViewHeight = 720;

}  // namespace samples
