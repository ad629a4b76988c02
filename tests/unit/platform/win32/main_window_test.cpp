// The Win32 backend against the real window manager of the system it runs on
// (Wine's, in the Windows build's tests). Skips when there is no display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core_support.h"
#include "gfx/bitmap.h"
#include "platform/win32/main_window.h"
#include "platform/win32/win32_platform.h"

namespace {

using platform::MouseButton;

// One mouse call as the sink received it, comparable so that a test can check a whole sequence at
// once.
struct MouseEvent {
  char kind;  // 'd'own, 'm'ove, 'u'p
  MouseButton button;
  int x;
  int y;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class RecordingSink : public platform::EventSink {
 public:
  RecordingSink() : surface_(290, 334) {}
  const gfx::Bitmap& Surface() const override {
    ++surfaceReads;
    if (onSurfaceRead) onSurfaceRead();
    return surface_;
  }
  void OnMouseDown(MouseButton button, int x, int y) override { mouse.push_back({'d', button, x, y}); }
  void OnMouseMove(int x, int y) override {
    mouse.push_back({'m', MouseButton::Left, x, y});
    if (onMove) onMove();
    if (failMoves) throw std::runtime_error("move to " + std::to_string(x) + ", " + std::to_string(y));
  }
  void OnMouseUp(MouseButton button, int x, int y) override { mouse.push_back({'u', button, x, y}); }
  void OnTimer() override {
    ++ticks;
    if (onTick) onTick();
  }
  void OnDestroy() override { ++destroys; }

  bool failMoves = false;
  std::function<void()> onTick;
  std::function<void()> onMove;
  std::function<void()> onSurfaceRead;
  mutable int surfaceReads = 0;
  int ticks = 0;
  int destroys = 0;
  std::vector<MouseEvent> mouse;

 private:
  gfx::Bitmap surface_;
};

// The window this test made: other test programs running at the same time
// have windows of the same class and caption.
HWND ThisThreadsWindow() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        // TRUE goes on to the next window and FALSE stops at the first match. If nothing matches,
        // the result stays null.
        if (std::wstring(name) != L"TForm1") return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Gives each test a real window, still hidden, with a recording sink behind it. Tests that need it
// on screen call ShowMainWindow themselves.
class Win32WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    try {
      platform_.SetApplicationTitle("Miniview");
      platform_.CreateMainWindow(192, 107, 290, 334, "Form1", sink_);
    } catch (const std::exception& failure) {
      // Skipping in SetUp also keeps the test body from running, so no test works with a null
      // window.
      GTEST_SKIP() << "no window without a display: " << failure.what();
    }
    window_ = ThisThreadsWindow();
    ASSERT_NE(window_, nullptr);
  }

  RECT WindowRect() const {
    RECT rect{};
    ::GetWindowRect(window_, &rect);
    return rect;
  }
  LONG_PTR Style() const { return ::GetWindowLongPtrW(window_, GWL_STYLE); }

  // Handles events until the condition holds or five seconds have passed.
  template <class Condition>
  bool PumpUntil(Condition condition) {
    // A steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tried before any event is handled, so one that already holds returns at
    // once. The short sleep in each round keeps the wait from spinning.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform_.HandlePendingEvents();
      platform_.Sleep(5);
    }
    return true;
  }

  RecordingSink sink_;
  // Declared after the sink and so destroyed before it: the sink outlives the platform that was
  // given a reference to it.
  platform::win32::Win32Platform platform_;
  HWND window_ = nullptr;
};

TEST_F(Win32WindowTest, StartsBorderedHiddenAtItsPlace) {
  const RECT rect = WindowRect();
  EXPECT_EQ(rect.left, 192);
  EXPECT_EQ(rect.top, 107);
  // The size is the outer one, border included. The right and bottom of a RECT are exclusive, so
  // the plain difference is the size.
  EXPECT_EQ(rect.right - rect.left, 290);
  EXPECT_EQ(rect.bottom - rect.top, 334);
  EXPECT_FALSE(::IsWindowVisible(window_));
  const LONG_PTR style = Style();
  // Each style is compared with its full value, because WS_CAPTION is made of two bits and a test
  // for non-zero would pass with one of them.
  for (LONG_PTR bit : {WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_THICKFRAME})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  EXPECT_EQ(platform_.GetPosition(), (gfx::Point{192, 107}));
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[64] = {};
  ::GetWindowTextW(window, text, 64);
  return text;
}

