// The X11 backend's own edges, each against a private Xvfb: X errors outside a
// trap, the window's position when a window manager changes or refuses a move.
// The test itself plays the window manager where one is needed.
#include <gtest/gtest.h>
// Xlib's macros (None, Bool) after GoogleTest, which has names of the same spelling.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "gfx/bitmap.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_message_box.h"
#include "platform/x11/x11_text_fonts.h"
#include "platform/key_codes.h"
#include "platform/x11/x11_platform.h"
#include "wait_for.h"
#include "window_probe.h"
#include "x_server.h"

namespace gfx {
// Stands in namespace gfx so that argument-dependent lookup finds it when GoogleTest prints a
// Point in a failed check.
std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }
}  // namespace gfx

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives each test a server and a temporary folder of its own, so windows, properties and error
// handling of one test do not meet those of another.
class XBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/miniview-x11-backend.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    work_ = pattern;
    server_ = std::make_unique<e2e::XServer>(e2e::WindowManager::Bare, work_);
  }
  void TearDown() override {
    // The server was given this folder to work in, so it goes before the folder does.
    server_.reset();
    // With an error code remove_all does not throw over a file it cannot delete.
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }
  // Opens a new connection on each call, and gives null when the server cannot be reached.
  platform::x11::DisplayPtr Connect() const { return platform::x11::DisplayPtr(XOpenDisplay(server_->Name().c_str())); }

  std::string work_;
  std::unique_ptr<e2e::XServer> server_;
};

// --- X errors ---------------------------------------------------------------

TEST_F(XBackendTest, AnErrorOutsideATrapIsReportedWithItsTextAndRequest) {
  const platform::x11::DisplayPtr display = Connect();
  ASSERT_TRUE(display);
  platform::x11::InstallErrorHandler(display.get());
  const Window none = 0x3fffff0;  // no client's window

  ::testing::internal::CaptureStderr();
  XMapWindow(display.get(), none);
  // XMapWindow has no reply and may still sit in Xlib's buffer. XSync sends it and waits, so the
  // error handler has run before the captured text is fetched.
  XSync(display.get(), False);
  const std::string reported = ::testing::internal::GetCapturedStderr();

  // In 8.0 the 8 is the core protocol's number for MapWindow, and 0 is the minor code, which core
  // requests do not use.
  EXPECT_EQ(reported, "X error: BadWindow (invalid Window parameter), request X_MapWindow (8.0), resource 0x3fffff0\n");
}

