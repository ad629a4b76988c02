/*
 * Creates the application on the given platform, then the form through it, keeping only a plain
 * pointer that does not own the form.
 */
#include "app/program_start.h"

#include "app/tform1.h"

namespace app {

StartedProgram CreateProgram(platform::Platform& os) {
  StartedProgram program;
  program.application = std::make_unique<ui::Application>(os);
  program.form = &program.application->CreateForm<TForm1>();
  return program;
}

StartedProgram StartProgram(platform::Platform& os) {
  StartedProgram program = CreateProgram(os);
  program.application->ShowMainForm();
  return program;
}

}  // namespace app
