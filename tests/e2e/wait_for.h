#pragma once
// Waiting for a condition with a deadline, never for a fixed time. Deadlines
// grow with MINIVIEW_E2E_TIME_SCALE for slow runners (Wine, a loaded machine).
#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {

inline double TimeScale() {
  const char* s = std::getenv("MINIVIEW_E2E_TIME_SCALE");
  const double v = s ? std::atof(s) : 1.0;
  return v >= 1.0 ? v : 1.0;
}

inline std::chrono::milliseconds Scaled(std::chrono::milliseconds d) {
  return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(d.count()) * TimeScale()));
}

// Polls until the condition holds or the time is up; the condition's last answer.
template <typename Condition>
bool WaitFor(Condition&& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

}  // namespace e2e