TEST_F(XBackendTest, AnErrorInsideATrapIsTheTrapsResultAndNotReported) {
  const platform::x11::DisplayPtr display = Connect();
  ASSERT_TRUE(display);
  platform::x11::InstallErrorHandler(display.get());

  ::testing::internal::CaptureStderr();
  int code = 0;
  {
    platform::x11::ErrorTrap trap(display.get());
    XMapWindow(display.get(), 0x3fffff0);
    // Has to be called while the trap lives: it is what returns the error code of the failed map
    // request.
    code = trap.Sync();
  }
  EXPECT_EQ(code, BadWindow);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Describes an error event filled in by hand, so no Shape request has to fail. The server hands
// out an extension's major opcode at run time, which is why the expected text is built from the
// queried number; minor code 1 is the extension's ShapeRectangles request.
TEST_F(XBackendTest, AnExtensionsRequestIsNamedByTheExtension) {
  const platform::x11::DisplayPtr display = Connect();
  ASSERT_TRUE(display);
  platform::x11::InstallErrorHandler(display.get());
  int shape = 0, event = 0, error = 0;
  ASSERT_TRUE(XQueryExtension(display.get(), "SHAPE", &shape, &event, &error));
  XErrorEvent failed{};
  failed.error_code = BadWindow;
  failed.request_code = static_cast<unsigned char>(shape);
  failed.minor_code = 1;
  failed.resourceid = 0x2a;
  EXPECT_EQ(platform::x11::DescribeError(display.get(), failed),
            "X error: BadWindow (invalid Window parameter), request X_ShapeRectangles (" + std::to_string(shape) +
                ".1), resource 0x2a");
}

// --- the message box's text ---------------------------------------------------

// A path as a new user might have it: Latin letters with accents and Japanese
// (a CJK font is among the test packages, as on any desktop that shows them).
const std::string kWorldPath = "Cannot open file /home/ana/skïn ñ 日本/teste0.bmp.";

TEST_F(XBackendTest, EveryCharacterOfAMessageHasAFontThatDrawsIt) {
  const platform::x11::DisplayPtr display = Connect();
  ASSERT_TRUE(display);
  platform::x11::TextFonts fonts(display.get(), DefaultScreen(display.get()), "sans-serif:pixelsize=13");
  // Asserted first, because the checks below are about fonts drawn through Xft.
  ASSERT_TRUE(fonts.UsesXft());
  EXPECT_TRUE(fonts.Covers(kWorldPath));
  EXPECT_TRUE(fonts.Covers("日本"));
  // Two characters have to come out wider than one, which shows that the second adds to the width.
  EXPECT_GT(fonts.Advance("日本"), fonts.Advance("日"));
}

// Fontconfig with no fonts at all, for the life of one test.
class NoFonts {
 public:
  // Points Fontconfig at a file that lists no font folders. Fontconfig keeps its configuration
  // once loaded, so it is made to read it again here, and once more in the destructor after the
  // variable is back. Both changes hold for the whole process.
  explicit NoFonts(const std::string& dir) : config_(dir + "/no-fonts.conf") {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Fontconfig reads it.
    std::ofstream(config_) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    if (old) saved_ = old;
    setenv("FONTCONFIG_FILE", config_.c_str(), 1);
    FcInitReinitialize();
  }
  NoFonts(const NoFonts&) = delete;
  NoFonts& operator=(const NoFonts&) = delete;
  ~NoFonts() {
    if (saved_.empty()) {
      unsetenv("FONTCONFIG_FILE");
    } else {
      setenv("FONTCONFIG_FILE", saved_.c_str(), 1);
    }
    FcInitReinitialize();
  }

 private:
  std::string config_;
  std::string saved_;
};

TEST_F(XBackendTest, WithNoFontTheBoxStillShowsAndTheMessageGoesToStandardError) {
  const platform::x11::DisplayPtr display = Connect();
  ASSERT_TRUE(display);
  // Declared before the box, so the box is destroyed while the empty configuration is still in
  // force.
  NoFonts none(work_);
  const platform::x11::Atoms atoms(display.get());
  ::testing::internal::CaptureStderr();
  // The constructor alone must write the message: the capture ends before Show is called.
  platform::x11::MessageBoxWindow box(display.get(), atoms, 0, true, "miniview", kWorldPath);
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported, "miniview: " + kWorldPath + "\n");
  ASSERT_NE(box.Handle(), 0u);
  EXPECT_FALSE(box.Answered());

  box.Show({});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  XWindowAttributes attrs{};
  // Each XGetWindowAttributes call is a round trip on the box's own connection, so it also sends
  // out requests that Show left in the buffer. The short pauses and the deadline keep a box that
  // does not appear from hanging the test.
  while (XGetWindowAttributes(display.get(), box.Handle(), &attrs) && attrs.map_state != IsViewable &&
         std::chrono::steady_clock::now() < deadline) {
    usleep(2000);
  }
  EXPECT_EQ(attrs.map_state, IsViewable);
}

// --- moves under a window manager -------------------------------------------

class QuietSink : public platform::EventSink {
 public:
  // The same size as the main window that MovesUnderAWindowManager creates.
  QuietSink() : surface_(290, 334) {}
  const gfx::Bitmap& Surface() const override { return surface_; }
  void OnMouseDown(platform::MouseButton, int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnMouseUp(platform::MouseButton, int, int) override {}
  void OnTimer() override {}
  void OnDestroy() override {}

 private:
  gfx::Bitmap surface_;
};

// A window manager of the test's own: it maps what asks to be mapped, places
// moved windows where its policy says, and tells each window its place with a
// synthetic ConfigureNotify, as ICCCM asks.
class TestWindowManager {
 public:
  using Policy = std::function<XPoint(XPoint asked)>;

