#pragma once
// Which of our objects a window belongs to: the object given as
// CreateWindowExW's last argument is kept in the window's user data from
// WM_NCCREATE on, so that the window procedure finds it for every message.
#include "platform/win32/win32_api.h"

namespace platform::win32 {

// The object a message to `window` is for; null for the messages that come
// before WM_NCCREATE. On WM_NCCREATE it binds the object and gives it the
// window's handle through `handle` (a member of the object), since
// CreateWindowExW has not returned the handle yet.
template <typename Object>
Object* BoundObject(HWND window, UINT message, LPARAM lParam, HWND Object::*handle) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<Object*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    object->*handle = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  return reinterpret_cast<Object*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace platform::win32