// The task bar shows a button for a visible window that has no owner; the main
// window has one, the application window, which carries the program's title.
TEST_F(Win32WindowTest, TheTaskBarButtonIsTheApplicationWindowsWithTheProgramsTitle) {
  platform_.ShowMainWindow();
  const HWND owner = ::GetWindow(window_, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(ClassOf(owner), L"TApplication");
  EXPECT_EQ(TextOf(owner), L"Miniview");
  EXPECT_EQ(TextOf(window_), L"Form1");
  EXPECT_EQ(::GetWindow(owner, GW_OWNER), nullptr);
  EXPECT_TRUE(::IsWindowVisible(owner));
  RECT rect{};
  ::GetWindowRect(owner, &rect);
  EXPECT_EQ(rect.right - rect.left, 0) << "the application window is seen";
  EXPECT_EQ(rect.bottom - rect.top, 0) << "the application window is seen";
  // WS_EX_APPWINDOW would give the main window a task bar button of its own, and WS_EX_TOOLWINDOW
  // would take the button away from the application window.
  EXPECT_EQ(::GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  // Both windows carry the program's icon.
  EXPECT_NE(::GetClassLongPtrW(owner, GCLP_HICON), 0u);
  EXPECT_NE(::GetClassLongPtrW(window_, GCLP_HICON), 0u);
}

// The close command goes to the application window, yet it must end in exactly one destroy of the
// main window.
TEST_F(Win32WindowTest, TheTaskBarsCloseClosesTheMainWindow) {
  platform_.ShowMainWindow();
  const HWND owner = ::GetWindow(window_, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  ::SendMessageW(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(PumpUntil([&] { return sink_.destroys == 1; }));
  EXPECT_FALSE(::IsWindow(window_));
  // The event loop would end on the quit message; the tests after this one
  // run on the same thread.
  MSG quit{};
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Win32WindowTest, MinimisingHidesTheMainWindowWithTheTaskBarButtonsWindowAndRestoringShowsIt) {
  platform_.ShowMainWindow();
  const HWND owner = ::GetWindow(window_, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  ::SendMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(PumpUntil([&] { return ::IsIconic(owner) && !::IsWindowVisible(window_); }))
      << "owner iconic " << ::IsIconic(owner) << ", main visible " << ::IsWindowVisible(window_) << ", main iconic "
      << ::IsIconic(window_);
  EXPECT_FALSE(::IsIconic(window_)) << "the main window went to a minimised bar of its own";
  ::SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(PumpUntil([&] { return !::IsIconic(owner) && ::IsWindowVisible(window_); }));
  EXPECT_EQ(sink_.destroys, 0);
}

TEST_F(Win32WindowTest, ActivatingTheTaskBarButtonsWindowActivatesTheMainWindow) {
  platform_.ShowMainWindow();
  const HWND owner = ::GetWindow(window_, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  ::SetActiveWindow(owner);
  // Activation is handed on from the application window, which has no area of its own to work in.
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == window_; }));
}

TEST_F(Win32WindowTest, RemovingTheBorderKeepsPlaceAndSize) {
  platform_.ShowMainWindow();
  platform_.RemoveBorder();
  const LONG_PTR style = Style();
  EXPECT_EQ(style & WS_POPUP, WS_POPUP);
  // The mask covers all the border styles at once, so a single one left behind fails the test.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_TRUE(::IsWindowVisible(window_));
  RECT rect = WindowRect();
  EXPECT_EQ(rect.left, 192);
  EXPECT_EQ(rect.top, 107);
  EXPECT_EQ(rect.right - rect.left, 290);
  RECT client{};
  ::GetClientRect(window_, &client);
  // Without a border the client area fills the whole window, so it now equals the outer size.
  EXPECT_EQ(client.right, 290);
  EXPECT_EQ(client.bottom, 334);

  // A new size must leave the top left corner where it was.
  platform_.SetOuterSize(211, 186);
  rect = WindowRect();
  EXPECT_EQ(rect.left, 192);
  EXPECT_EQ(rect.top, 107);
  EXPECT_EQ(rect.right - rect.left, 211);
  EXPECT_EQ(rect.bottom - rect.top, 186);
}

// The window has not been shown yet, and a change of style must not bring it up.
TEST_F(Win32WindowTest, RemovingTheBorderOfAHiddenWindowKeepsItHidden) {
  platform_.RemoveBorder();
  EXPECT_FALSE(::IsWindowVisible(window_));
}

TEST_F(Win32WindowTest, MovesWhereItIsTold) {
  // A negative coordinate is a valid place, partly off the left of the screen or on another
  // monitor.
  platform_.SetPosition(-20, 300);
  EXPECT_EQ(platform_.GetPosition(), (gfx::Point{-20, 300}));
}

TEST_F(Win32WindowTest, RegionIsTheUnionOfTheRects) {
  platform_.RemoveBorder();
  // The rectangles are given as x, y, width and height: a top row four pixels long with one pixel
  // under each end. Point 1, 1 lies in the gap between them, so a region made from the bounding
  // box would fail.
  platform_.SetRegion({{0, 0, 4, 1}, {0, 1, 1, 1}, {3, 1, 1, 1}});
  // GetWindowRgn copies into a region that must already exist. The copy belongs to the test, which
  // deletes it.
  HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(window_, copy), ERROR);
  EXPECT_TRUE(::PtInRegion(copy, 0, 0));
  EXPECT_TRUE(::PtInRegion(copy, 3, 1));
  EXPECT_FALSE(::PtInRegion(copy, 1, 1));
  EXPECT_FALSE(::PtInRegion(copy, 0, 2));
  ::DeleteObject(copy);
}

TEST_F(Win32WindowTest, EmptyRegionHidesEverything) {
  platform_.SetRegion({});
  HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
  // NULLREGION means a region is set and holds nothing. ERROR would mean that no region is set,
  // and then the whole window would show.
  EXPECT_EQ(::GetWindowRgn(window_, copy), NULLREGION);
  ::DeleteObject(copy);
}

TEST_F(Win32WindowTest, HandlingPendingEventsPaintsAndReturns) {
  platform_.ShowMainWindow();
  platform_.Invalidate({0, 0, 10, 10});
  EXPECT_TRUE(PumpUntil([&] { return sink_.surfaceReads > 0; }));
  // Nothing is invalid any more: another round must come back at once.
  const int reads = sink_.surfaceReads;
  // If the paint had not validated the window, Windows would keep producing paint messages and the
  // surface would be read again.
  platform_.HandlePendingEvents();
  EXPECT_EQ(sink_.surfaceReads, reads);
}

TEST_F(Win32WindowTest, ATicksRepaintReachesTheWindowAtOnceAndAnyOtherWaitsForPaint) {
  platform_.ShowMainWindow();
  const auto nothingInvalid = [&] { return ::GetUpdateRect(window_, nullptr, FALSE) == FALSE; };
  ASSERT_TRUE(PumpUntil(nothingInvalid));

  // Outside a tick the area waits, invalid, for WM_PAINT.
  const int before = sink_.surfaceReads;
  platform_.Invalidate({0, 0, 10, 10});
  EXPECT_EQ(sink_.surfaceReads, before);
  EXPECT_FALSE(nothingInvalid());
  ASSERT_TRUE(PumpUntil(nothingInvalid));

  // A tick's frame is painted before Invalidate returns, and nothing is left
  // for WM_PAINT to paint again.
  bool ticked = false, paintedAtOnce = false, leftNothingInvalid = false;
  sink_.onTick = [&] {
    if (ticked) return;
    ticked = true;
    const int reads = sink_.surfaceReads;
    platform_.Invalidate({20, 20, 48, 48});
    paintedAtOnce = sink_.surfaceReads > reads;
    leftNothingInvalid = nothingInvalid();
  };
  platform_.StartTimer(10);
  ASSERT_TRUE(PumpUntil([&] { return ticked; }));
  EXPECT_TRUE(paintedAtOnce);
  EXPECT_TRUE(leftNothingInvalid);
}

TEST_F(Win32WindowTest, TimerTicksReachTheSink) {
  platform_.StartTimer(10);
  // Several ticks show that the timer repeats. The window stays hidden here, so ticks do not
  // depend on it being shown.
  EXPECT_TRUE(PumpUntil([&] { return sink_.ticks >= 3; }));
}

TEST_F(Win32WindowTest, MouseMessagesBecomeSinkCallsWithSignedCoordinates) {
  const auto at = [](int x, int y) {
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
  };
  ::PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, at(50, 40));
  ::PostMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, at(-3, -700));
  ::PostMessageW(window_, WM_LBUTTONUP, 0, at(53, 38));
  ::PostMessageW(window_, WM_RBUTTONDOWN, MK_RBUTTON, at(1, 2));
  ::PostMessageW(window_, WM_RBUTTONUP, 0, at(1, 2));
  ::PostMessageW(window_, WM_MBUTTONDBLCLK, MK_MBUTTON, at(3, 4));
  ::PostMessageW(window_, WM_MBUTTONUP, 0, at(3, 4));
  ::PostMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 6));
  ::PostMessageW(window_, WM_RBUTTONDBLCLK, MK_RBUTTON, at(7, 8));
  platform_.HandlePendingEvents();
  const std::vector<MouseEvent> expected{
      {'d', MouseButton::Left, 50, 40}, {'m', MouseButton::Left, -3, -700}, {'u', MouseButton::Left, 53, 38},
      {'d', MouseButton::Right, 1, 2},  {'u', MouseButton::Right, 1, 2},    {'d', MouseButton::Middle, 3, 4},
      {'u', MouseButton::Middle, 3, 4}, {'d', MouseButton::Left, 5, 6},     {'d', MouseButton::Right, 7, 8}};
  EXPECT_EQ(sink_.mouse, expected);
}

