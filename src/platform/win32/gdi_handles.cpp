#include "platform/win32/gdi_handles.h"

namespace platform::win32 {

WindowClass::WindowClass(const WNDCLASSEXW& description)
    : name_(description.lpszClassName), instance_(description.hInstance) {
  // A second window of the same class in one process reuses the registration.
  if (::RegisterClassExW(&description) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    name_ = nullptr;
}

WindowClass::~WindowClass() {
  // Fails harmlessly while another window of the class still exists.
  if (name_ != nullptr) ::UnregisterClassW(name_, instance_);
}

}  // namespace platform::win32
