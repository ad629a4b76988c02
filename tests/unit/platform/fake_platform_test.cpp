// The fake backend's clock and event delivery, which every other core test
// leans on.
#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

using platform::fake::FakePlatform;

class CountingSink : public platform::EventSink {
 public:
  explicit CountingSink(FakePlatform& os) : os_(os) {}
  const gfx::Bitmap& Surface() const override { return surface_; }
  void OnMouseDown(platform::MouseButton, int, int) override { log.push_back("down@" + Now()); }
  void OnMouseMove(int, int) override { log.push_back("move@" + Now()); }
  void OnMouseUp(platform::MouseButton, int, int) override { log.push_back("up@" + Now()); }
  void OnTimer() override {
    log.push_back("tick@" + Now());
    if (sleepInTick > 0) os_.Sleep(sleepInTick);
  }
  void OnDestroy() override { log.push_back("destroy@" + Now()); }

  std::vector<std::string> log;
  int sleepInTick = 0;

 private:
  std::string Now() const { return std::to_string(os_.Now()); }
  FakePlatform& os_;
  gfx::Bitmap surface_{4, 4};
};

TEST(FakeClock, FiresOnePerDeadlineAndNeverCatchesUp) {
  FakePlatform os;
  CountingSink sink(os);
  os.CreateMainWindow(0, 0, 4, 4, "x", sink);
  os.StartTimer(10);
  os.AdvanceTime(35);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"tick@10", "tick@20", "tick@30"}));

  // A tick that blocks for 100 ms: the overdue deadlines give one tick, and the
  // next is a whole period later.
  sink.log.clear();
  sink.sleepInTick = 100;
  os.AdvanceTime(5);  // to 40: one tick, which sleeps to 140
  sink.sleepInTick = 0;
  os.AdvanceTime(25);  // to 165
  EXPECT_EQ(sink.log, (std::vector<std::string>{"tick@40", "tick@140", "tick@150", "tick@160"}));
}

TEST(FakeClock, SleepDispatchesNothingAndPendingEventsRunOneDueTick) {
  FakePlatform os;
  CountingSink sink(os);
  os.CreateMainWindow(0, 0, 4, 4, "x", sink);
  os.StartTimer(10);
  os.QueueMouseDown(platform::MouseButton::Left, 1, 1);
  os.Sleep(50);
  EXPECT_TRUE(sink.log.empty());
  os.HandlePendingEvents();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"down@50", "tick@50"}));
  os.HandlePendingEvents();  // next deadline 60 has not come
  EXPECT_EQ(sink.log.size(), 2u);
}

TEST(FakeLoop, RunsTheScriptUntilTheCloseThenDestroys) {
  FakePlatform os;
  CountingSink sink(os);
  os.CreateMainWindow(0, 0, 4, 4, "x", sink);
  os.StartTimer(10);
  os.At(15, [&] { os.QueueMouseMove(2, 2); });
  os.CloseAt(25);
  os.RunEventLoop();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"tick@10", "move@15", "tick@20", "destroy@25"}));
  EXPECT_TRUE(os.Closed());
}

}  // namespace
