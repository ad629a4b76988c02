#pragma once
// How the view window moves over the scene.
#include <cstdint>

namespace viewport {

// The layout file's scroll mode. It is held in 8 bits, and every value other
// than the four named ones is a fixed view of the scene's top-left corner.
enum class ScrollMode : std::uint8_t {
  Fixed = 0,
  HorizontalLoop = 1,  // the view moves right by the step each frame, joining the edges
  VerticalLoop = 2,    // the same downwards
  Steered = 3,         // the arrow keys move the view; the sprite stays centred
  Pages = 4,           // F4 and F1 turn the pages of a strip
};

}  // namespace viewport