TEST_F(Win32WindowTest, EveryFailureRaisedInTheWindowProcedureIsPassedOnInTurn) {
  sink_.failMoves = true;
  // Sent, not posted: both fail inside the window procedure before the loop
  // has dispatched anything.
  ::SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  ::SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  std::vector<std::string> passedOn;
  // Each round passes on one failure, the oldest first, and the third must return normally. The
  // sends above stand outside the try block, so their failures have to be held until events are
  // handled.
  for (int i = 0; i < 3; ++i) {
    ::PostMessageW(window_, WM_NULL, 0, 0);
    try {
      platform_.HandlePendingEvents();
    } catch (const std::exception& failure) {
      passedOn.push_back(failure.what());
    }
  }
  EXPECT_EQ(passedOn, (std::vector<std::string>{"move to 1, 1", "move to 2, 2"}));
}

TEST_F(Win32WindowTest, CaptureIsTakenAndGiven) {
  platform_.ShowMainWindow();
  platform_.CapturePointer();
  EXPECT_EQ(::GetCapture(), window_);
  platform_.ReleasePointer();
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(Win32WindowTest, KeyStateIsTheQueuesHighBit) {
  // The high bit of a key's byte means it is down and the low bit that it is toggled. F1 has only
  // the low bit, so a test for non-zero would wrongly call it held.
  BYTE keys[256] = {};
  keys[platform::kVkF4] = 0x80;  // held
  keys[platform::kVkF1] = 0x01;  // toggled only
  ASSERT_TRUE(::SetKeyboardState(keys));
  EXPECT_TRUE(platform_.KeyHeld(platform::kVkF4));
  EXPECT_FALSE(platform_.KeyHeld(platform::kVkF1));
  EXPECT_FALSE(platform_.KeyHeld(platform::kVkLeft));
  // Clears the table again, or F4 would stay held for later tests on this thread.
  BYTE none[256] = {};
  ::SetKeyboardState(none);
}

TEST_F(Win32WindowTest, ATickSeesTheKeysAsItsMessageLeftThemAndTheNextTickSeesTheirChange) {
  BYTE keys[256] = {};
  keys[platform::kVkF1] = 0x01;  // toggled only
  ASSERT_TRUE(::SetKeyboardState(keys));
  std::vector<std::vector<bool>> seen;
  sink_.onTick = [&] {
    if (seen.size() >= 2) return;
    seen.push_back(
        {platform_.KeyHeld(platform::kVkF4), platform_.KeyHeld(platform::kVkF1), platform_.KeyHeld(platform::kVkLeft)});
    // Held from the next message on.
    keys[platform::kVkF4] = 0x80;
    keys[platform::kVkLeft] = 0x81;
    ::SetKeyboardState(keys);
  };
  platform_.StartTimer(10);
  EXPECT_TRUE(PumpUntil([&] { return seen.size() >= 2; }));
  BYTE none[256] = {};
  ::SetKeyboardState(none);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::vector<bool>{false, false, false}));
  EXPECT_EQ(seen[1], (std::vector<bool>{true, false, true}));
}

