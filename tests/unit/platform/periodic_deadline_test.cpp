#include "platform/periodic_deadline.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono_literals;
using TimePoint = PeriodicDeadline::TimePoint;

const TimePoint kStart = TimePoint() + 1000s;

TEST(PeriodicDeadline, FallsDueOnePeriodAfterItStarts) {
  PeriodicDeadline t;
  EXPECT_FALSE(t.Due(kStart));
  EXPECT_EQ(t.WaitTimeoutMs(kStart), -1) << "no timer: wait for events only";
  t.Start(kStart, 33ms);
  EXPECT_FALSE(t.Due(kStart + 32ms));
  EXPECT_TRUE(t.Due(kStart + 33ms));
}

TEST(PeriodicDeadline, WaitIsRoundedUpToWholeMilliseconds) {
  PeriodicDeadline t;
  t.Start(kStart, 33ms);
  // A wait cut short to 0 ms would spin until the deadline.
  EXPECT_EQ(t.WaitTimeoutMs(kStart + 32ms + 100us), 1);
  EXPECT_EQ(t.WaitTimeoutMs(kStart + 32ms + 999us), 1);
  EXPECT_EQ(t.WaitTimeoutMs(kStart + 1us), 33);
  EXPECT_EQ(t.WaitTimeoutMs(kStart), 33);
  EXPECT_EQ(t.WaitTimeoutMs(kStart + 33ms), 0);
  EXPECT_EQ(t.WaitTimeoutMs(kStart + 40ms), 0);
}

TEST(PeriodicDeadline, OnTimeTicksKeepAnAbsoluteRhythm) {
  PeriodicDeadline t;
  t.Start(kStart, 33ms);
  // Taken a little late each time, the ticks still do not drift.
  for (int i = 1; i <= 100; ++i) {
    const TimePoint due = kStart + i * 33ms;
    ASSERT_TRUE(t.Due(due + 2ms));
    t.Advance(due + 2ms);
    EXPECT_EQ(t.Deadline(), kStart + (i + 1) * 33ms);
  }
}

TEST(PeriodicDeadline, ATickHeldUpPastHalfAPeriodStartsTheRhythmAfresh) {
  // How late the first tick is taken, and when the next falls due: up to
  // half a period the rhythm holds; later, the next tick is a whole period
  // away, so no two ticks come within half a period of each other.
  struct Case {
    std::chrono::milliseconds late;
    std::chrono::milliseconds next;  // after the start
  };
  for (const Case c : {Case{0ms, 66ms}, Case{2ms, 66ms}, Case{16ms, 66ms}, Case{17ms, 33ms + 17ms + 33ms},
                       Case{32ms, 33ms + 32ms + 33ms}, Case{300ms, 33ms + 300ms + 33ms}}) {
    SCOPED_TRACE(c.late.count());
    PeriodicDeadline t;
    t.Start(kStart, 33ms);
    const TimePoint taken = kStart + 33ms + c.late;
    ASSERT_TRUE(t.Due(taken));
    t.Advance(taken);
    EXPECT_FALSE(t.Due(taken));
    EXPECT_EQ(t.Deadline(), kStart + c.next);
  }
}

TEST(PeriodicDeadline, StoppedItNeverFalls) {
  PeriodicDeadline t;
  t.Start(kStart, 33ms);
  t.Stop();
  EXPECT_FALSE(t.Due(kStart + 1h));
  EXPECT_EQ(t.WaitTimeoutMs(kStart), -1);
}

}  // namespace
}  // namespace platform
