#pragma once
// Starting the program: the application object on a platform and its one form,
// TForm1, whose creation reads the set beside the executable. main() starts it
// so on the desktop, and every run without one (the headless session, the skin
// makers' watch, the start-up fuzz target, the tests) starts it the same way.
#include <memory>

#include "platform/platform.h"
#include "ui/application.h"

namespace app {

class TForm1;

struct StartedProgram {
  std::unique_ptr<ui::Application> application;
  TForm1* form = nullptr;  // the application's main form
};

// The application with its form created, the window not shown yet. A set that
// fails to start shows its box and leaves the form as start-up left it; only a
// window that cannot be made throws.
StartedProgram CreateProgram(platform::Platform& os);

// CreateProgram, then the main window shown, as Application::Run shows it
// before its event loop.
StartedProgram StartProgram(platform::Platform& os);

}  // namespace app
