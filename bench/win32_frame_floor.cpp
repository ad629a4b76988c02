// win32_frame_floor [WIDTH HEIGHT VIEW_X VIEW_Y VIEW_W VIEW_H SCENE_W STEP SPRITE_W SPRITE_H]
//
// The least a moving frame can cost a Win32 program: a borderless window with
// a region (the wide set's sizes unless told) that, on a 33 ms timer, copies
// the view's rows out of a looping 32-bit scene into a DIB section, draws a
// colour-keyed sprite over the view's middle and BitBlts only the view into
// the window from WM_TIMER; WM_PAINT repaints what an expose asks for. The
// same job as the program's loop, nothing else, for bench/measure_cases.sh
// --wine (under Wine it is measured with the wineserver and the X server).
#include <windows.h>

#include "win32_floor_window.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

struct Floor {
  int width = 1360, height = 900, viewX = 40, viewY = 40, viewW = 1280, viewH = 720;
  int sceneW = 3840, step = 4, spriteW = 64, spriteH = 64;
  HDC sectionDc = nullptr;
  std::uint8_t* bits = nullptr;
  std::vector<std::uint32_t> scene, sprite;
  int origin = 0;
} g;

void DrawFrame() {
  g.origin = (g.origin + g.step) % g.sceneW;
  const int first = g.viewW < g.sceneW - g.origin ? g.viewW : g.sceneW - g.origin;
  const std::size_t stride = static_cast<std::size_t>(g.width) * 4;
  for (int y = 0; y < g.viewH; ++y) {
    std::uint8_t* row = g.bits + static_cast<std::size_t>(g.viewY + y) * stride + static_cast<std::size_t>(g.viewX) * 4;
    const std::uint32_t* from = g.scene.data() + static_cast<std::size_t>(y) * g.sceneW;
    std::memcpy(row, from + g.origin, static_cast<std::size_t>(first) * 4);
    if (first < g.viewW)
      std::memcpy(row + static_cast<std::size_t>(first) * 4, from, static_cast<std::size_t>(g.viewW - first) * 4);
  }
  const int sx = g.viewX + (g.viewW - g.spriteW) / 2, sy = g.viewY + (g.viewH - g.spriteH) / 2;
  for (int y = 0; y < g.spriteH; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(g.bits + static_cast<std::size_t>(sy + y) * stride) + sx;
    const std::uint32_t* from = g.sprite.data() + static_cast<std::size_t>(y) * g.spriteW;
    for (int x = 0; x < g.spriteW; ++x)
      if (from[x] != kKey) row[x] = from[x];
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_TIMER: {
      DrawFrame();
      HDC dc = ::GetDC(window);
      ::BitBlt(dc, g.viewX, g.viewY, g.viewW, g.viewH, g.sectionDc, g.viewX, g.viewY, SRCCOPY);
      ::GdiFlush();
      ::ReleaseDC(window, dc);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(window, &paint);
      const RECT& r = paint.rcPaint;
      ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, g.sectionDc, r.left, r.top, SRCCOPY);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  int v[10];
  if (std::swscanf(commandLine, L"%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                   &v[7], &v[8], &v[9]) == 10) {
    g.width = v[0], g.height = v[1], g.viewX = v[2], g.viewY = v[3], g.viewW = v[4], g.viewH = v[5];
    g.sceneW = v[6], g.step = v[7], g.spriteW = v[8], g.spriteH = v[9];
  }
  if (g.width <= 0 || g.height <= 0 || g.width > 4096 || g.height > 4096 || g.viewX < 0 || g.viewY < 0 ||
      g.viewW <= 0 || g.viewH <= 0 || g.viewX + g.viewW > g.width || g.viewY + g.viewH > g.height ||
      g.sceneW < g.viewW || g.step < 0 || g.spriteW <= 0 || g.spriteH <= 0 || g.spriteW > g.viewW ||
      g.spriteH > g.viewH)
    return 2;
  g.scene.resize(static_cast<std::size_t>(g.sceneW) * g.viewH);
  for (std::size_t k = 0; k < g.scene.size(); ++k) g.scene[k] = static_cast<std::uint32_t>(k * 2654435761u) & 0xFFFFFF;
  g.sprite.resize(static_cast<std::size_t>(g.spriteW) * g.spriteH);
  for (std::size_t k = 0; k < g.sprite.size(); ++k)
    g.sprite[k] = k % 5 == 0 ? kKey : static_cast<std::uint32_t>(k * 40503u) & 0xFFFFFF;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = g.width;
  info.bmiHeader.biHeight = -g.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section == nullptr) return 1;
  g.bits = static_cast<std::uint8_t*>(bits);
  std::memset(g.bits, 0x30, static_cast<std::size_t>(g.width) * 4 * g.height);
  g.sectionDc = ::CreateCompatibleDC(nullptr);
  ::SelectObject(g.sectionDc, section);

  return RunFloorWindow(instance, L"FrameFloor", &WindowProcedure, g.width, g.height);
}
