#pragma once
// Counts, from outside the program, what any client draws into one window: the
// X server hands a copy of every client's drawing requests to a recording
// connection (the RECORD extension), and those whose target is the window (or
// a window inside it) are counted. A put into a window nobody can see is
// counted too; the DAMAGE extension would not do: it reports only what lands
// on the screen, so a wholly covered window's puts (also MIT-SHM's) make no
// damage at all.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class DrawCounter {
 public:
  using Clock = std::chrono::steady_clock;

  // Counts what is drawn into target and the windows inside it at this
  // moment, on the display named displayName, from the moment the server has
  // started recording (before the constructor returns) until the counter goes.
  DrawCounter(const std::string& displayName, Window target);
  DrawCounter(const DrawCounter&) = delete;
  DrawCounter& operator=(const DrawCounter&) = delete;
  ~DrawCounter();

  // False when the server cannot record (no RECORD extension); nothing is
  // counted then.
  bool Recording() const { return recording_; }
  // The drawing requests counted so far (a frame is one put or a few).
  long Count() const { return count_.load(); }
  // When the last one was counted (the counter's start before the first).
  Clock::time_point LastDrawn() const { return Clock::time_point(Clock::duration(lastDrawn_.load())); }

  // Waits until nothing has been drawn for `still`; false when drawing goes
  // on until `timeout`.
  bool WaitForStill(std::chrono::milliseconds still, std::chrono::milliseconds timeout) const;
  // Waits until the count passes `count`; false when it does not by `timeout`.
  bool WaitForMoreThan(long count, std::chrono::milliseconds timeout) const;

 private:
  struct Connections;
  void Take(const unsigned char* request, unsigned long length, bool swapped);
  void Run();

  std::vector<Window> targets_;
  int shmMajor_ = -1;
  std::unique_ptr<Connections> connections_;
  bool recording_ = false;
  std::atomic<long> count_{0};
  std::atomic<Clock::rep> lastDrawn_{0};
  std::atomic<bool> started_{false};
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace e2e