// The event loop while a key is held, with and without a watched folder (the
// loop's two ways of waiting). Keys come as real input (SendInput), so that
// they reach the thread's keyboard state as a user's would.
class Win32HeldKeyLoopTest : public Win32WindowTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam()) platform_.WatchFolder(folder_.Path());
    platform_.ShowMainWindow();
    ::SetForegroundWindow(window_);
    ::SetFocus(window_);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == window_; })) << "the window did not get the keyboard";
  }
  void TearDown() override {
    if (helper_.joinable()) helper_.join();
    EXPECT_FALSE(keyboardElsewhere_) << "another window had the keyboard while keys were sent";
    for (WORD key : {WORD{platform::kVkRight}, WORD{platform::kVkLeft}}) Press(key, false);
    BYTE none[256] = {};
    ::SetKeyboardState(none);
  }

  // Sends the key as the keyboard would, to the foreground window, which
  // must be this test's.
  void Press(WORD key, bool down) {
    if (::GetForegroundWindow() != window_) keyboardElsewhere_ = true;
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof input);
  }

  // What a tick sees of Right and Left.
  std::vector<bool> Keys() { return {platform_.KeyHeld(platform::kVkRight), platform_.KeyHeld(platform::kVkLeft)}; }

  // Runs the event loop with the timer at intervalMs, calling step at each
  // tick with the tick's number (1, 2, ...) until it returns false, when the
  // window is closed, which ends the loop.
  void RunTicks(int intervalMs, const std::function<bool(int)>& step) {
    bool stepping = true;
    sink_.onTick = [&] {
      if (stepping && (!step(sink_.ticks) || sink_.ticks >= 50)) {
        stepping = false;
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
      }
    };
    platform_.StartTimer(intervalMs);
    platform_.RunEventLoop();
    EXPECT_FALSE(stepping) << "the loop ended before the steps";
  }

  // Calls act on another thread after a short delay, while the loop waits
  // for the next tick.
  void SoonAfterThisTick(std::function<void()> act) {
    if (helper_.joinable()) helper_.join();
    helper_ = std::thread([act = std::move(act)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      act();
    });
  }

  coretest::TempDir folder_;
  std::thread helper_;
  std::atomic<bool> keyboardElsewhere_{false};
};

