/*
 * Notes platform calls with their arguments and the clock, then hands them to HeadlessPlatform,
 * which carries them out. Failures set by a test are thrown before the base class is reached, so a
 * recorded call may have had no effect. RunEventLoop is driven by a script that At and CloseAt
 * fill beforehand: it moves the clock to the next timer tick or action instead of waiting.
 */
#include "fake_platform.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "base/failure.h"

namespace platform::fake {

std::string Describe(const Call& call) {
  const auto rect = [](const gfx::Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
  };
  switch (call.kind) {
    case CallKind::CreateMainWindow: return "CreateMainWindow " + rect(call.rect) + " " + call.text;
    case CallKind::ShowMainWindow: return "ShowMainWindow";
    case CallKind::RemoveBorder: return "RemoveBorder";
    case CallKind::SetOuterSize:
      return "SetOuterSize " + std::to_string(call.rect.width) + " " + std::to_string(call.rect.height);
    case CallKind::SetPosition:
      return "SetPosition " + std::to_string(call.rect.left) + " " + std::to_string(call.rect.top);
    case CallKind::SetRegion: return "SetRegion " + std::to_string(call.rects.size()) + " rects";
    case CallKind::Invalidate: return "Invalidate " + rect(call.rect);
    case CallKind::CapturePointer: return "CapturePointer";
    case CallKind::ReleasePointer: return "ReleasePointer";
    case CallKind::StartTimer: return "StartTimer " + std::to_string(call.value);
    case CallKind::RunEventLoop: return "RunEventLoop";
    case CallKind::HandlePendingEvents: return "HandlePendingEvents";
    case CallKind::Sleep: return "Sleep " + std::to_string(call.value);
    case CallKind::ShowErrorBox: return "ShowErrorBox " + call.title + "|" + call.text;
    case CallKind::WatchFolder: return "WatchFolder " + call.text;
  }
  // Reached only for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return "?";
}

FakePlatform::FakePlatform() = default;

// The reference points into calls_, and the next recorded call may move the elements. Callers
// therefore fill in the fields before they run any code that could record again.
Call& FakePlatform::Record(CallKind kind) {
  Call call;
  call.kind = kind;
  call.time = Now();
  calls_.push_back(std::move(call));
  return calls_.back();
}

std::vector<Call> FakePlatform::CallsOf(CallKind kind) const {
  std::vector<Call> result;
  for (const Call& call : calls_) {
    if (call.kind == kind) result.push_back(call);
  }
  return result;
}

std::vector<std::string> FakePlatform::CallLog() const {
  std::vector<std::string> result;
  for (const Call& call : calls_) {
    if (call.kind != CallKind::Invalidate) result.push_back(Describe(call));
  }
  return result;
}

std::string FakePlatform::ExecutablePath() {
  // The message stays set, so each call fails until the test clears it. This call is not recorded,
  // with or without a failure.
  if (!executablePathFailure_.empty()) throw base::Failure(executablePathFailure_);
  return HeadlessPlatform::ExecutablePath();
}

void FakePlatform::CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                                    EventSink& sink) {
  Call& call = Record(CallKind::CreateMainWindow);
  call.rect = {left, top, outerWidth, outerHeight};
  call.text = caption;
  // Thrown after recording, so the log shows the attempt although no window was made. Like the
  // path failure, this one lasts until it is cleared.
  if (!createFailure_.empty()) throw base::Failure(createFailure_);
  HeadlessPlatform::CreateMainWindow(left, top, outerWidth, outerHeight, caption, sink);
}

void FakePlatform::ShowMainWindow() {
  Record(CallKind::ShowMainWindow);
  HeadlessPlatform::ShowMainWindow();
}

void FakePlatform::RemoveBorder() {
  Record(CallKind::RemoveBorder);
  HeadlessPlatform::RemoveBorder();
}

void FakePlatform::SetOuterSize(int width, int height) {
  // The part of the rectangle that is not being changed comes from the window's current state;
  // Describe prints only the size.
  Record(CallKind::SetOuterSize).rect = {Position().x, Position().y, width, height};
  HeadlessPlatform::SetOuterSize(width, height);
}

void FakePlatform::SetPosition(int left, int top) {
  Record(CallKind::SetPosition).rect = {left, top, OuterWidth(), OuterHeight()};
  HeadlessPlatform::SetPosition(left, top);
}

