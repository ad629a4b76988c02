/*
 * Stands in for a desktop by keeping window state in plain fields and time in a counter that the
 * code moves itself. Many of the program's calls are logged through Record and then change that
 * state, while input and areas to repaint wait in queues until a delivery hands the events to the
 * sink and then paints. RunEventLoop drives this from a script of timed actions; AdvanceTime and
 * RunUntilNextTick let a test step the clock instead. Once CloseWindow has told the sink,
 * deliveries no longer reach it.
 */
#include "platform/fake/fake_platform.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "base/failure.h"

namespace platform::fake {

std::string Describe(const Call& call) {
  const auto rect = [](const gfx::Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) +
           " " + std::to_string(r.height);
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
  // Reached only by a value outside the enumeration: every enumerator returns above.
  return "?";
}

FakePlatform::FakePlatform() = default;

// The reference points into calls_ and dies when the vector grows, so callers fill in the details
// at once, before a hook or a sink handler can record another call.
Call& FakePlatform::Record(CallKind kind) {
  Call call;
  call.kind = kind;
  call.time = now_;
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
  if (!executablePathFailure_.empty()) throw base::Failure(executablePathFailure_);
  return executablePath_;
}

void FakePlatform::CreateMainWindow(int left, int top, int outerWidth, int outerHeight,
                                    const std::string& caption, EventSink& sink) {
  Call& call = Record(CallKind::CreateMainWindow);
  call.rect = {left, top, outerWidth, outerHeight};
  call.text = caption;
  // Thrown after the call is recorded but before any window state changes, so the log shows the
  // attempt while sink_ stays as it was.
  if (!createFailure_.empty()) throw base::Failure(createFailure_);
  // Only the address is kept: the sink has to live as long as events, ticks or a close can still
  // be delivered to it.
  sink_ = &sink;
  caption_ = caption;
  position_ = {left, top};
  outerWidth_ = outerWidth;
  outerHeight_ = outerHeight;
  bordered_ = true;
  visible_ = false;
}

void FakePlatform::ShowMainWindow() {
  Record(CallKind::ShowMainWindow);
  visible_ = true;
  // Only queues the area; the pixels are copied at the next delivery, not inside this call.
  InvalidateAll();
}

void FakePlatform::RemoveBorder() {
  Record(CallKind::RemoveBorder);
  bordered_ = false;
}

void FakePlatform::SetOuterSize(int width, int height) {
  Call& call = Record(CallKind::SetOuterSize);
  call.rect = {position_.x, position_.y, width, height};
  outerWidth_ = width;
  outerHeight_ = height;
  InvalidateAll();
}

gfx::Point FakePlatform::GetPosition() { return position_; }

void FakePlatform::SetPosition(int left, int top) {
  Call& call = Record(CallKind::SetPosition);
  call.rect = {left, top, outerWidth_, outerHeight_};
  position_ = {left, top};
}

void FakePlatform::SetRegion(const std::vector<gfx::Rect>& rects) {
  Record(CallKind::SetRegion).rects = rects;
  region_ = rects;
  InvalidateAll();
}

gfx::Bitmap FakePlatform::CreateSurface(int width, int height) {
  // The memory is a plain bitmap's, so that it fails as one does (tests make
  // allocations fail); the surface only borrows it, as it would a backend's.
  auto memory = std::make_shared<gfx::Bitmap>(width, height);
  ++surfacesCreated_;
  const int w = memory->Width(), h = memory->Height();
  std::uint8_t* pixels = memory->Empty() ? nullptr : memory->Row(0);
  const std::size_t stride = memory->Stride();
  // Size, pixels and stride were read into locals first because arguments may be evaluated in any
  // order, and memory could already be moved from by the time one of them asked it.
  return gfx::Bitmap(gfx::Bitmap::Borrowed{}, w, h, stride, pixels, std::move(memory));
}

void FakePlatform::Invalidate(const gfx::Rect& clientRect) {
  Record(CallKind::Invalidate).rect = clientRect;
  if (!clientRect.Empty()) invalid_.push_back(clientRect);
}

bool FakePlatform::KeyHeld(int virtualKey) {
  // The exchange empties the message before the throw, so exactly one query fails. The messages
  // for the executable path and window creation stay set instead.
  if (!keyQueryFailure_.empty()) throw base::Failure(std::exchange(keyQueryFailure_, std::string()));
  const auto it = keys_.find(virtualKey);
  return it != keys_.end() && it->second;
}

void FakePlatform::CapturePointer() {
  Record(CallKind::CapturePointer);
  captured_ = true;
}

void FakePlatform::ReleasePointer() {
  Record(CallKind::ReleasePointer);
  captured_ = false;
}

void FakePlatform::StartTimer(int intervalMs) {
  Record(CallKind::StartTimer).value = intervalMs;
  // A timer of no interval never fires.
  timerInterval_ = intervalMs > 0 ? intervalMs : 0;
  if (timerInterval_ > 0) {
    timer_.Start(At(now_), std::chrono::milliseconds(timerInterval_));
  } else {
    timer_.Stop();
  }
}

// Each round delivers what is queued, then takes one step: a tick if the timer falls due by the
// next scripted action, else that action. With ticks due at 100 and 200 and an action at 250, both
// ticks run first and the clock then moves to 250.
void FakePlatform::RunEventLoop() {
  Record(CallKind::RunEventLoop);
  while (!closed_) {
    DeliverPendingEvents();
    if (closed_) break;
    // A running timer does not keep the loop going; without this exit a script with no close would
    // never end.
    if (script_.empty()) {
      closed_ = true;
      break;
    }
    // The script is ordered by time, so its first entry is the earliest action.
    const std::int64_t nextAction = script_.begin()->first;
    if (!destroyed_ && timer_.Due(At(nextAction))) {
      ReachDeadline();
      FireTimer();
      // Back to the top, so that events the tick queued are delivered, and a close it caused is
      // noticed, before anything else happens.
      continue;
    }
    // An overdue action runs at the present time; the clock is never set back to it.
    if (nextAction > now_) now_ = nextAction;
    RunDueActions();
  }
  // Ends every way out of the loop alike. If a scripted close has already told the sink, this call
  // does not tell it again.
  CloseWindow();
}

void FakePlatform::HandlePendingEvents() {
  Record(CallKind::HandlePendingEvents);
  if (pendingHook_) pendingHook_();
  DeliverPendingEvents();
  // The delivery above may have closed the window, so destroyed_ is looked at only now.
  if (TimerDue() && !destroyed_) {
    FireTimer();
    DeliverPendingEvents();
  }
}

void FakePlatform::Sleep(int ms) {
  Record(CallKind::Sleep).value = ms;
  if (ms > 0) now_ += ms;
}

void FakePlatform::ShowErrorBox(const std::string& title, const std::string& text) {
  Call& call = Record(CallKind::ShowErrorBox);
  call.title = title;
  call.text = text;
  boxes_.push_back({title, text});
  // A copy, because the hook may open another box, and growing boxes_ would leave a reference
  // dangling.
  const ErrorBox box = boxes_.back();
  // A depth rather than a flag, since boxes opened from the hook nest.
  ++boxDepth_;
  if (boxHook_) boxHook_(box);
  --boxDepth_;
}

void FakePlatform::WatchFolder(const std::string& utf8Path) {
  Record(CallKind::WatchFolder).text = utf8Path;
  watchedFolder_ = utf8Path;
}

void FakePlatform::SetKeyHeld(int virtualKey, bool held) { keys_[virtualKey] = held; }

void FakePlatform::QueueMouseDown(MouseButton button, int x, int y) {
  mouse_.push_back({MouseEvent::Kind::Down, button, x, y});
}

void FakePlatform::QueueMouseMove(int x, int y) {
  mouse_.push_back({MouseEvent::Kind::Move, MouseButton::Left, x, y});
}

void FakePlatform::QueueMouseUp(MouseButton button, int x, int y) {
  mouse_.push_back({MouseEvent::Kind::Up, button, x, y});
}

void FakePlatform::DeliverPendingEvents() {
  // Each handler may queue more; take them one at a time.
  while (!mouse_.empty()) {
    const MouseEvent event = mouse_.front();
    // Removed before the handler runs, so a handler that calls HandlePendingEvents itself goes on
    // with the next event and does not get this one again.
    mouse_.pop_front();
    if (sink_ == nullptr || destroyed_) continue;
    switch (event.kind) {
      case MouseEvent::Kind::Down: sink_->OnMouseDown(event.button, event.x, event.y); break;
      case MouseEvent::Kind::Move: sink_->OnMouseMove(event.x, event.y); break;
      case MouseEvent::Kind::Up: sink_->OnMouseUp(event.button, event.x, event.y); break;
    }
  }
  // A burst of changes queued together arrives as one, as a backend's
  // notifications read in one go do.
  if (folderChanges_ > 0 && !watchedFolder_.empty() && sink_ != nullptr && !destroyed_) {
    // Cleared before the call, so a change queued by the handler counts towards the next delivery.
    folderChanges_ = 0;
    sink_->OnFolderChanged();
  }
  // Painting comes last, so what the handlers have just invalidated is shown in the same delivery.
  Paint();
}

void FakePlatform::AdvanceTime(std::int64_t ms) {
  // Fixed at the start. A handler that sleeps may carry the clock past this target, and the clock
  // then stays where it is.
  const std::int64_t target = now_ + (ms > 0 ? ms : 0);
  DeliverPendingEvents();
  while (!destroyed_ && timer_.Due(At(target))) {
    ReachDeadline();
    FireTimer();
    DeliverPendingEvents();
  }
  if (now_ < target) now_ = target;
  DeliverPendingEvents();
}

bool FakePlatform::RunUntilNextTick() {
  if (!timer_.Running() || destroyed_) return false;
  DeliverPendingEvents();
  ReachDeadline();
  FireTimer();
  DeliverPendingEvents();
  return true;
}

void FakePlatform::At(std::int64_t timeMs, std::function<void()> action) {
  // Actions given the same time run in the order they were added, as a multimap keeps equal keys
  // in insertion order.
  script_.emplace(timeMs, std::move(action));
}

void FakePlatform::CloseAt(std::int64_t timeMs) {
  At(timeMs, [this] { CloseWindow(); });
}

void FakePlatform::CloseWindow() {
  // Set even when there is no window, so that the event loop still ends.
  closed_ = true;
  if (destroyed_ || sink_ == nullptr) return;
  // Set before OnDestroy, so a handler that closes the window again does not cause a second
  // notification.
  destroyed_ = true;
  visible_ = false;
  sink_->OnDestroy();
}

void FakePlatform::SetSeen(bool seen) {
  if (sink_ == nullptr || destroyed_) return;
  sink_->OnVisibilityChanged(seen);
  if (seen) InvalidateAll();
}

void FakePlatform::QueueExpose(const gfx::Rect& rect) {
  shown_.FillRect(rect, gfx::kBlack);
  // Queued directly, not through Invalidate, which would log it as a call of the program.
  invalid_.push_back(rect);
}

void FakePlatform::InvalidateAll() {
  invalid_.push_back({0, 0, outerWidth_, outerHeight_});
}

void FakePlatform::Paint() {
  // While the window is hidden the areas stay queued, and they are painted in the first delivery
  // after it is shown.
  if (sink_ == nullptr || destroyed_ || !visible_ || invalid_.empty()) return;
  const gfx::Bitmap& surface = sink_->Surface();
  if (shown_.Width() != surface.Width() || shown_.Height() != surface.Height()) {
    // A new size drops the old picture; only the areas now invalid are copied into the new one.
    shown_ = gfx::Bitmap(surface.Width(), surface.Height());
  }
  for (const gfx::Rect& rect : invalid_) shown_.CopyRect(rect, surface, rect);
  invalid_.clear();
  ++paints_;
}

void FakePlatform::FireTimer() {
  // One tick per due deadline; a late tick puts the next deadline a whole period
  // after now, so time lost in a pause never comes back as a burst.
  timer_.Advance(At(now_));
  // The deadline has already moved on, so events handled inside OnTimer do not find the same one
  // due again. Without a sink the deadline passes and no tick is counted.
  if (sink_ == nullptr) return;
  ++ticksFired_;
  sink_->OnTimer();
}

void FakePlatform::RunDueActions() {
  // closed_ is tested again for each action, so those due after a close are left unrun.
  while (!script_.empty() && script_.begin()->first <= now_ && !closed_) {
    // Taken out of the script before it runs, because the action may add others and then no longer
    // be the first entry.
    auto action = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    action();
  }
}

}  // namespace platform::fake
