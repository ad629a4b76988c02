/*
 * Simulates a window and its event source in plain member state, so a driver decides when time
 * passes and what input arrives. Mouse events, folder changes and repaint rectangles collect in
 * queues until DeliverPendingEvents hands them to the sink, ending with Paint. Timer ticks depend
 * on now_, which moves only when something advances it, and go through FireTimer. CreateMainWindow
 * must come first, since without a sink mouse events are dropped and nothing is painted; once
 * destroyed_ is set, delivery stops for good.
 */
#include "platform/headless/headless_platform.h"

#include <memory>
#include <utility>

#include "platform/file_bytes.h"

namespace platform::headless {

HeadlessPlatform::HeadlessPlatform() = default;

std::string HeadlessPlatform::ExecutablePath() { return executablePath_; }

// Only the sink's address is kept, so the sink must outlive its use here.
void HeadlessPlatform::CreateMainWindow(int left, int top, int outerWidth, int outerHeight,
                                        const std::string& /*caption*/, EventSink& sink) {
  sink_ = &sink;
  position_ = {left, top};
  outerWidth_ = outerWidth;
  outerHeight_ = outerHeight;
  bordered_ = true;
  visible_ = false;
}

void HeadlessPlatform::ShowMainWindow() {
  visible_ = true;
  InvalidateAll();
}

void HeadlessPlatform::RemoveBorder() { bordered_ = false; }

void HeadlessPlatform::SetOuterSize(int width, int height) {
  outerWidth_ = width;
  outerHeight_ = height;
  InvalidateAll();
}

gfx::Point HeadlessPlatform::GetPosition() { return position_; }

void HeadlessPlatform::SetPosition(int left, int top) { position_ = {left, top}; }

void HeadlessPlatform::SetRegion(const std::vector<gfx::Rect>& rects) {
  region_ = rects;
  InvalidateAll();
}

gfx::Bitmap HeadlessPlatform::CreateSurface(int width, int height) {
  // The memory is a plain bitmap's, so that it fails as one does (tests make
  // allocations fail); the surface only borrows it, as it would a backend's.
  auto memory = std::make_shared<gfx::Bitmap>(width, height);
  ++surfacesCreated_;
  // Read into locals first: argument evaluation order is unspecified, and memory is moved from in
  // the call below.
  const int w = memory->Width(), h = memory->Height();
  std::uint8_t* pixels = memory->Empty() ? nullptr : memory->RowToWrite(0);
  const std::size_t stride = memory->Stride();
  return gfx::Bitmap(gfx::Bitmap::Borrowed{}, w, h, stride, pixels, std::move(memory));
}

void HeadlessPlatform::Invalidate(const gfx::Rect& clientRect) {
  if (!clientRect.Empty()) invalid_.push_back(clientRect);
}

bool HeadlessPlatform::KeyHeld(int virtualKey) {
  // A lookup with find adds no entry for a key that was never set; such a key counts as not held.
  const auto it = keys_.find(virtualKey);
  return it != keys_.end() && it->second;
}

void HeadlessPlatform::CapturePointer() { captured_ = true; }

void HeadlessPlatform::ReleasePointer() { captured_ = false; }

void HeadlessPlatform::StartTimer(int intervalMs) {
  // A timer of no interval never fires.
  timerInterval_ = intervalMs > 0 ? intervalMs : 0;
  if (timerInterval_ > 0) {
    timer_.Start(At(now_), std::chrono::milliseconds(timerInterval_));
  } else {
    timer_.Stop();
  }
}

// Fires no timer tick, not even an overdue one.
void HeadlessPlatform::RunEventLoop() {
  DeliverPendingEvents();
  CloseWindow();
}

void HeadlessPlatform::HandlePendingEvents() {
  DeliverPendingEvents();
  // With a 40 ms timer started at 0 and the clock at 200, one tick fires and the next deadline
  // becomes 240.
  if (TimerDue() && !destroyed_) {
    FireTimer();
    DeliverPendingEvents();
  }
}

void HeadlessPlatform::Sleep(int ms) {
  if (ms > 0) now_ += ms;
}

void HeadlessPlatform::ShowErrorBox(const std::string& title, const std::string& text) {
  boxes_.push_back({title, text});
}

void HeadlessPlatform::WatchFolder(const std::string& utf8Path) { watchedFolder_ = utf8Path; }

SharedBytes HeadlessPlatform::ReadFile(const std::string& utf8Path) {
  return reader_ ? reader_(utf8Path) : ShareBytes(ReadFileBytes(utf8Path));
}

void HeadlessPlatform::SetKeyHeld(int virtualKey, bool held) { keys_[virtualKey] = held; }

void HeadlessPlatform::QueueMouseDown(MouseButton button, int x, int y) {
  mouse_.push_back({MouseEvent::Kind::Down, button, x, y});
}

void HeadlessPlatform::QueueMouseMove(int x, int y) {
  // The button is a filler; delivery of a move does not pass it on.
  mouse_.push_back({MouseEvent::Kind::Move, MouseButton::Left, x, y});
}

void HeadlessPlatform::QueueMouseUp(MouseButton button, int x, int y) {
  mouse_.push_back({MouseEvent::Kind::Up, button, x, y});
}

void HeadlessPlatform::DeliverPendingEvents() {
  // Each handler may queue more; take them one at a time.
  while (!mouse_.empty()) {
    // Copied before the pop, which would leave a reference dangling.
    const MouseEvent event = mouse_.front();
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
    // Reset before the call, so a change queued by the handler itself survives for the next
    // delivery.
    folderChanges_ = 0;
    sink_->OnFolderChanged();
  }
  Paint();
}

void HeadlessPlatform::AdvanceTime(std::int64_t ms) {
  // The target is fixed before any handler runs. With a 40 ms timer started at 0, advancing by 100
  // ticks at 40 and 80 and ends at 100; if each tick sleeps 30 ms, the clock ends at 110 and is
  // not set back.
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

bool HeadlessPlatform::RunUntilNextTick() {
  if (!timer_.Running() || destroyed_) return false;
  DeliverPendingEvents();
  ReachDeadline();
  FireTimer();
  DeliverPendingEvents();
  return true;
}

void HeadlessPlatform::CloseWindow() {
  closed_ = true;
  if (destroyed_ || sink_ == nullptr) return;
  // Set before OnDestroy, so a nested close returns early and the sink hears of it once.
  destroyed_ = true;
  visible_ = false;
  sink_->OnDestroy();
}

void HeadlessPlatform::SetSeen(bool seen) {
  if (sink_ == nullptr || destroyed_) return;
  sink_->OnVisibilityChanged(seen);
  if (seen) InvalidateAll();
}

void HeadlessPlatform::QueueExpose(const gfx::Rect& rect) {
  shown_.FillRect(rect, gfx::kBlack);
  invalid_.push_back(rect);
}

void HeadlessPlatform::InvalidateAll() { invalid_.push_back({0, 0, outerWidth_, outerHeight_}); }

void HeadlessPlatform::Paint() {
  // Rectangles stay queued while the window is hidden, and are painted after it is shown.
  if (sink_ == nullptr || destroyed_ || !visible_ || invalid_.empty()) return;
  if (keepShown_) {
    const gfx::Bitmap& surface = sink_->Surface();
    if (shown_.Width() != surface.Width() || shown_.Height() != surface.Height()) {
      shown_ = gfx::Bitmap(surface.Width(), surface.Height());
    }
    for (const gfx::Rect& rect : invalid_) shown_.CopyRect(rect, surface, rect);
  }
  lastPainted_ = std::move(invalid_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  invalid_.clear();
  ++paints_;
}

void HeadlessPlatform::FireTimer() {
  // One tick per due deadline; a late tick puts the next deadline a whole period
  // after now, so time lost in a pause never comes back as a burst.
  timer_.Advance(At(now_));
  if (sink_ == nullptr) return;
  ++ticksFired_;
  // The deadline has already moved on, so the handler can restart or stop the timer and its choice
  // stands.
  sink_->OnTimer();
}

}  // namespace platform::headless