  // Selecting SubstructureRedirect on the root makes this connection the window manager: other
  // clients' requests to map or configure the root's children arrive here as events and take no
  // effect until Serve carries them out. The property naming a check window is how clients learn
  // that a window manager runs.
  explicit TestWindowManager(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    Display* d = display_.get();
    root_ = DefaultRootWindow(d);
    XSelectInput(d, root_, SubstructureRedirectMask | SubstructureNotifyMask);
    check_ = XCreateSimpleWindow(d, root_, 0, 0, 1, 1, 0, 0, 0);
    const Atom supporting = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    // Format 32 data is passed as longs, and a Window is an unsigned long, so its address can be
    // handed over directly.
    XChangeProperty(d, root_, supporting, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check_), 1);
    // After this the redirection is in force, so a client that connects later cannot slip past it.
    XSync(d, False);
  }

  void SetPolicy(Policy policy) { policy_ = std::move(policy); }

  // Handles every request that has come so far.
  void Serve() {
    Display* d = display_.get();
    // Fetches the events the server has already sent, so that XPending sees them.
    XSync(d, False);
    while (XPending(d) > 0) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == MapRequest) {
        // The server does not redirect the requests of the client that holds the redirection, so
        // this maps the window for real.
        XMapWindow(d, ev.xmaprequest.window);
      } else if (ev.type == ConfigureRequest) {
        const XConfigureRequestEvent& r = ev.xconfigurerequest;
        XWindowAttributes now{};
        XGetWindowAttributes(d, r.window, &now);
        XPoint place{static_cast<short>(now.x), static_cast<short>(now.y)};
        // A request that changes just the size keeps the present place and does not consult the
        // policy.
        if (r.value_mask & (CWX | CWY)) {
          // A coordinate the request leaves out is filled in from the present place, so the policy
          // sees a whole point.
          place = policy_({static_cast<short>(r.value_mask & CWX ? r.x : now.x),
                           static_cast<short>(r.value_mask & CWY ? r.y : now.y)});
        }
        XWindowChanges changes{};
        changes.x = place.x;
        changes.y = place.y;
        changes.width = r.value_mask & CWWidth ? r.width : now.width;
        changes.height = r.value_mask & CWHeight ? r.height : now.height;
        XConfigureWindow(d, r.window, CWX | CWY | CWWidth | CWHeight, &changes);
        // Sent even when the place did not change. For a refused move the server itself reports
        // nothing, because nothing moved, and this notice is how the program learns where its
        // window stayed.
        Tell(r.window, place, changes.width, changes.height);
      }
    }
    XSync(d, False);
  }

  // Moves the window itself (the user moved it through the frame, say).
  void Move(Window window, XPoint place) {
    Display* d = display_.get();
    XWindowAttributes now{};
    XGetWindowAttributes(d, window, &now);
    XMoveWindow(d, window, place.x, place.y);
    Tell(window, place, now.width, now.height);
    XSync(d, False);
  }

 private:
  // Sends the notice to clients that selected StructureNotify on the window. The windows here are
  // direct children of the root, so the place is in root coordinates, as a synthetic
  // ConfigureNotify has to give it.
  void Tell(Window window, XPoint place, int width, int height) {
    XEvent notice{};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.event = window;
    notice.xconfigure.window = window;
    notice.xconfigure.x = place.x;
    notice.xconfigure.y = place.y;
    notice.xconfigure.width = width;
    notice.xconfigure.height = height;
    XSendEvent(display_.get(), window, False, StructureNotifyMask, &notice);
  }

  // A connection of its own, since redirection goes by client: on the backend's connection the
  // backend's requests would not be redirected.
  platform::x11::DisplayPtr display_;
  Window root_ = 0;
  Window check_ = 0;
  Policy policy_ = [](XPoint asked) { return asked; };
};