// Key input no longer wakes the loop while a key is held, yet every tick
// sees the keys as they are: what came between two ticks is taken before the
// second tick's message.
TEST_P(Win32HeldKeyLoopTest, KeysLetGoOrPressedBetweenTicksWhileOneIsHeldAreSeenByTheNextTick) {
  std::vector<std::vector<bool>> seen;
  RunTicks(300, [&](int tick) {
    seen.push_back(Keys());
    switch (tick) {
      case 1: Press(platform::kVkRight, true); return true;
      case 2:
        SoonAfterThisTick([this] {
          Press(platform::kVkRight, false);
          Press(platform::kVkLeft, true);
        });
        return true;
      case 3: SoonAfterThisTick([this] { Press(platform::kVkLeft, false); }); return true;
      default: return false;
    }
  });
  const std::vector<std::vector<bool>> expected{{false, false}, {true, false}, {false, true}, {false, false}};
  EXPECT_EQ(seen, expected);
}

using Clock = std::chrono::steady_clock;
// Messages come 30 to 90 ms after a tick, and the next tick 500 ms after it:
// one handled less than this before the next tick was left for it.
constexpr auto kHandledAtOnce = std::chrono::milliseconds(150);

// A posted, a sent and a paint message while a key is held are handled as
// soon as they come, not left for the next tick.
TEST_P(Win32HeldKeyLoopTest, OtherMessagesWhileAKeyIsHeldAreHandledAtOnce) {
  std::vector<std::pair<std::string, Clock::time_point>> handled;
  bool held = false;
  Clock::time_point nextTick;
  RunTicks(500, [&](int tick) {
    if (tick == 1) {
      Press(platform::kVkRight, true);
      return true;
    }
    if (tick == 3) {
      nextTick = Clock::now();
      return false;
    }
    held = Keys()[0];
    sink_.onMove = [&] { handled.emplace_back("move " + std::to_string(sink_.mouse.back().x), Clock::now()); };
    sink_.onSurfaceRead = [&] { handled.emplace_back("paint", Clock::now()); };
    const HWND window = window_;
    SoonAfterThisTick([window] {
      ::PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
      ::Sleep(30);
      ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(9, 10));
      ::Sleep(30);
      const RECT area{0, 0, 8, 8};
      ::InvalidateRect(window, &area, FALSE);
    });
    return true;
  });
  sink_.onMove = nullptr;
  sink_.onSurfaceRead = nullptr;
  ASSERT_TRUE(held) << "the key did not reach the window";
  EXPECT_EQ(sink_.mouse, (std::vector<MouseEvent>{{'m', MouseButton::Left, 7, 8}, {'m', MouseButton::Left, 9, 10}}));
  std::set<std::string> what;
  for (const auto& [name, at] : handled) {
    what.insert(name);
    EXPECT_GE(nextTick - at, kHandledAtOnce) << name << " waited for the tick";
  }
  EXPECT_EQ(what, (std::set<std::string>{"move 7", "move 9", "paint"}));
}

