#include "ui/timer.h"

#include "ui/form.h"

namespace ui {

Timer::Timer(Form& owner, int intervalMs, bool enabled) : owner_(owner), interval_(intervalMs) {
  owner_.AddTimer(*this);
  SetEnabled(enabled);
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled_ && !started_) Start();
}

void Timer::WindowCreated() {
  if (enabled_ && !started_) Start();
}

void Timer::Start() {
  // The platform's window timer runs from the first enabling on; disabling only
  // stops the ticks reaching onTimer.
  if (!owner_.HandleCreated()) return;  // started when the window is created
  started_ = true;
  owner_.StartTimer(interval_);
}

}  // namespace ui