class MovesUnderAWindowManager : public XBackendTest {
 protected:
  void SetUp() override {
    XBackendTest::SetUp();
    // The window manager stands before the backend connects, so the main window's first map
    // request already goes through it.
    wm_ = std::make_unique<TestWindowManager>(server_->Name());
    platform_ = std::make_unique<platform::x11::X11Platform>(Connect());
    platform_->CreateMainWindow(192, 107, 290, 334, "Form1", sink_);
    platform_->ShowMainWindow();
    probe_ = Connect();
    // The window has to be on the screen before a test moves it; the map request waits until Serve
    // answers it.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(); }));
  }
  void TearDown() override {
    // All three connections close before the base class stops the server they talk to.
    platform_.reset();
    wm_.reset();
    probe_.reset();
    XBackendTest::TearDown();
  }

  // Lets the window manager and the backend answer each other until the
  // condition holds or 10 s have passed; whether it holds.
  bool PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      wm_->Serve();
      platform_->HandlePendingEvents();
      if (condition()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      usleep(1000);
    }
  }
  bool PumpUntilAt(gfx::Point place) {
    return PumpUntil([&] { return platform_->GetPosition() == place; });
  }

  bool Viewable() {
    const Window window = MainWindow();
    XWindowAttributes attrs{};
    return window != 0 && XGetWindowAttributes(probe_.get(), window, &attrs) && attrs.map_state == IsViewable;
  }

  Window MainWindow() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(probe_.get(), DefaultRootWindow(probe_.get()), &root, &parent, &children, &count);
    Window found = 0;
    const Atom pidAtom = XInternAtom(probe_.get(), "_NET_WM_PID", False);
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type = None;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(probe_.get(), children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                             &data) == Success &&
          data) {
        if (n == 1 && *reinterpret_cast<long*>(data) == getpid()) found = children[i];
        XFree(data);
      }
    }
    if (children) XFree(children);
    return found;
  }

  // Declared before the backend that was handed it, so it is destroyed after it.
  QuietSink sink_;
  std::unique_ptr<TestWindowManager> wm_;
  std::unique_ptr<platform::x11::X11Platform> platform_;
  platform::x11::DisplayPtr probe_;
};

TEST_F(MovesUnderAWindowManager, AMoveTheWindowManagerChangesGivesThePlaceItChose) {
  // Shifts each requested place by 20 to the right, so asking for (100, 100) has to end at (120,
  // 100).
  wm_->SetPolicy([](XPoint asked) { return XPoint{static_cast<short>(asked.x + 20), asked.y}; });
  platform_->SetPosition(100, 100);
  EXPECT_TRUE(PumpUntilAt({120, 100})) << platform_->GetPosition();
}

TEST_F(MovesUnderAWindowManager, AMoveTheWindowManagerRefusesLeavesThePlaceItHad) {
  // Answers with the place the window was created at, so the window does not move and the
  // synthetic notice alone tells the backend.
  wm_->SetPolicy([](XPoint) { return XPoint{192, 107}; });
  platform_->SetPosition(100, 100);
  EXPECT_TRUE(PumpUntilAt({192, 107})) << platform_->GetPosition();
}

TEST_F(MovesUnderAWindowManager, AnOutsideMoveAfterAChangedOneIsFollowed) {
  wm_->SetPolicy([](XPoint asked) { return XPoint{asked.x, static_cast<short>(asked.y + 7)}; });
  platform_->SetPosition(100, 100);
  // Lets the changed move settle, from (100, 100) to (100, 107), so that the next notice is about
  // the outside move. The check that counts is the last one.
  PumpUntilAt({100, 107});
  wm_->Move(MainWindow(), {300, 200});
  EXPECT_TRUE(PumpUntilAt({300, 200})) << platform_->GetPosition();
}