// The first key down, while none was held, is taken as it comes.
TEST_P(Win32HeldKeyLoopTest, AKeyPressedWhileNoneIsHeldIsTakenAtOnce) {
  static std::vector<Clock::time_point>* taken = nullptr;
  std::vector<Clock::time_point> takenAt;
  taken = &takenAt;
  HHOOK hook = ::SetWindowsHookExW(
      WH_KEYBOARD,
      [](int code, WPARAM key, LPARAM flags) -> LRESULT {
        const bool down = (static_cast<unsigned long>(flags) & 0x80000000ul) == 0;
        if (code == HC_ACTION && key == platform::kVkRight && down && taken != nullptr) taken->push_back(Clock::now());
        return ::CallNextHookEx(nullptr, code, key, flags);
      },
      nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  bool held = false;
  Clock::time_point nextTick;
  RunTicks(500, [&](int tick) {
    if (tick == 1) {
      EXPECT_EQ(Keys(), (std::vector<bool>{false, false}));
      SoonAfterThisTick([this] { Press(platform::kVkRight, true); });
      return true;
    }
    nextTick = Clock::now();
    held = Keys()[0];
    return false;
  });
  ::UnhookWindowsHookEx(hook);
  taken = nullptr;
  EXPECT_TRUE(held);
  ASSERT_EQ(takenAt.size(), 1u);
  EXPECT_GE(nextTick - takenAt[0], kHandledAtOnce) << "the key waited for the tick";
}

INSTANTIATE_TEST_SUITE_P(Waits, Win32HeldKeyLoopTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithAWatchedFolder" : "OnMessagesAlone";
                         });

TEST_F(Win32WindowTest, ClosingEndsTheLoopAfterOneDestroy) {
  platform_.ShowMainWindow();
  platform_.StartTimer(33);
  ::PostMessageW(window_, WM_CLOSE, 0, 0);
  platform_.RunEventLoop();
  EXPECT_EQ(sink_.destroys, 1);
  EXPECT_FALSE(::IsWindow(window_));
  // Once closed, every operation is harmless.
  platform_.Invalidate({0, 0, 1, 1});
  platform_.SetRegion({});
  platform_.HandlePendingEvents();
  // The quit message has been taken by now, so a second loop must see for itself that the window
  // is gone, or it would wait for ever.
  platform_.RunEventLoop();
}

