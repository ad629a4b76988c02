#pragma once
// The form's periodic timer. Enabling it starts the platform's window timer;
// the ticks reach onTimer only while it is enabled.
#include <functional>

namespace ui {

class Form;

class Timer {
 public:
  Timer(Form& owner, int intervalMs, bool enabled = false);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void()> onTimer;

  // The form's window exists now: a timer enabled before starts here.
  void WindowCreated();

 private:
  void Start();

  Form& owner_;
  const int interval_;
  bool enabled_ = false;
  bool started_ = false;
};

}  // namespace ui
