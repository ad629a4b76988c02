#pragma once
// A backend for tests: no OS at all. Keys are scripted, time is a manual clock
// that fires the periodic timer when it falls due (once per due deadline, never
// a burst of catch-up ticks), mouse events are queued and delivered when events
// are handled, and every call that matters is recorded. It also keeps the pixels
// it has "shown": the parts of the sink's surface it was asked to repaint.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/periodic_deadline.h"
#include "platform/platform.h"

namespace platform::fake {

enum class CallKind {
  CreateMainWindow,   // rect = place and outer size, text = caption
  ShowMainWindow,
  RemoveBorder,
  SetOuterSize,       // rect.width, rect.height
  SetPosition,        // rect.left, rect.top
  SetRegion,          // rects
  Invalidate,         // rect
  CapturePointer,
  ReleasePointer,
  StartTimer,         // value = interval
  RunEventLoop,
  HandlePendingEvents,
  Sleep,              // value = milliseconds
  ShowErrorBox,       // title, text
  WatchFolder,        // text = folder
};

struct Call {
  CallKind kind{};
  std::int64_t time = 0;  // the clock when the call was made
  gfx::Rect rect;
  int value = 0;
  std::string title;
  std::string text;
  std::vector<gfx::Rect> rects;
};

// A short readable form: "RemoveBorder", "SetOuterSize 211 186", "Sleep 300",
// "ShowErrorBox miniview|Cannot open file x.", "SetRegion 3 rects".
std::string Describe(const Call& call);

struct ErrorBox {
  std::string title;
  std::string text;
};

class FakePlatform : public Platform {
 public:
  FakePlatform();

  // --- Platform -----------------------------------------------------------
  std::string ExecutablePath() override;
  void SetApplicationTitle(const std::string& title) override { applicationTitle_ = title; }
  const std::string& ApplicationTitle() const { return applicationTitle_; }
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight,
                        const std::string& caption, EventSink& sink) override;
  void ShowMainWindow() override;
  void RemoveBorder() override;
  void SetOuterSize(int width, int height) override;
  gfx::Point GetPosition() override;
  void SetPosition(int left, int top) override;
  void SetRegion(const std::vector<gfx::Rect>& rects) override;
  // Surfaces over memory of the fake's own, as a backend hands out memory it
  // shares with its display server.
  gfx::Bitmap CreateSurface(int width, int height) override;
  void Invalidate(const gfx::Rect& clientRect) override;
  bool KeyHeld(int virtualKey) override;
  void CapturePointer() override;
  void ReleasePointer() override;
  void StartTimer(int intervalMs) override;
  // Runs the script (see At) until a scripted close, or until the script has run
  // out, whichever comes first; then the sink's OnDestroy.
  void RunEventLoop() override;
  // Delivers the queued events and repaints, and runs one tick nested if the
  // timer has fallen due (at most one per call).
  void HandlePendingEvents() override;
  // Moves the clock on; nothing is dispatched meanwhile.
  void Sleep(int ms) override;
  // Records the box; while it is "open" the hook set with SetErrorBoxHook runs
  // (events it lets arrive reach the sink as they would on a real desktop).
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  void WatchFolder(const std::string& utf8Path) override;

