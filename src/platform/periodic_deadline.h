#pragma once
// The rhythm of the frame timer, apart from any clock or OS call so that it can
// be tested with made-up times; the X11 backend runs its timer on it and the
// headless backend its manual clock. Deadlines are absolute; a tick held up by
// more than half a period moves the next deadline to one period after it ran,
// so ticks never come in catch-up bursts.
#include <chrono>
#include <limits>

namespace platform {

class PeriodicDeadline {
 public:
  using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC on Linux
  using TimePoint = Clock::time_point;
  using Duration = Clock::duration;

  void Start(TimePoint now, Duration period) {
    // A zero or negative period would fire on every pass of the loop.
    period_ = period > Duration::zero() ? period : std::chrono::milliseconds(1);
    deadline_ = now + period_;
    running_ = true;
  }
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  bool Due(TimePoint now) const { return running_ && now >= deadline_; }
  TimePoint Deadline() const { return deadline_; }

  // Called when a due tick is taken: the next deadline is one period after the
  // one just passed, so that ticks taken a little late keep their rhythm. A
  // tick taken more than half a period late (the program was held up) starts
  // the rhythm afresh, one period from now: kept, the next tick would follow
  // it within a few milliseconds, and two frames would show almost at once.
  void Advance(TimePoint now) {
    const TimePoint missed = deadline_;
    deadline_ += period_;
    if (now - missed > period_ / 2) deadline_ = now + period_;
  }

  // How long a wait may last, in whole milliseconds rounded up (a wait that
  // ends before the deadline would only come back to wait 0 ms again); -1 when
  // no timer runs, 0 when it is due.
  int WaitTimeoutMs(TimePoint now) const {
    if (!running_) return -1;
    if (now >= deadline_) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now).count();
    if (left > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(left);
  }

 private:
  bool running_ = false;
  Duration period_{};
  TimePoint deadline_{};
};

}  // namespace platform
