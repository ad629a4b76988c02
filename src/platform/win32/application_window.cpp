#include "platform/win32/application_window.h"

#include "base/failure.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/window_binding.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TApplication";

bool Usable(HWND window) {
  return window != nullptr && ::IsWindow(window) && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

}  // namespace

ApplicationWindow::ApplicationWindow(const std::string& title) : class_(kClassName, &ApplicationWindow::WindowProc) {
  if (class_.Name() == nullptr)
    throw base::Failure("Cannot register the application window class (error " + std::to_string(::GetLastError()) +
                        ")");
  const std::wstring text = Utf8ToWide(title);
  // A caption, a system menu and a minimise box give the task bar button its
  // menu; no size, so nothing of it is ever seen. Centred, as the minimise
  // animation starts from there.
  const int left = ::GetSystemMetrics(SM_CXSCREEN) / 2;
  const int top = ::GetSystemMetrics(SM_CYSCREEN) / 2;
  HWND created = ::CreateWindowExW(0, kClassName, text.c_str(),
                                   WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, left, top, 0,
                                   0, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  if (created == nullptr)
    throw base::Failure("Cannot create the application window (error " + std::to_string(::GetLastError()) + ")");
  window_ = created;
}

ApplicationWindow::~ApplicationWindow() {
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void ApplicationWindow::LeaveToProcessEnd() {
  if (window_ == nullptr) return;
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
  main_ = nullptr;
}

void ApplicationWindow::Show() {
  if (window_ != nullptr && !::IsWindowVisible(window_)) ::ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void ApplicationWindow::Minimize() {
  if (window_ != nullptr) ::ShowWindow(window_, SW_MINIMIZE);
}

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = BoundObject(window, message, lParam, &ApplicationWindow::window_);
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The task bar's close closes the main window, which ends the program;
      // this window goes with the platform.
      if (main_ != nullptr && ::IsWindow(main_)) ::PostMessageW(main_, WM_CLOSE, 0, 0);
      return 0;
    case WM_SIZE:
      // Windows hides the owned main window with its owner and shows it again
      // on restore; Wine does not, so both are done here as well.
      if (wParam == SIZE_MINIMIZED) {
        if (main_ != nullptr && ::IsWindowVisible(main_)) {
          ::ShowWindow(main_, SW_HIDE);
          mainHiddenByMinimize_ = true;
        }
      } else if (wParam == SIZE_RESTORED && mainHiddenByMinimize_) {
        mainHiddenByMinimize_ = false;
        if (main_ != nullptr && ::IsWindow(main_)) ::ShowWindow(main_, SW_SHOW);
      }
      break;
    case WM_SETFOCUS:
    case WM_ACTIVATE:
      // Activated from the task bar: the keyboard belongs to the main window,
      // or to the box that holds it disabled.
      if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) break;
      if (::IsIconic(window_)) break;
      if (Usable(main_)) {
        ::SetActiveWindow(main_);
        return 0;
      }
      if (main_ != nullptr) {
        HWND popup = ::GetLastActivePopup(main_);
        if (popup != main_ && Usable(popup)) ::SetActiveWindow(popup);
      }
      return 0;
    default: break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform::win32