// Five moves go out, x from 100 to 140, without the backend handling events in between. The window
// manager then serves what has arrived and moves the window itself, so the backend finds its own
// moves' notices queued together with the outside one. It must not take that last notice for an
// answer to its own request.
TEST_F(MovesUnderAWindowManager, MovesItTakesAsAskedEndWhereTheLastOneWentAndLaterOutsideMovesCount) {
  for (int x = 100; x <= 140; x += 10) platform_->SetPosition(x, 50);
  wm_->Serve();
  wm_->Move(MainWindow(), {10, 20});
  EXPECT_TRUE(PumpUntilAt({10, 20})) << platform_->GetPosition();
}

// --- a surface in memory shared with the server ----------------------------

class SurfaceSink : public platform::EventSink {
 public:
  const gfx::Bitmap& Surface() const override { return surface; }
  void OnMouseDown(platform::MouseButton, int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnMouseUp(platform::MouseButton, int, int) override {}
  void OnTimer() override {
    if (onTimer) onTimer();
  }
  void OnDestroy() override {}

  gfx::Bitmap surface;
  std::function<void()> onTimer;
};

// The backend's window once the server shows it (found by its size), the
// backend handling its events meanwhile; 0 when it is not shown within 10 s.
Window ShownWindow(platform::x11::X11Platform& x11, Display* probe, int width, int height) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    x11.HandlePendingEvents();
    Window root = 0, parent = 0, *children = nullptr, window = 0;
    unsigned count = 0;
    XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attrs{};
      if (XGetWindowAttributes(probe, children[i], &attrs) && attrs.map_state == IsViewable && attrs.width == width &&
          attrs.height == height)
        window = children[i];
    }
    if (children) XFree(children);
    if (window != 0) return window;
    usleep(2000);
  }
  return 0;
}

// The window's pixels as the server holds them, in display colours.
gfx::Bitmap WindowPixels(Display* display, Window window, int width, int height) {
  gfx::Bitmap pixels(width, height);
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.SetPixel(x, y, static_cast<gfx::Colour>(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return pixels;
}

TEST_F(XBackendTest, ASurfaceOfTheBackendsOwnShowsEachFrameAsDrawnAndOutlivesTheBackend) {
  constexpr int kWidth = 120, kHeight = 90;
  SurfaceSink sink;
  auto x11 = std::make_unique<platform::x11::X11Platform>(Connect());
  x11->CreateMainWindow(10, 10, kWidth, kHeight, "Form1", sink);
  sink.surface = x11->CreateSurface(kWidth, kHeight);
  ASSERT_EQ(sink.surface.Width(), kWidth);
  ASSERT_EQ(sink.surface.Height(), kHeight);
  x11->ShowMainWindow();

  const platform::x11::DisplayPtr probe = Connect();
  const Window window = ShownWindow(*x11, probe.get(), kWidth, kHeight);
  ASSERT_NE(window, 0u);

  // Frame after frame drawn into the same memory: each shows whole, none
  // mixed with the one before.
  for (const gfx::Colour colour : {gfx::MakeColour(200, 30, 40), gfx::MakeColour(10, 160, 220), gfx::kWhite}) {
    gfx::Bitmap expected(kWidth, kHeight);
    expected.FillRect({0, 0, kWidth, kHeight}, colour);
    expected.FillRect({30, 20, 40, 30}, colour ^ 0x00FFFFFF);
    sink.surface.CopyRect({0, 0, kWidth, kHeight}, expected, {0, 0, kWidth, kHeight});
    x11->Invalidate({0, 0, kWidth, kHeight});
    x11->HandlePendingEvents();
    XSync(probe.get(), False);
    const gfx::Bitmap shown = WindowPixels(probe.get(), window, kWidth, kHeight);
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{119, 89}, std::pair{30, 20}, std::pair{69, 49}, std::pair{70, 50}})
      EXPECT_EQ(shown.PixelAt(x, y), expected.PixelAt(x, y)) << "at " << x << ", " << y;
  }

  // A small part (a sprite's places) is shown alone, with the pixels it had
  // when it was shown: the next frame may be drawn into the surface at once.
  // The last frame is white there.
  const gfx::Rect part{80, 55, 20, 10};
  const gfx::Colour drawn = gfx::MakeColour(90, 200, 20);
  sink.surface.FillRect({0, 0, kWidth, kHeight}, drawn);
  x11->Invalidate(part);
  x11->HandlePendingEvents();
  sink.surface.FillRect({0, 0, kWidth, kHeight}, gfx::kBlack);
  gfx::Bitmap shown;
  const bool partShown = e2e::WaitFor(
      [&] {
        shown = WindowPixels(probe.get(), window, kWidth, kHeight);
        return shown.PixelAt(80, 55) != gfx::kWhite;
      },
      e2e::Scaled(2s));
  ASSERT_TRUE(partShown);
  for (const auto& [x, y] : {std::pair{80, 55}, std::pair{99, 64}})
    EXPECT_EQ(shown.PixelAt(x, y), drawn) << "at " << x << ", " << y;
  for (const auto& [x, y] : {std::pair{79, 55}, std::pair{100, 64}, std::pair{80, 54}, std::pair{99, 65}})
    EXPECT_EQ(shown.PixelAt(x, y), gfx::kWhite) << "at " << x << ", " << y;

  // The display's connection goes first; the surface's pixels stay the
  // program's until the surface goes.
  x11.reset();
  sink.surface.FillRect({0, 0, kWidth, kHeight}, gfx::kBlack);
  EXPECT_EQ(sink.surface.PixelAt(5, 5), gfx::kBlack);
}

