#pragma once
// The window the Win32 floor programs draw into: borderless, with a region
// as the program's window has one, and a timer every 33 ms, run until it is
// closed. Kept in one place so that the still and the moving floor differ
// only in what they draw.
#include <windows.h>

inline constexpr UINT_PTR kFloorTimer = 1;

inline int RunFloorWindow(HINSTANCE instance, const wchar_t* className, WNDPROC procedure, int width, int height) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  if (::RegisterClassW(&windowClass) == 0) return 1;
  HWND window =
      ::CreateWindowExW(0, className, L"Form1", WS_POPUP, 0, 0, width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ::SetWindowRgn(window, ::CreateRectRgn(0, 0, width, height), TRUE);
  ::ShowWindow(window, SW_SHOWDEFAULT);
  ::SetTimer(window, kFloorTimer, 33, nullptr);
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
