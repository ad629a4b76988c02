#include "platform/x11/periodic_deadline.h"

#include <limits>

namespace platform {

void PeriodicDeadline::Start(TimePoint now, Duration period) {
  // A zero or negative period would fire on every pass of the loop.
  period_ = period > Duration::zero() ? period : std::chrono::milliseconds(1);
  deadline_ = now + period_;
  running_ = true;
}

void PeriodicDeadline::Advance(TimePoint now) {
  deadline_ += period_;
  if (deadline_ <= now) deadline_ = now + period_;
}

int PeriodicDeadline::WaitTimeoutMs(TimePoint now) const {
  if (!running_) return -1;
  if (now >= deadline_) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now).count();
  if (left > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(left);
}

}  // namespace platform
