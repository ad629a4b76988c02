#pragma once
// The application's own window, as the component library has one: never seen
// (it has no size), it carries the program's title and icon and so owns the
// program's button in the task bar. The main window is owned by it, which
// keeps the main window's "Form1" caption out of the task bar; what the task
// bar asks of the button (activate, minimise, restore, close) is handed on to
// the main window.
#include <string>

#include "platform/win32/gdi_handles.h"

namespace platform::win32 {

class ApplicationWindow {
 public:
  // Throws base::Failure when Windows refuses the window.
  explicit ApplicationWindow(const std::string& title);
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND Handle() const { return window_; }
  // The window activation and the task bar's close are handed on to.
  void SetMainWindow(HWND mainWindow) { main_ = mainWindow; }
  // Makes the task bar button appear, without taking the activation.
  void Show();
  // Minimises the program: the owned main window is hidden with it.
  void Minimize();
  // The program is ending: the window is left for the system to destroy with
  // the thread, and no longer calls on this object.
  void LeaveToProcessEnd();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  WindowClass class_;
  HWND window_ = nullptr;
  HWND main_ = nullptr;
  bool mainHiddenByMinimize_ = false;
};

}  // namespace platform::win32
