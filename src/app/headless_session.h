#pragma once
// The program run once without a desktop, for as long as its driver wants:
// started on a set (start-up as main() does it, then the window shown and its
// first paint), looked at as start-up left it (the form, the window's place,
// size and region, the message boxes), then ticked with keys held, one frame
// at a time. It keeps one frame, whatever the number of ticks.
//
// The set may be handed over already read (ReadSetFiles), so that a command
// which has looked at the files itself starts the program without reading
// them again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/served_files.h"
#include "app/startup_files.h"
#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace ui {
class Application;
}

namespace app {

class TForm1;

enum class MouseAction { Down, Move, Up };

struct MouseStep {
  int tick = 0;
  MouseAction action = MouseAction::Move;
  platform::MouseButton button = platform::MouseButton::Left;
  int x = 0;
  int y = 0;
};

struct HeadlessBox {
  std::string title;
  std::string text;
};

// Whether the session keeps what the window shows (Frame()): a driver that
// only looks at the started form, its window and region needs no copy of the
// window's pixels.
enum class ShownFrames { Kept, NotKept };

class HeadlessSession {
 public:
  // exeName is the executable's file name inside assetDir; it gives the title.
  // Files of the set that are not in files are read from the disk.
  explicit HeadlessSession(const std::string& assetDir, const std::string& exeName = "miniview",
                           std::shared_ptr<const ServedFiles> files = nullptr, ShownFrames frames = ShownFrames::Kept);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // The form as start-up left it, and as the ticks since have changed it.
  const TForm1& Form() const { return *form_; }
  // The window's place and outer size.
  gfx::Rect Window() const { return os_.Window(); }
  // The window region last set; none when the window was never shaped.
  const std::optional<std::vector<gfx::Rect>>& Region() const { return os_.Region(); }
  bool Bordered() const { return os_.Bordered(); }
  bool TimerRunning() const { return os_.TimerInterval() > 0; }
  // The message boxes shown so far (each answered at once).
  std::vector<HeadlessBox> Boxes() const;

  // What the window shows now: its whole surface in the display format
  // (empty when the session keeps no frames).
  const gfx::Bitmap& Frame() const { return os_.Shown(); }
  // Ticks run so far.
  int Ticks() const { return ticks_; }
  // The next tick, with these keys held through it (every other one up) and
  // these mouse events arriving just before it, in this order; then the
  // repaints it asked for. Without a timer (start-up stopped early) a tick's
  // worth of time still passes.
  void Tick(const std::vector<int>& heldKeys, const std::vector<MouseStep>& mouse = {});
  // The desktop hides the window (false: minimised or wholly covered) or shows
  // it again (true); a window seen again is painted at once.
  void SetSeen(bool seen);

 private:
  platform::headless::HeadlessPlatform os_;
  std::unique_ptr<ui::Application> application_;
  TForm1* form_ = nullptr;
  std::vector<int> held_;
  int ticks_ = 0;
};

}  // namespace app