// --- keys held while the timer runs -----------------------------------------

// While a key is held the loop reads the connection only when a tick is due,
// not at each of the server's repeats; what came meanwhile is still handled
// before the tick, so a tick never sees a key that was let go before it.
TEST_F(XBackendTest, ATickAfterAHeldKeyIsLetGoSeesItLetGo) {
  SurfaceSink sink;
  auto x11 = std::make_unique<platform::x11::X11Platform>(Connect());
  x11->CreateMainWindow(10, 10, 60, 40, "Form1", sink);
  x11->ShowMainWindow();
  const platform::x11::DisplayPtr probe = Connect();
  const Window window = ShownWindow(*x11, probe.get(), 60, 40);
  ASSERT_NE(window, 0u);
  Display* d = probe.get();
  const KeyCode right = XKeysymToKeycode(d, XK_Right);
  const auto send = [&](bool down) {
    XTestFakeKeyEvent(d, right, down ? True : False, CurrentTime);
    XSync(d, False);  // the server has sent the event on when this returns
  };

  // Each round: pressed at one tick and held for a few (long enough for the
  // server to repeat it), let go inside a tick; the next tick must see it up.
  int tick = 0, wrong = 0, heldSeen = 0;
  constexpr int kRounds = 6, kHeldTicks = 12;
  sink.onTimer = [&] {
    const int phase = tick % (kHeldTicks + 2);
    const bool held = x11->KeyHeld(platform::kVkRight);
    if (phase == 1 && held) ++heldSeen;
    if (phase == kHeldTicks + 1 && held) ++wrong;  // the tick after the release
    if (phase == 0) send(true);
    if (phase == kHeldTicks) send(false);
    if (++tick == kRounds * (kHeldTicks + 2)) {
      e2e::SendDeleteWindow(d, window);
    }
  };
  x11->StartTimer(20);
  x11->RunEventLoop();
  EXPECT_EQ(tick, kRounds * (kHeldTicks + 2));
  EXPECT_EQ(heldSeen, kRounds) << "a tick after the press saw the key up";
  EXPECT_EQ(wrong, 0) << "ticks that saw the key still held after it was let go";
}

}  // namespace
