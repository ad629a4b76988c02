#include "platform/win32/gdi_handles.h"

#include "platform/win32/program_icon.h"

namespace platform::win32 {

WindowClass::WindowClass(const wchar_t* name, WNDPROC procedure, UINT style)
    : name_(name), instance_(::GetModuleHandleW(nullptr)) {
  WNDCLASSEXW description{};
  description.cbSize = sizeof(description);
  description.style = style;
  description.lpfnWndProc = procedure;
  description.hInstance = instance_;
  description.hIcon = LoadProgramIcon(false);
  description.hIconSm = LoadProgramIcon(true);
  description.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  description.lpszClassName = name;
  // A second window of the same class in one process reuses the registration.
  if (::RegisterClassExW(&description) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) name_ = nullptr;
}

WindowClass::~WindowClass() {
  // Fails harmlessly while another window of the class still exists.
  if (name_ != nullptr) ::UnregisterClassW(name_, instance_);
}

}  // namespace platform::win32
