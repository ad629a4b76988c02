#pragma once
// The pictures of the sample sets, all drawn by code.
#include <string_view>

#include "image.h"

namespace samples {

// The device body: magenta outside and in the lanyard hole, `body` the shell's
// colour, `label` printed under the screen.
Image DrawSkin(Rgb body, std::string_view label);

// The screen picture, shown until the first frame: a boot screen naming the set.
Image DrawBootScreen(std::string_view label);

// Scenes.
Image DrawSkylineScene();  // wide, loops left to right
Image DrawSpaceScene();    // tall, loops top to bottom
Image DrawMapScene();      // larger than the viewport both ways
Image DrawPagesScene();    // three pages side by side, a one-pixel gap after each
Image DrawSunsetScene();   // exactly the viewport's size

// Sprites, on magenta.
Image DrawPlaneSprite();
Image DrawUfoSprite();
Image DrawPinSprite();
Image DrawStarSprite();
Image DrawBallSprite();

// The wide set: a widescreen device, its boot screen, a looping panorama three
// viewports wide with photo-like shading, and a 64 x 64 balloon.
Image DrawWideSkin(Rgb body, std::string_view label);
Image DrawWideBootScreen(std::string_view label);
Image DrawPanoramaScene();
Image DrawBalloonSprite();

}  // namespace samples