  // --- scripting ------------------------------------------------------------
  void SetExecutablePath(std::string path) { executablePath_ = std::move(path); }
  // Makes ExecutablePath fail with this message (as a system that cannot tell
  // the program's path does); empty: it succeeds.
  void SetExecutablePathFailure(std::string message) { executablePathFailure_ = std::move(message); }
  // Makes CreateMainWindow fail with this message (as a display without a
  // usable visual does); empty: it succeeds.
  void SetCreateMainWindowFailure(std::string message) { createFailure_ = std::move(message); }
  void SetKeyHeld(int virtualKey, bool held);
  // The next key query throws base::Failure(message), as a failing platform
  // call inside a handler would.
  void FailNextKeyQuery(std::string message) { keyQueryFailure_ = std::move(message); }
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
  const std::string& WatchedFolder() const { return watchedFolder_; }
  // Delivers the queued events and pending repaints, as the event loop does
  // between ticks (not recorded as a call of the program).
  void DeliverPendingEvents();
  // Moves the clock on by ms, delivering queued events and firing each timer
  // deadline that falls due on the way, one tick per deadline.
  void AdvanceTime(std::int64_t ms);
  // Advances the clock to the timer's next deadline (or at once, if it is
  // overdue) and fires it. False, with nothing done, when no timer runs.
  bool RunUntilNextTick();
  // Lets time pass with nothing dispatched, as if the program were busy.
  void Elapse(std::int64_t ms) { now_ += ms > 0 ? ms : 0; }
  // For RunEventLoop: the action runs when the clock reaches timeMs.
  void At(std::int64_t timeMs, std::function<void()> action);
  void CloseAt(std::int64_t timeMs);
  // Closes the main window now: the sink's OnDestroy.
  void CloseWindow();
  // Runs at the start of every HandlePendingEvents call of the program, before it
  // delivers anything; a test may queue events or let time pass in it.
  void SetHandlePendingEventsHook(std::function<void()> hook) { pendingHook_ = std::move(hook); }
  // Runs while an error box is open; without it every box is answered at once.
  void SetErrorBoxHook(std::function<void(const ErrorBox&)> hook) { boxHook_ = std::move(hook); }

  // --- what happened ----------------------------------------------------------
  std::int64_t Now() const { return now_; }
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(CallKind kind) const;
  // Describe() of every call, except Invalidate (there are many of those).
  std::vector<std::string> CallLog() const;
  bool WindowCreated() const { return sink_ != nullptr; }
  bool Visible() const { return visible_; }
  bool Bordered() const { return bordered_; }
  bool Closed() const { return closed_; }
  gfx::Point Position() const { return position_; }
  int OuterWidth() const { return outerWidth_; }
  int OuterHeight() const { return outerHeight_; }
  // The last region set; none while the window has never been given one.
  const std::optional<std::vector<gfx::Rect>>& Region() const { return region_; }
  bool Captured() const { return captured_; }
  // 0 while no timer runs.
  int TimerInterval() const { return timerInterval_; }
  std::int64_t NextDeadline() const { return MsOf(timer_.Deadline()); }
  int TicksFired() const { return ticksFired_; }
  int ErrorBoxOpen() const { return boxDepth_; }
  const std::vector<ErrorBox>& ErrorBoxes() const { return boxes_; }
  // The pixels shown so far: repainted parts of the sink's surface.
  const gfx::Bitmap& Shown() const { return shown_; }
  int Paints() const { return paints_; }
  // How many surfaces CreateSurface has handed out.
  int SurfacesCreated() const { return surfacesCreated_; }

 private:
  struct MouseEvent {
    enum class Kind { Down, Move, Up } kind;
    MouseButton button;
    int x;
    int y;
  };

  Call& Record(CallKind kind);
  void InvalidateAll();
  void Paint();
  // The manual clock's milliseconds as the timer's time points and back.
  static PeriodicDeadline::TimePoint At(std::int64_t ms) {
    return PeriodicDeadline::TimePoint(std::chrono::milliseconds(ms));
  }
  static std::int64_t MsOf(PeriodicDeadline::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  }
  bool TimerDue() const { return timer_.Due(At(now_)); }
  // Moves the clock on to the timer's deadline, unless it has passed already.
  void ReachDeadline() { now_ = std::max(now_, MsOf(timer_.Deadline())); }
  void FireTimer();
  void RunDueActions();

  std::string executablePath_ = "/opt/miniview/miniview";
  std::string watchedFolder_;
  int folderChanges_ = 0;
  std::string executablePathFailure_;
  std::string applicationTitle_;
  std::string createFailure_;
  std::string keyQueryFailure_;
  EventSink* sink_ = nullptr;
  std::string caption_;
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
  std::vector<gfx::Rect> invalid_;
  gfx::Bitmap shown_;
  int paints_ = 0;
  int surfacesCreated_ = 0;

  std::multimap<std::int64_t, std::function<void()>> script_;
  std::function<void()> pendingHook_;
  std::function<void(const ErrorBox&)> boxHook_;
  int boxDepth_ = 0;
  std::vector<ErrorBox> boxes_;
  std::vector<Call> calls_;
};

}  // namespace platform::fake