void FakePlatform::SetRegion(const std::vector<gfx::Rect>& rects) {
  Record(CallKind::SetRegion).rects = rects;
  HeadlessPlatform::SetRegion(rects);
}

void FakePlatform::Invalidate(const gfx::Rect& clientRect) {
  Record(CallKind::Invalidate).rect = clientRect;
  // std::exchange empties the message before the throw, so exactly one call fails and the next one
  // goes through.
  if (!invalidateFailure_.empty()) throw base::Failure(std::exchange(invalidateFailure_, std::string()));
  HeadlessPlatform::Invalidate(clientRect);
}

bool FakePlatform::KeyHeld(int virtualKey) {
  if (!keyQueryFailure_.empty()) throw base::Failure(std::exchange(keyQueryFailure_, std::string()));
  return HeadlessPlatform::KeyHeld(virtualKey);
}

void FakePlatform::CapturePointer() {
  Record(CallKind::CapturePointer);
  HeadlessPlatform::CapturePointer();
}

void FakePlatform::ReleasePointer() {
  Record(CallKind::ReleasePointer);
  HeadlessPlatform::ReleasePointer();
}

void FakePlatform::StartTimer(int intervalMs) {
  Record(CallKind::StartTimer).value = intervalMs;
  HeadlessPlatform::StartTimer(intervalMs);
}

// Each round delivers events, then does one thing: fires a timer tick or runs the due actions.
// With actions at 100 and 250 and no timer, the clock goes to 100, then 250, and the loop ends
// with the script.
void FakePlatform::RunEventLoop() {
  Record(CallKind::RunEventLoop);
  while (!Closed()) {
    DeliverPendingEvents();
    if (Closed()) break;
    // An empty script has to end the loop, as a running timer would otherwise keep it going
    // without limit.
    if (script_.empty()) {
      MarkClosed();
      break;
    }
    const std::int64_t nextAction = script_.begin()->first;
    // A tick due by the time of the next action goes first, and the loop starts again so that its
    // events are delivered before anything else. A destroyed window gets no more ticks, but its
    // script still runs.
    if (!Destroyed() && TimerDueAt(nextAction)) {
      ReachDeadline();
      FireTimer();
      continue;
    }
    // The clock is never set back: an action for 250 reached at 300 runs at 300.
    if (nextAction > Now()) SetNow(nextAction);
    RunDueActions();
  }
  // After a scripted CloseAt this is a second call, so CloseWindow has to bear being repeated.
  CloseWindow();
}

void FakePlatform::HandlePendingEvents() {
  Record(CallKind::HandlePendingEvents);
  if (pendingHook_) pendingHook_();
  HeadlessPlatform::HandlePendingEvents();
}

void FakePlatform::Sleep(int ms) {
  Record(CallKind::Sleep).value = ms;
  HeadlessPlatform::Sleep(ms);
}

void FakePlatform::ShowErrorBox(const std::string& title, const std::string& text) {
  Call& call = Record(CallKind::ShowErrorBox);
  call.title = title;
  call.text = text;
  HeadlessPlatform::ShowErrorBox(title, text);
  // A copy, because the hook may let another box open and so change the list it came from.
  const ErrorBox box = ErrorBoxes().back();
  // A depth rather than a flag: a box opened from within the hook raises it to 2, and it falls
  // back to 1 when that box is answered.
  ++boxDepth_;
  if (boxHook_) boxHook_(box);
  --boxDepth_;
}

void FakePlatform::WatchFolder(const std::string& utf8Path) {
  Record(CallKind::WatchFolder).text = utf8Path;
  HeadlessPlatform::WatchFolder(utf8Path);
}

// A multimap keeps actions with equal times in the order they were added.
void FakePlatform::At(std::int64_t timeMs, std::function<void()> action) { script_.emplace(timeMs, std::move(action)); }

void FakePlatform::CloseAt(std::int64_t timeMs) {
  At(timeMs, [this] { CloseWindow(); });
}

void FakePlatform::RunDueActions() {
  // The front is looked up anew in each round, so an action added by another action runs in this
  // same pass if it is already due. Once the loop is closed, the remaining actions are left alone.
  while (!script_.empty() && script_.begin()->first <= Now() && !Closed()) {
    // Taken out of the script before it runs, since the action may itself call At and change what
    // stands at the front.
    auto action = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    action();
  }
}

}  // namespace platform::fake
