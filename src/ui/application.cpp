#include "ui/application.h"

#include <exception>
#include <new>

#include "base/failure.h"
#include "ui/failure_text.h"
#include "ui/form.h"
#include "ui/program_title.h"

namespace ui {

Application::Application(platform::Platform& platform) : platform_(platform) {
  try {
    exeName_ = platform_.ExecutablePath();
  } catch (const base::Failure& failure) {
    exeNameFailure_ = failure.what();
  }
  title_ = ProgramTitle(exeName_);
  platform_.SetApplicationTitle(title_);
}

const std::string& Application::ExeName() const {
  if (!exeNameFailure_.empty()) throw base::Failure(exeNameFailure_);
  return exeName_;
}

Application::~Application() = default;

void Application::AdoptMainForm(std::unique_ptr<Form> form) {
  mainForm_ = std::move(form);
  try {
    mainForm_->CreateHandle();
  } catch (const std::exception& failure) {
    // Without its window the program has nothing to run: the box says why,
    // then the failure ends the program.
    ShowFailure(failure.what());
    throw;
  }
  Dispatch([this] { mainForm_->DoCreate(); });
}

void Application::ShowMainForm() {
  if (mainForm_) mainForm_->Show();
}

void Application::Run() {
  if (!mainForm_) return;
  ShowMainForm();
  platform_.RunEventLoop();
}

void Application::Dispatch(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::bad_alloc&) {
    ShowFailure(base::kOutOfMemory);
  } catch (const std::exception& failure) {
    ShowFailure(failure.what());
  }
}

void Application::ShowFailure(const std::string& message) {
  // A box opened from inside another box's wait (a nested dispatch) still shows;
  // only the main form's own input is held back meanwhile.
  const bool wasShowing = showingFailure_;
  showingFailure_ = true;
  if (mainForm_) mainForm_->CancelMouseCapture();
  try {
    platform_.ShowErrorBox(title_, FailureText(message));
  } catch (...) {
    showingFailure_ = wasShowing;
    throw;
  }
  showingFailure_ = wasShowing;
}

}  // namespace ui