TEST_F(Win32WindowTest, PendingEventsLeaveTheQuitForTheLoop) {
  ::PostMessageW(window_, WM_CLOSE, 0, 0);
  // This round closes the window and leaves a quit message behind. Were it swallowed here, the
  // loop below would have nothing to end on.
  platform_.HandlePendingEvents();
  EXPECT_EQ(sink_.destroys, 1);
  platform_.RunEventLoop();  // must see the quit and return
}

// What a probe saw of an error box while it was open.
struct BoxProbe {
  HWND main = nullptr;
  const RecordingSink* sink = nullptr;
  // Past this moment the box is answered even if the ticks never came, so the test fails instead
  // of hanging.
  std::chrono::steady_clock::time_point deadline;
  // Null until the box has been seen. The tests check it first, since the notes below mean nothing
  // without it.
  HWND box = nullptr;
  HWND owner = nullptr;
  bool mainEnabled = true;
  std::wstring title;
  std::wstring message;  // the longest text a control of the box gives
  RECT rect{};
  int ticksAtOpen = -1;
  int ticksWhileOpen = 0;
  int ticksWanted = 0;  // frame ticks to wait for before answering
};
// A timer callback has no parameter for data of one's own, so it finds the probe here. Set only
// while Show is running.
BoxProbe* gProbe = nullptr;

HWND ThisThreadsBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        // #32770 is the system's class for dialogs. The box exists before it appears, so an
        // invisible one is passed over until a later call.
        if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs from the box's own modal loop: notes what it sees, lets a few frame
