// Dragging the window by its skin: the arithmetic, and the mouse path through
// the form (hit testing, capture for the left button only, the viewport above
// the skin swallowing presses).
#include <gtest/gtest.h>

#include "core_support.h"
#include "skin/drag.h"

namespace {

using coretest::Program;
using coretest::TempDir;
using platform::MouseButton;
using platform::fake::CallKind;

TEST(DragArithmetic, PressPointStaysUnderThePointer) {
  skin::DragState state;
  // Without a press there is no anchor point, so a move asks for nothing.
  EXPECT_FALSE(skin::DragMoveTo(state, 60, 60, {100, 100}).newLeft.has_value());  // idle
  skin::DragPress(state, 50, 40);
  EXPECT_TRUE(state.dragging);
  // The window shifts by the pointer's distance from the press point: 100 + (53 - 50) = 103 and
  // 100 + (38 - 40) = 98.
  const skin::DragStep step = skin::DragMoveTo(state, 53, 38, {100, 100});
  EXPECT_EQ(step.newLeft, 103);
  EXPECT_EQ(step.newTop, 98);
  const skin::DragStep still = skin::DragMoveTo(state, 50, 40, {100, 100});
  EXPECT_FALSE(still.newLeft.has_value());
  EXPECT_FALSE(still.newTop.has_value());
  // An axis without a shift stays unset, and a position may be negative: -5 + (40 - 50) = -15.
  const skin::DragStep left = skin::DragMoveTo(state, 40, 40, {-5, 0});
  EXPECT_EQ(left.newLeft, -15);
  EXPECT_FALSE(left.newTop.has_value());
  skin::DragRelease(state);
  EXPECT_FALSE(state.dragging);
}

// Starts the program on a small set with a fake system underneath. The tests queue mouse events,
// which take effect at Deliver, and then read the window's position, the viewer's drag state and
// the log of calls.
class Drag : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::AssetSet set = coretest::SmallSet();
    set.layout = coretest::Layout({"0", "0", "8", "6", "3", "0", ".."});
    coretest::WriteAssets(dir, set);
    program.Start(dir.Path());
    ASSERT_TRUE(program.os.ErrorBoxes().empty());
  }
  void Deliver() { program.os.DeliverPendingEvents(); }

  TempDir dir;
  Program program;
};

TEST_F(Drag, PressAndMoveMovesTheWindowHorizontallyFirst) {
  program.os.QueueMouseDown(MouseButton::Left, 50, 40);
  program.os.QueueMouseMove(53, 38);
  Deliver();
  // The window starts at 192, 107. Left and top are set one after the other, so one move makes two
  // SetPosition calls, the first still with the old top.
  EXPECT_EQ(program.os.Position(), (gfx::Point{195, 105}));
  EXPECT_EQ(program.Log({CallKind::CapturePointer, CallKind::SetPosition}),
            (std::vector<std::string>{"CapturePointer", "SetPosition 195 107", "SetPosition 195 105"}));
  EXPECT_EQ(program.Viewer().dragStartX, 50);
  EXPECT_EQ(program.Viewer().dragStartY, 40);
}

TEST_F(Drag, SecondButtonReleaseEndsTheDragWhileLeftStillHolds) {
  program.os.QueueMouseDown(MouseButton::Left, 50, 40);
  program.os.QueueMouseDown(MouseButton::Right, 50, 40);
  program.os.QueueMouseUp(MouseButton::Right, 50, 40);
  Deliver();
  // Releasing the right button ends the drag, but the capture came with the left button and lasts
  // until that one is released. The move in between leaves the window where it was.
  EXPECT_FALSE(program.Viewer().dragging);
  EXPECT_TRUE(program.os.Captured());
  program.os.QueueMouseMove(60, 45);
  Deliver();
  EXPECT_EQ(program.os.Position(), (gfx::Point{192, 107}));
  program.os.QueueMouseUp(MouseButton::Left, 60, 45);
  Deliver();
  EXPECT_FALSE(program.os.Captured());
  EXPECT_EQ(program.Log({CallKind::CapturePointer, CallKind::ReleasePointer}),
            (std::vector<std::string>{"CapturePointer", "ReleasePointer"}));
}

