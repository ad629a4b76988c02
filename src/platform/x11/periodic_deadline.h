#pragma once
// The arithmetic of the frame timer, apart from any clock or OS call so that it
// can be tested with made-up times. Deadlines are absolute; a late tick moves the
// next deadline to one period after it ran, so ticks never come in catch-up bursts.
#include <chrono>

namespace platform {

class PeriodicDeadline {
 public:
  using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC on Linux
  using TimePoint = Clock::time_point;
  using Duration = Clock::duration;

  void Start(TimePoint now, Duration period);
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  bool Due(TimePoint now) const { return running_ && now >= deadline_; }
  TimePoint Deadline() const { return deadline_; }

  // Called when a due tick is taken: the next deadline is one period after the
  // one just passed, or one period from now when that has gone by already.
  void Advance(TimePoint now);

  // How long a wait may last, in whole milliseconds rounded up (a wait that
  // ends before the deadline would only come back to wait 0 ms again); -1 when
  // no timer runs, 0 when it is due.
  int WaitTimeoutMs(TimePoint now) const;

 private:
  bool running_ = false;
  Duration period_{};
  TimePoint deadline_{};
};

}  // namespace platform
