// win32_tick_floor [WIDTH HEIGHT]
//
// The least a Win32 program that shows 30 frames a second can cost: a
// borderless window with a region (160 x 120 unless told) that, on a 33 ms
// timer, fills itself with one solid colour from WM_TIMER (one small request,
// no pixels sent) and waits again; WM_PAINT fills what an expose asks for.
// The Win32 counterpart of bench/x11_tick_floor, for bench/measure_cases.sh
// --wine: what waking up and talking to the server takes under Wine (measured
// with the wineserver and the X server), below which no frame path goes.
#include <windows.h>

#include "win32_floor_window.h"

#include <cwchar>

namespace {

COLORREF colour = 0;

void Fill(HDC dc, const RECT& area) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &area, brush);
  ::DeleteObject(brush);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_TIMER: {
      colour = (colour + 0x030201) & 0xFFFFFF;
      RECT client{};
      ::GetClientRect(window, &client);
      HDC dc = ::GetDC(window);
      Fill(dc, client);
      ::GdiFlush();
      ::ReleaseDC(window, dc);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(window, &paint);
      Fill(dc, paint.rcPaint);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  int width = 160, height = 120;
  if (std::swscanf(commandLine, L"%d %d", &width, &height) != 2) width = 160, height = 120;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return 2;

  return RunFloorWindow(instance, L"TickFloor", &WindowProcedure, width, height);
}
