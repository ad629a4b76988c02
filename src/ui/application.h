#pragma once
// The application object: the program's title, the main form, the event loop and
// the failure display. A failure that leaves a handler is shown once in an error
// box captioned with the title, and the loop carries on. While such a box is
// open the main form drops its pointer events and skips its timer ticks (the
// timer itself keeps running), so a failure that repeats on every tick shows one
// box at a time.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace ui {

class Form;

class Application {
 public:
  explicit Application(platform::Platform& platform);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  platform::Platform& Platform() const { return platform_; }
  // Full path of the running executable, as the platform reported it at start.
  // When the platform could not tell, asking for it fails with the platform's
  // message (and the title is empty): start-up stops at its first step rather
  // than look for the program's files anywhere else.
  const std::string& ExeName() const;
  const std::string& Title() const { return title_; }

  // Builds the main form, creates its (hidden) window and runs its OnCreate
  // under the failure display. The form lives as long as the application. A
  // window that cannot be created is shown in the error box and passed on.
  template <class F>
  F& CreateForm() {
    auto form = std::make_unique<F>(*this);
    F& result = *form;
    AdoptMainForm(std::move(form));
    return result;
  }
  Form* MainForm() const { return mainForm_.get(); }

  // Shows the main form, then runs the event loop until its window closes.
  void Run();
  void ShowMainForm();

  // Runs a handler; a failure that leaves it is shown in the error box.
  void Dispatch(const std::function<void()>& handler);
  // Shows the failure's message box now (the text gets its full stop).
  void ShowFailure(const std::string& message);
  bool ShowingFailure() const { return showingFailure_; }

 private:
  void AdoptMainForm(std::unique_ptr<Form> form);

  platform::Platform& platform_;
  std::string exeName_;
  std::string exeNameFailure_;
  std::string title_;
  std::unique_ptr<Form> mainForm_;
  bool showingFailure_ = false;
};

}  // namespace ui
