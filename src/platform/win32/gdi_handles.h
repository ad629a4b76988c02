#pragma once
// Owning wrappers for the GDI and USER handles the backend makes.
#include <memory>
#include <type_traits>

#include "platform/win32/win32_api.h"

namespace platform::win32 {

struct RegionDeleter {
  void operator()(HRGN region) const noexcept { ::DeleteObject(region); }
};
// A region we still own; once SetWindowRgn accepts it, it is released, since it
// then belongs to the window.
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

// BeginPaint/EndPaint as a scope, so a paint always validates what it was given
// (an unvalidated window would make PeekMessage report WM_PAINT forever).
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
  ~PaintScope() { ::EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HDC Dc() const { return dc_; }
  // What needs painting, in client coordinates.
  const RECT& Area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// A registered class of the program's windows, unregistered again when the
// backend goes: the program's icon, the arrow cursor, no background brush (a
// window paints all of itself), the class style given. Name() is null when
// registering failed (GetLastError says why).
class WindowClass {
 public:
  WindowClass(const wchar_t* name, WNDPROC procedure, UINT style = 0);
  ~WindowClass();
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  const wchar_t* Name() const { return name_; }

 private:
  const wchar_t* name_;
  HINSTANCE instance_;
};

}  // namespace platform::win32
