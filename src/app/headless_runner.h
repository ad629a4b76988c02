#pragma once
// Runs the program without a desktop: start-up on an asset folder with the
// headless backend, then a number of timer ticks under a timeline of held keys and mouse
// events. It hands back what a desktop would have shown, so the native
// backends' end-to-end tests have frames to compare their screenshots with.
//
// Timeline syntax
//   keys:  comma-separated items "RANGE:KEY". RANGE is a tick number "N" or an
//          inclusive range "A-B"; KEY is one of Left Right Up Down F1 F4.
//          "10-20:Right,30:F4" holds Right during ticks 10 to 20 and F4 during
//          tick 30. A key is held for a whole tick (every test of it in that
//          tick, the page pause's included, says held).
//   mouse: comma-separated items "N:down:BUTTON:X:Y", "N:move:X:Y" or
//          "N:up:BUTTON:X:Y", BUTTON one of left right middle, X and Y client
//          coordinates. Items of tick N arrive, in the order given, just before
//          tick N runs. "5:down:left:50:40,6:move:53:38,7:up:left:53:38".
// Ticks are numbered from 1 (ParseKeyTimeline can count from 0, as
// miniview-skin render counts its frames). Frame 0 is the window as first shown (after
// start-up, before any tick); frame N is the window after tick N and the
// repaints it asked for. Each tick falls due 33 ms after the one before (or at
// once after a page pause, which leaves the next tick late).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_session.h"
#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/platform.h"

namespace app {

// A key held from firstTick to lastTick, both included.
struct KeyHold {
  int virtualKey = 0;
  int firstTick = 0;
  int lastTick = 0;
};

struct Timeline {
  std::vector<KeyHold> keys;
  std::vector<MouseStep> mouse;
};

// Parse the syntax above; base::Failure names the item that is not understood
// ("not a key timeline item: '3:Space'"). The key timeline's numbers start at
// first: 1 for ticks, 0 for frames.
std::vector<KeyHold> ParseKeyTimeline(const std::string& timeline, int first = 1);
std::vector<MouseStep> ParseMouseTimeline(const std::string& timeline);

// The keys of the timeline held at tick (or frame) n.
std::vector<int> KeysHeldAt(const std::vector<KeyHold>& keys, int n);

struct HeadlessResult {
  // frames[0] after start-up, frames[n] after tick n: the window's whole
  // surface in the display format.
  std::vector<gfx::Bitmap> frames;
  // The window's place and outer size with each frame.
  std::vector<gfx::Rect> windows;
  // The window region last set; none when the window was never shaped.
  std::optional<std::vector<gfx::Rect>> region;
  bool bordered = true;
  bool timerRunning = false;
  std::vector<HeadlessBox> boxes;
};

// Receives frame n as soon as it exists; a run given one keeps no frames itself
// (result.frames stays empty), so long runs need no memory per frame.
using FrameCallback = std::function<void(int frame, const gfx::Bitmap& surface)>;

// exeName is the executable's file name inside assetDir; it gives the title.
HeadlessResult RunHeadless(const std::string& assetDir, int ticks, const Timeline& timeline,
                           const std::string& exeName = "miniview", const FrameCallback& onFrame = {});

}  // namespace app