TEST_F(Drag, LeftButtonCapturesSoMovesOutsideStillDrag) {
  program.os.QueueMouseDown(MouseButton::Left, 50, 40);
  program.os.QueueMouseMove(150, 140);  // far outside the 64 x 48 window
  program.os.QueueMouseUp(MouseButton::Left, 150, 140);
  Deliver();
  // 192 + (150 - 50) = 292 and 107 + (140 - 40) = 207: through the capture the skin gets both the
  // move and the release out there.
  EXPECT_EQ(program.os.Position(), (gfx::Point{292, 207}));
  EXPECT_FALSE(program.Viewer().dragging);
  EXPECT_FALSE(program.os.Captured());
}

TEST_F(Drag, OtherButtonsCaptureNothingAndAReleaseOutsideLeavesTheDragOn) {
  for (const MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    program.os.QueueMouseDown(button, 50, 40);
    program.os.QueueMouseMove(150, 140);  // outside: not delivered to the skin
    program.os.QueueMouseUp(button, 150, 140);
    Deliver();
    // Without a capture the skin sees neither the move nor the release, so the drag is still on
    // when the round ends, and the second round's press finds it on.
    EXPECT_TRUE(program.CallsEmpty(CallKind::CapturePointer));
    EXPECT_TRUE(program.Viewer().dragging);
    EXPECT_EQ(program.os.Position(), (gfx::Point{192, 107}));
  }
  // Plain moves over the skin now drag the window, until a release on it.
  program.os.QueueMouseMove(52, 41);
  Deliver();
  EXPECT_EQ(program.os.Position(), (gfx::Point{194, 108}));
  program.os.QueueMouseUp(MouseButton::Left, 50, 40);
  program.os.QueueMouseMove(55, 45);
  Deliver();
  EXPECT_FALSE(program.Viewer().dragging);
  EXPECT_EQ(program.os.Position(), (gfx::Point{194, 108}));
}

TEST_F(Drag, ViewportLiesAboveTheSkinAndSwallowsPresses) {
  // The viewport covers client (8, 6) to (28, 22).
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    // The viewport's first and last pixel: 8 + 20 - 1 = 27 and 6 + 16 - 1 = 21.
    program.os.QueueMouseDown(button, 8, 6);
    program.os.QueueMouseDown(button, 27, 21);
    Deliver();
  }
  EXPECT_FALSE(program.Viewer().dragging);
  EXPECT_TRUE(program.CallsEmpty(CallKind::CapturePointer));
  // Just outside it the skin answers.
  program.os.QueueMouseDown(MouseButton::Right, 28, 21);
  Deliver();
  EXPECT_TRUE(program.Viewer().dragging);
  EXPECT_EQ(program.Viewer().dragStartX, 28);
}

TEST(DragPlacement, CoordinatesAreTheSkinsOwnWhereverTheLayoutPutsIt) {
  TempDir dir;
  coretest::AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"10", "5", "30", "30", "3", "0", ".."});
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  program.os.QueueMouseDown(MouseButton::Left, 60, 45);
  program.os.DeliverPendingEvents();
  // The skin sits at 10, 5, so the form's 60, 45 is the skin's own 50, 40.
  EXPECT_EQ(program.Viewer().dragStartX, 50);
  EXPECT_EQ(program.Viewer().dragStartY, 40);
  // Left of the skin's place is bare form: nothing answers there.
  program.os.QueueMouseUp(MouseButton::Left, 60, 45);
  program.os.QueueMouseDown(MouseButton::Right, 5, 20);
  program.os.DeliverPendingEvents();
  EXPECT_FALSE(program.Viewer().dragging);
}

}  // namespace
