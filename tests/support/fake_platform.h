#pragma once
// The tests' backend: the headless backend (clock, keys, queued input, the
// pixels shown) with every call that matters recorded, failures injected on
// demand, hooks into event handling and message boxes, and a script for the
// event loop.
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
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace platform::fake {

enum class CallKind {
  CreateMainWindow,  // rect = place and outer size, text = caption
  ShowMainWindow,
  RemoveBorder,
  SetOuterSize,  // rect.width, rect.height
  SetPosition,   // rect.left, rect.top
  SetRegion,     // rects
  Invalidate,    // rect
  CapturePointer,
  ReleasePointer,
  StartTimer,  // value = interval
  RunEventLoop,
  HandlePendingEvents,
  Sleep,         // value = milliseconds
  ShowErrorBox,  // title, text
  WatchFolder,   // text = folder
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

using headless::ErrorBox;

class FakePlatform : public headless::HeadlessPlatform {
 public:
  FakePlatform();

  // --- Platform, recorded -----------------------------------------------------
  std::string ExecutablePath() override;
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                        EventSink& sink) override;
  void ShowMainWindow() override;
  void RemoveBorder() override;
  void SetOuterSize(int width, int height) override;
  void SetPosition(int left, int top) override;
  void SetRegion(const std::vector<gfx::Rect>& rects) override;
  void Invalidate(const gfx::Rect& clientRect) override;
  bool KeyHeld(int virtualKey) override;
  void CapturePointer() override;
  void ReleasePointer() override;
  void StartTimer(int intervalMs) override;
  // Runs the script (see At) until a scripted close, or until the script has run
  // out, whichever comes first; then the sink's OnDestroy.
  void RunEventLoop() override;
  void HandlePendingEvents() override;
  void Sleep(int ms) override;
  // Records the box; while it is "open" the hook set with SetErrorBoxHook runs
  // (events it lets arrive reach the sink as they would on a real desktop).
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  void WatchFolder(const std::string& utf8Path) override;

  // --- failures and hooks -------------------------------------------------------
  // Makes ExecutablePath fail with this message (as a system that cannot tell
  // the program's path does); empty: it succeeds.
  void SetExecutablePathFailure(std::string message) { executablePathFailure_ = std::move(message); }
  // Makes CreateMainWindow fail with this message (as a display without a
  // usable visual does); empty: it succeeds.
  void SetCreateMainWindowFailure(std::string message) { createFailure_ = std::move(message); }
  // The next key query throws base::Failure(message), as a failing platform
  // call inside a handler would.
  void FailNextKeyQuery(std::string message) { keyQueryFailure_ = std::move(message); }
  // The next Invalidate throws base::Failure(message) and shows nothing: a
  // failure inside a tick, after its frame was drawn.
  void FailNextInvalidate(std::string message) { invalidateFailure_ = std::move(message); }
  // For RunEventLoop: the action runs when the clock reaches timeMs.
  void At(std::int64_t timeMs, std::function<void()> action);
  void CloseAt(std::int64_t timeMs);
  // Runs at the start of every HandlePendingEvents call of the program, before it
  // delivers anything; a test may queue events or let time pass in it.
  void SetHandlePendingEventsHook(std::function<void()> hook) { pendingHook_ = std::move(hook); }
  // Runs while an error box is open; without it every box is answered at once.
  void SetErrorBoxHook(std::function<void(const ErrorBox&)> hook) { boxHook_ = std::move(hook); }

  // --- what happened ----------------------------------------------------------
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(CallKind kind) const;
  // Describe() of every call, except Invalidate (there are many of those).
  std::vector<std::string> CallLog() const;
  int ErrorBoxOpen() const { return boxDepth_; }

 private:
  Call& Record(CallKind kind);
  void RunDueActions();

  std::string executablePathFailure_;
  std::string createFailure_;
  std::string keyQueryFailure_;
  std::string invalidateFailure_;
  std::multimap<std::int64_t, std::function<void()>> script_;
  std::function<void()> pendingHook_;
  std::function<void(const ErrorBox&)> boxHook_;
  int boxDepth_ = 0;
  std::vector<Call> calls_;
};

}  // namespace platform::fake
