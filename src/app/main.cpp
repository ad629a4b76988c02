// The program entry: the native platform, the application object, the main
// window, the event loop.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/program_start.h"
#include "platform/platform.h"
#include "platform/startup_heap.h"

int main() {
  platform::KeepLargeBlocksInTheHeap();
  std::unique_ptr<platform::Platform> os;
  try {
    os = platform::CreateNativePlatform();
  } catch (const std::exception& failure) {
    // No desktop to show a box on (no display, for one): say so and stop.
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  try {
    const app::StartedProgram program = app::CreateProgram(*os);
    platform::ReleaseStartUpHeap();
    program.application->Run();
  } catch (const std::exception& failure) {
    // The main window could not be created (the application has shown its box
    // already), or the platform failed outside every handler. Losing the
    // display does not come here: Xlib's I/O error handler ends the process.
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
