#pragma once
// A skin set as the program's start-up leaves it: the pictures the controls
// hold, where the skin and the viewport lie, the viewer state the layout file
// set and the window region shaping made. Taken from the program's own form
// after a headless start-up, so what check reasons about is what the program
// shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "layout/layout_file.h"
#include "viewport/scroll_mode.h"

namespace app {
class HeadlessSession;
}

namespace skin_tool {

// The pictures are the form's own, not copies (a large skin is not held
// twice): the set is valid while the session it was taken from lives.
struct StartedSet {
  const gfx::Bitmap* skin = nullptr;
  gfx::Rect skinPlace;  // the skin control's place and size in the window
  gfx::Rect viewport;   // the viewport panel's place and size in the window
  const gfx::Bitmap* screen = nullptr;
  const gfx::Bitmap* scene = nullptr;
  int sceneWidth = 0;  // the scene control's size (an empty picture keeps the designed one)
  int sceneHeight = 0;
  const gfx::Bitmap* sprite = nullptr;
  int spriteWidth = 0;
  int spriteHeight = 0;
  viewport::ScrollMode scrollMode = viewport::ScrollMode::Fixed;
  int scrollStep = 0;
  layout::ArrowAxes axes;
  int windowWidth = 0;  // the window's size after shaping
  int windowHeight = 0;
  std::optional<std::vector<gfx::Rect>> region;
  // Message boxes start-up showed (none for a set whose files all read).
  std::vector<std::string> boxes;
};

// The set as the session's start-up left it (before its first tick).
StartedSet StartedSetOf(const app::HeadlessSession& session);

}  // namespace skin_tool
