// The application object's failure display: the program's title, the text with
// its full stop, one box at a time with the form's ticks and pointer events
// held back while it is open, and the loop carrying on afterwards.
#include <gtest/gtest.h>

#include <new>

#include "base/failure.h"
#include "fake_platform.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/failure_text.h"
#include "ui/program_title.h"
#include "ui/timer.h"

namespace {

using platform::fake::FakePlatform;

TEST(ProgramTitle, FileNameWithoutFolderOrExtensionRestInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\MINIVIEW.EXE", "Miniview"},
      {"/usr/local/bin/miniview", "miniview"},
      {"/opt/x/MiniView.Old.exe", "Miniview"},
      {"C:\\dir.d/tool.exe", "tool"},
      {"relative\\sub/ABC", "Abc"},
      {"noext", "noext"},
      {"/opt/.hidden", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(ui::ProgramTitle(path), title) << path;
}

TEST(FailureText, FullStopOnlyAfterACharacterAboveIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"Bitmap image is not valid", "Bitmap image is not valid."},
      {"Cannot open file /a/teste0.bmp", "Cannot open file /a/teste0.bmp."},
      {"List index out of bounds (6)", "List index out of bounds (6)"},
      {"ends in a stop.", "ends in a stop."},
      {"ends in a dash -", "ends in a dash -"},  // '-' lies just below '.'
      {"ends in a slash /", "ends in a slash /."},
      {"'7 ' is not a valid integer value", "'7 ' is not a valid integer value."},
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9."},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(ui::FailureText(message), text) << message;
}

// A form with one timer and one picture with mouse handlers, both countable
// and able to fail.
class ProbeForm : public ui::Form {
 public:
  explicit ProbeForm(ui::Application& application)
      : ui::Form(application, "Probe", {10, 20, 100, 80}, 0x808080),
        picture(*this, nullptr, "picture", {0, 0, 100, 80}),
        frameTimer(*this, 33, true) {
    frameTimer.onTimer = [this] {
      ++ticks;
      if (failTicks) throw base::Failure("Tick failed");
    };
    picture.onMouseDown = [this](platform::MouseButton, int, int) { ++presses; };
    picture.onMouseMove = [this](int, int) { ++moves; };
    picture.onMouseUp = [this](platform::MouseButton, int, int) { ++releases; };
  }
  ui::PictureControl picture;
  ui::Timer frameTimer;
  int ticks = 0;
  int presses = 0;
  int moves = 0;
  int releases = 0;
  bool failTicks = false;
};

TEST(FailureDisplay, RepeatingTickFailureShowsOneBoxAtATime) {
  FakePlatform os;
  os.SetExecutablePath("C:\\Games\\MINIVIEW.EXE");
  ui::Application application(os);
  ProbeForm& form = application.CreateForm<ProbeForm>();
  application.ShowMainForm();
  form.failTicks = true;

  int ticksWhileOpen = 0;
  os.SetErrorBoxHook([&](const platform::fake::ErrorBox&) {
    // The box stays open for half a second; ticks keep falling due and the
    // user clicks the window meanwhile.
    const int before = form.ticks;
    os.QueueMouseDown(platform::MouseButton::Left, 5, 5);
    os.QueueMouseMove(6, 6);
    os.QueueMouseUp(platform::MouseButton::Left, 6, 6);
    os.AdvanceTime(500);
    ticksWhileOpen += form.ticks - before;
  });

  os.AdvanceTime(33);
  ASSERT_EQ(os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(os.ErrorBoxes()[0].title, "Miniview");
  EXPECT_EQ(os.ErrorBoxes()[0].text, "Tick failed.");
  EXPECT_EQ(ticksWhileOpen, 0);
  EXPECT_EQ(os.ErrorBoxOpen(), 0);
  // The timer went on firing meanwhile; the ticks were skipped, the pointer
  // events dropped, and none of them is delivered later.
  EXPECT_GT(os.TicksFired(), 10);
  EXPECT_EQ(form.presses + form.moves + form.releases, 0);
  EXPECT_FALSE(os.Captured());

  // The loop carries on: the next tick runs, fails, and shows the next box.
  os.SetErrorBoxHook({});
  form.failTicks = false;
  const int before = form.ticks;
  os.AdvanceTime(33);
  EXPECT_EQ(form.ticks, before + 1);
  EXPECT_EQ(os.ErrorBoxes().size(), 1u);
  os.QueueMouseDown(platform::MouseButton::Left, 5, 5);
  os.DeliverPendingEvents();
  EXPECT_EQ(form.presses, 1);
}

TEST(FailureDisplay, EveryFailingTickShowsItsOwnBoxAfterTheLastClosed) {
  FakePlatform os;
  ui::Application application(os);
  ProbeForm& form = application.CreateForm<ProbeForm>();
  application.ShowMainForm();
  form.failTicks = true;
  os.AdvanceTime(99);
  EXPECT_EQ(os.ErrorBoxes().size(), 3u);
  EXPECT_EQ(form.ticks, 3);
}

TEST(FailureDisplay, PointerCaptureEndsWhenABoxOpens) {
  FakePlatform os;
  ui::Application application(os);
  ProbeForm& form = application.CreateForm<ProbeForm>();
  application.ShowMainForm();
  os.QueueMouseDown(platform::MouseButton::Left, 5, 5);
  os.DeliverPendingEvents();
  EXPECT_TRUE(os.Captured());
  form.failTicks = true;
  os.AdvanceTime(33);
  EXPECT_EQ(os.ErrorBoxes().size(), 1u);
  EXPECT_FALSE(os.Captured());
}

class FailingStartForm : public ui::Form {
 public:
  explicit FailingStartForm(ui::Application& application) : ui::Form(application, "F", {0, 0, 10, 10}, 0) {
    onCreate = [] { throw std::bad_alloc(); };
  }
};

TEST(FailureDisplay, OutOfMemoryIsShownInTheProgramsWords) {
  FakePlatform os;
  ui::Application application(os);
  application.CreateForm<FailingStartForm>();
  ASSERT_EQ(os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(os.ErrorBoxes()[0].title, "miniview");
  EXPECT_EQ(os.ErrorBoxes()[0].text, "Out of memory.");
  EXPECT_FALSE(os.Visible());
}

TEST(FailureDisplay, AWindowThatCannotBeCreatedIsShownThenEndsTheProgram) {
  FakePlatform os;
  os.SetExecutablePath("/opt/miniview/MiniView.bin");
  os.SetCreateMainWindowFailure("No true-colour visual on this display");
  ui::Application application(os);
  EXPECT_EQ(os.ApplicationTitle(), "Miniview");
  EXPECT_THROW(application.CreateForm<ProbeForm>(), base::Failure);
  ASSERT_EQ(os.ErrorBoxes().size(), 1u);
  EXPECT_EQ(os.ErrorBoxes()[0].title, "Miniview");
  EXPECT_EQ(os.ErrorBoxes()[0].text, "No true-colour visual on this display.");
}

}  // namespace
