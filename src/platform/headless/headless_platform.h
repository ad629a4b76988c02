#pragma once
// The backend of a run without a desktop (miniview-skin, the headless runner):
// no OS at all. Time is a manual clock that fires the periodic timer when it
// falls due (once per due deadline, never a burst of catch-up ticks), keys are
// held as the driver says, mouse events and folder changes are queued and
// delivered when events are handled, and the pixels it "shows" are the parts
// of the sink's surface it was asked to repaint, in one picture of the
// window's size. It keeps nothing per frame or per call, so a run of any
// length needs the memory of one frame; tests put a recording double over it
// (tests/support/fake_platform.h).
//
// Files are read from the disk, or by a reader the driver hands over
// (ReadFilesWith), so that a tool that has read a set once can start the
// program on it without reading it again.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/periodic_deadline.h"
#include "platform/platform.h"

namespace platform::headless {

struct ErrorBox {
  std::string title;
  std::string text;
};

// How the program's files are read instead of from the disk: their bytes,
// or the failure reading them throws.
using FileReader = std::function<SharedBytes(const std::string& utf8Path)>;

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  // --- Platform -----------------------------------------------------------
  std::string ExecutablePath() override;
  void SetApplicationTitle(const std::string& title) override { applicationTitle_ = title; }
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                        EventSink& sink) override;
  void ShowMainWindow() override;
  void RemoveBorder() override;
  void SetOuterSize(int width, int height) override;
  gfx::Point GetPosition() override;
  void SetPosition(int left, int top) override;
  void SetRegion(const std::vector<gfx::Rect>& rects) override;
  // Surfaces over memory of the backend's own, as a backend hands out memory it
  // shares with its display server.
  gfx::Bitmap CreateSurface(int width, int height) override;
  void Invalidate(const gfx::Rect& clientRect) override;
  bool KeyHeld(int virtualKey) override;
  void CapturePointer() override;
  void ReleasePointer() override;
  void StartTimer(int intervalMs) override;
  // Nobody is there to close the window: the queued events are delivered,
  // then the window closes (the sink's OnDestroy).
  void RunEventLoop() override;
  // Delivers the queued events and repaints, and runs one tick nested if the
  // timer has fallen due (at most one per call).
  void HandlePendingEvents() override;
  // Moves the clock on; nothing is dispatched meanwhile.
  void Sleep(int ms) override;
  // Keeps the box (answered at once: there is nobody to answer it).
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  void WatchFolder(const std::string& utf8Path) override;
  // Through the reader the driver handed over, else from the disk.
  SharedBytes ReadFile(const std::string& utf8Path) override;

  // --- driving it ------------------------------------------------------------
  void SetExecutablePath(std::string path) { executablePath_ = std::move(path); }
  void ReadFilesWith(FileReader reader) { reader_ = std::move(reader); }
  void SetKeyHeld(int virtualKey, bool held);
  void QueueMouseDown(MouseButton button, int x, int y);
  void QueueMouseMove(int x, int y);
  void QueueMouseUp(MouseButton button, int x, int y);
  // The desktop hides the window (minimised, unmapped or wholly covered:
  // false) or shows it again (true): the sink hears of it at once, and a
  // window seen again is then painted whole, as a desktop exposes it.
  void SetSeen(bool seen);
  // The desktop lost what the window showed in rect (client coordinates):
  // those shown pixels turn black until the window paints them again, with
  // the queued events.
  void QueueExpose(const gfx::Rect& rect);
  // A change in the watched folder, delivered with the queued events.
  void QueueFolderChanged() { folderChanges_ += 1; }
  // Delivers the queued events and pending repaints, as the event loop does
  // between ticks (not a call of the program).
  void DeliverPendingEvents();
  // Moves the clock on by ms, delivering queued events and firing each timer
  // deadline that falls due on the way, one tick per deadline.
  void AdvanceTime(std::int64_t ms);
  // Advances the clock to the timer's next deadline (or at once, if it is
  // overdue) and fires it. False, with nothing done, when no timer runs.
  bool RunUntilNextTick();
  // Lets time pass with nothing dispatched, as if the program were busy.
  void Elapse(std::int64_t ms) { now_ += ms > 0 ? ms : 0; }
  // Closes the main window now: the sink's OnDestroy.
  void CloseWindow();

  // --- what it shows -----------------------------------------------------------
  std::int64_t Now() const { return now_; }
  const std::string& ApplicationTitle() const { return applicationTitle_; }
  const std::string& WatchedFolder() const { return watchedFolder_; }
  bool WindowCreated() const { return sink_ != nullptr; }
  bool Visible() const { return visible_; }
  bool Bordered() const { return bordered_; }
  bool Closed() const { return closed_; }
  gfx::Point Position() const { return position_; }
  int OuterWidth() const { return outerWidth_; }
  int OuterHeight() const { return outerHeight_; }
  // The window's place and outer size.
  gfx::Rect Window() const { return {position_.x, position_.y, outerWidth_, outerHeight_}; }
  // The last region set; none while the window has never been given one.
  const std::optional<std::vector<gfx::Rect>>& Region() const { return region_; }
  bool Captured() const { return captured_; }
  // 0 while no timer runs.
  int TimerInterval() const { return timerInterval_; }
  std::int64_t NextDeadline() const { return MsOf(timer_.Deadline()); }
  int TicksFired() const { return ticksFired_; }
  const std::vector<ErrorBox>& ErrorBoxes() const { return boxes_; }
  // The pixels shown so far: repainted parts of the sink's surface.
  const gfx::Bitmap& Shown() const { return shown_; }
  // A driver that never looks at the pixels shown (a check of a set) has
  // none kept: paints are counted and their rectangles noted, and Shown()
  // stays empty, so a large window is not held a second time.
  void KeepShownPixels(bool keep) { keepShown_ = keep; }
  int Paints() const { return paints_; }
  // The client rectangles the last paint showed, in the order asked for.
  const std::vector<gfx::Rect>& LastPainted() const { return lastPainted_; }
  // How many surfaces CreateSurface has handed out.
  int SurfacesCreated() const { return surfacesCreated_; }

 protected:
  // For a double that runs a script in RunEventLoop.
  bool TimerDueAt(std::int64_t ms) const { return timer_.Due(At(ms)); }
  bool TimerDue() const { return TimerDueAt(now_); }
  bool Destroyed() const { return destroyed_; }
  void SetNow(std::int64_t ms) { now_ = ms; }
  // Moves the clock on to the timer's deadline, unless it has passed already.
  void ReachDeadline() { now_ = std::max(now_, MsOf(timer_.Deadline())); }
  void FireTimer();
  void MarkClosed() { closed_ = true; }

 private:
  struct MouseEvent {
    enum class Kind { Down, Move, Up } kind;
    MouseButton button;
    int x;
    int y;
  };

  void InvalidateAll();
  void Paint();
  // The manual clock's milliseconds as the timer's time points and back.
  static PeriodicDeadline::TimePoint At(std::int64_t ms) {
    return PeriodicDeadline::TimePoint(std::chrono::milliseconds(ms));
  }
  static std::int64_t MsOf(PeriodicDeadline::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  }

  std::string executablePath_ = "/opt/miniview/miniview";
  FileReader reader_;
  std::string watchedFolder_;
  int folderChanges_ = 0;
  std::string applicationTitle_;
  EventSink* sink_ = nullptr;
  bool visible_ = false;
  bool bordered_ = true;
  bool closed_ = false;
  bool destroyed_ = false;
  gfx::Point position_;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
  std::optional<std::vector<gfx::Rect>> region_;
  bool captured_ = false;
  std::map<int, bool> keys_;

  std::int64_t now_ = 0;
  int timerInterval_ = 0;
  PeriodicDeadline timer_;  // the backends' own rhythm, on the manual clock
  int ticksFired_ = 0;

  std::deque<MouseEvent> mouse_;
  std::vector<gfx::Rect> invalid_;  // asked for since the last paint
  std::vector<gfx::Rect> lastPainted_;
  gfx::Bitmap shown_;
  bool keepShown_ = true;
  int paints_ = 0;
  int surfacesCreated_ = 0;
  std::vector<ErrorBox> boxes_;
};

}  // namespace platform::headless