// ticks pass, then answers the box.
void CALLBACK ProbeBox(HWND, UINT, UINT_PTR, DWORD) {
  BoxProbe& probe = *gProbe;
  // The first call that finds the box takes the notes; later calls only count ticks.
  if (probe.box == nullptr) {
    probe.box = ThisThreadsBox();
    if (probe.box == nullptr) return;
    probe.owner = ::GetWindow(probe.box, GW_OWNER);
    probe.mainEnabled = ::IsWindowEnabled(probe.main) != FALSE;
    wchar_t title[64] = {};
    ::GetWindowTextW(probe.box, title, 64);
    probe.title = title;
    ::GetWindowRect(probe.box, &probe.rect);
    ::EnumChildWindows(
        probe.box,
        [](HWND child, LPARAM found) -> BOOL {
          auto& message = *reinterpret_cast<std::wstring*>(found);
          const auto length = static_cast<std::size_t>(::SendMessageW(child, WM_GETTEXTLENGTH, 0, 0));
          // Keeps the longest text, which picks the message out from the caption of the button.
          if (length <= message.size()) return TRUE;
          // One character more than the length, for the NUL that WM_GETTEXT writes. The count it
          // returns leaves the NUL out, so the resize below drops it.
          std::wstring text(length + 1, L'\0');
          const auto got = static_cast<std::size_t>(
              ::SendMessageW(child, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
          text.resize(got);
          message = text;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&probe.message));
    probe.ticksAtOpen = probe.sink->ticks;
  }
  // Counted from the moment the box was seen, so ticks from before it opened do not help the test
  // to pass.
  probe.ticksWhileOpen = probe.sink->ticks - probe.ticksAtOpen;
  if (probe.ticksWhileOpen >= probe.ticksWanted || std::chrono::steady_clock::now() > probe.deadline)
    ::PostMessageW(probe.box, WM_COMMAND, IDOK, 0);
}

class Win32ErrorBoxTest : public Win32WindowTest {
 protected:
  // Opens an error box, lets ProbeBox watch and answer it, and returns the notes. It blocks until
  // the box has closed.
  BoxProbe Show(const std::string& title, const std::string& text, int ticksWanted) {
    BoxProbe probe;
    probe.ticksWanted = ticksWanted;
    probe.main = window_;
    probe.sink = &sink_;
    probe.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    gProbe = &probe;
    // The timer belongs to no window, so its callback runs from whichever loop dispatches this
    // thread's messages, here the box's own. It must be started first, because ShowErrorBox does
    // not return while the box is open.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &ProbeBox);
    platform_.ShowErrorBox(title, text);
    ::KillTimer(nullptr, timer);
    // The probe is a local variable, so the pointer is cleared once the timer can no longer use
    // it.
    gProbe = nullptr;
    return probe;
  }
};

TEST_F(Win32ErrorBoxTest, ABoxOverTheShownWindowIsItsOwnAndTicksRunOn) {
  platform_.ShowMainWindow();
  platform_.StartTimer(10);
  const BoxProbe probe = Show("Miniview", "Out of memory.", 3);
  ASSERT_NE(probe.box, nullptr);
  EXPECT_EQ(probe.title, L"Miniview");
  EXPECT_EQ(probe.owner, window_);
  // Windows keeps mouse input from the owner meanwhile; the timer still runs.
  EXPECT_FALSE(probe.mainEnabled);
  EXPECT_GE(probe.ticksWhileOpen, 3);
  // Closing the box must give the owner its input back.
  EXPECT_TRUE(::IsWindowEnabled(window_));
}

TEST_F(Win32ErrorBoxTest, ABoxBeforeTheWindowIsShownStandsAlone) {
  // The bytes C3 AD are the UTF-8 form of U+00ED, so the title comes out right only if it is
  // converted from UTF-8.
  const BoxProbe probe = Show("M\xC3\xADniview", "Cannot open file C:\\x\\teste0.bmp.", 0);
  ASSERT_NE(probe.box, nullptr);
  EXPECT_EQ(probe.title, L"M\u00EDniview");
  // The main window exists but is still hidden, so the box must not be tied to it.
  EXPECT_EQ(probe.owner, nullptr);
}

// A message of any length (a layout line of 300,000 digits) comes up in a box
// that fits on the screen, showing the message's beginning and end; its text
// control gives whoever asks the whole message.
TEST_F(Win32ErrorBoxTest, ALongMessageShowsCutInABoxOnTheScreenAndItsControlGivesItWhole) {
  const std::string text = "'" + std::string(300000, '7') + "' is not a valid integer value.";
  const BoxProbe probe = Show("Miniview", text, 0);
  ASSERT_NE(probe.box, nullptr);
  EXPECT_EQ(probe.message.size(), text.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print 300,000 digits. The text is
  // plain ASCII, so widening it character by character is exact.
  EXPECT_TRUE(probe.message == std::wstring(text.begin(), text.end())) << "not the exact message";
  EXPECT_LE(probe.rect.right - probe.rect.left, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(probe.rect.bottom - probe.rect.top, ::GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Win32ErrorBoxTest, AShortMessageIsShownAndGivenAsItIs) {
  const BoxProbe probe = Show("Miniview", "Cannot open file C:\\x\\teste.def.", 0);
  ASSERT_NE(probe.box, nullptr);
  EXPECT_EQ(probe.message, L"Cannot open file C:\\x\\teste.def.");
}

// A window closed while pending events are handled leaves its quit message for
// the event loop, which must take it even though the window is gone already:
// left in the queue it would end the next modal loop at once, and a box shown
// afterwards (here, or in the next test on this thread) would close unseen.
TEST_F(Win32ErrorBoxTest, ABoxAfterTheLoopHasEndedOnAClosedWindowStaysUntilAnswered) {
  ::PostMessageW(window_, WM_CLOSE, 0, 0);
  platform_.HandlePendingEvents();
  ASSERT_EQ(sink_.destroys, 1);
  platform_.RunEventLoop();
  MSG quit{};
  // Only looks at the queue and takes nothing out, so the box below meets the queue just as the
  // loop left it.
  EXPECT_FALSE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the quit message was left";
  const BoxProbe probe = Show("Miniview", "Out of memory.", 0);
  EXPECT_NE(probe.box, nullptr) << "the box closed before it was seen";
}

TEST(Win32Platform, ExecutablePathIsTheRunningProgram) {
  platform::win32::Win32Platform platform;
  const std::string path = platform.ExecutablePath();
  ASSERT_GT(path.size(), 3u);
  // The second and third characters follow a drive letter, which shows that the path is absolute.
  EXPECT_EQ(path.substr(1, 2), ":\\");
  EXPECT_NE(path.find("win32_backend_tests"), std::string::npos);
}

}  // namespace
