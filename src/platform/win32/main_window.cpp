#include "platform/win32/main_window.h"

#include <string>

#include "base/failure.h"
#include "platform/win32/region_builder.h"
#include "platform/win32/surface_painter.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/window_binding.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TForm1";
constexpr UINT_PTR kFrameTimerId = 1;

// The keyboard state's entries for the mouse buttons, which are not keys.
bool IsMouseButton(int virtualKey) {
  return virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON ||
         virtualKey == VK_XBUTTON1 || virtualKey == VK_XBUTTON2;
}

bool AnyKeyDown(const BYTE (&keys)[256]) {
  for (int key = 0; key < 256; ++key)
    if ((keys[key] & 0x80u) != 0 && !IsMouseButton(key)) return true;
  return false;
}

std::string ErrorText(const char* what) {
  return std::string(what) + " (error " + std::to_string(::GetLastError()) + ")";
}

}  // namespace

MainWindow::MainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption, HWND owner,
                       EventSink& sink)
    // CS_DBLCLKS: a double click arrives as its own message, which starts a
    // drag like any press. No background brush: the surface covers the client
    // area, so erasing first would only flicker.
    : class_(kClassName, &MainWindow::WindowProc, CS_DBLCLKS), sink_(&sink) {
  if (class_.Name() == nullptr) throw base::Failure(ErrorText("Cannot register the window class"));
  const std::wstring text = Utf8ToWide(caption);
  // The window procedure stores `this` on WM_NCCREATE, before CreateWindowExW
  // returns, so window_ is set there already.
  HWND created = ::CreateWindowExW(0, kClassName, text.c_str(), WS_OVERLAPPEDWINDOW, left, top, outerWidth, outerHeight,
                                   owner, nullptr, ::GetModuleHandleW(nullptr), this);
  if (created == nullptr) throw base::Failure(ErrorText("Cannot create the main window"));
  window_ = created;
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    sink_ = nullptr;
    ::DestroyWindow(window_);
  }
}

void MainWindow::Show() {
  if (window_ != nullptr) ::ShowWindow(window_, SW_SHOWDEFAULT);
}

void MainWindow::RemoveBorder() {
  if (window_ == nullptr) return;
  const LONG_PTR style = ::GetWindowLongPtrW(window_, GWL_STYLE);
  ::SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | (style & WS_VISIBLE));
  const LONG_PTR exStyle = ::GetWindowLongPtrW(window_, GWL_EXSTYLE);
  ::SetWindowLongPtrW(
      window_, GWL_EXSTYLE,
      exStyle & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE));
  // The frame is recomputed in place: same position, same outer size.
  ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetOuterSize(int width, int height) {
  if (window_ == nullptr) return;
  ::SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

gfx::Point MainWindow::GetPosition() const {
  RECT rect{};
  if (window_ == nullptr || !::GetWindowRect(window_, &rect)) return {};
  return {rect.left, rect.top};
}

void MainWindow::SetPosition(int left, int top) {
  if (window_ == nullptr) return;
  ::SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetRegion(const std::vector<gfx::Rect>& rects) {
  if (window_ == nullptr) return;
  UniqueRegion region = BuildWindowRegion(rects);
  if (::SetWindowRgn(window_, region.get(), TRUE) == 0) throw base::Failure(ErrorText("Cannot set the window region"));
  // The window owns the region now; deleting it would be an error.
  static_cast<void>(region.release());
}

void MainWindow::Invalidate(const gfx::Rect& clientRect) {
  if (window_ == nullptr || clientRect.Empty()) return;
  const RECT rect{clientRect.left, clientRect.top, clientRect.Right(), clientRect.Bottom()};
  // A tick's frame is in the surface already (the form paints before it
  // asks): it goes to the window now. Anything else waits for WM_PAINT.
  if (inTick_ && PaintNow(rect)) return;
  ::InvalidateRect(window_, &rect, FALSE);
}

void MainWindow::CapturePointer() {
  if (window_ != nullptr) ::SetCapture(window_);
}

void MainWindow::ReleasePointer() {
  if (window_ != nullptr && ::GetCapture() == window_) ::ReleaseCapture();
}

void MainWindow::StartTimer(int intervalMs) {
  if (window_ == nullptr) return;
  // Windows coalesces due WM_TIMER messages into one, so ticks never pile up;
  // the timer goes with the window.
  if (::SetTimer(window_, kFrameTimerId, static_cast<UINT>(intervalMs < 1 ? 1 : intervalMs), nullptr) == 0)
    throw base::Failure(ErrorText("Cannot start the timer"));
}

bool MainWindow::KeyHeld(int virtualKey) {
  if (inTick_ && virtualKey >= 0 && virtualKey < 256) {
    if (!keysRead_) keysRead_ = ::GetKeyboardState(keys_) != 0;
    if (keysRead_) return (keys_[virtualKey] & 0x80u) != 0;
  }
  // The high bit is "down"; the low bit (toggled) does not count.
  return (static_cast<unsigned short>(::GetKeyState(virtualKey)) & 0x8000u) != 0;
}

void MainWindow::RethrowPendingFailure() {
  if (pendingFailures_.empty()) return;
  const std::exception_ptr failure = pendingFailures_.front();
  pendingFailures_.pop_front();
  std::rethrow_exception(failure);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = BoundObject(window, message, lParam, &MainWindow::window_);
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  try {
    return self->HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    self->pendingFailures_.push_back(std::current_exception());
    return 0;
  }
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam);  // signed: captured moves may lie outside
  const int y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_SHOWWINDOW:
      // Sent before the change: shown, and not minimised.
      ReportSeen(wParam != 0 && !::IsIconic(window));
      break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // Minimised or restored, shown or hidden: as it is now.
      ReportSeen(SeenNow());
      break;
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (sink_) sink_->OnMouseDown(MouseButton::Left, x, y);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      if (sink_) sink_->OnMouseDown(MouseButton::Right, x, y);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      if (sink_) sink_->OnMouseDown(MouseButton::Middle, x, y);
      return 0;
    case WM_LBUTTONUP:
      if (sink_) sink_->OnMouseUp(MouseButton::Left, x, y);
      return 0;
    case WM_RBUTTONUP:
      if (sink_) sink_->OnMouseUp(MouseButton::Right, x, y);
      // Not returning here would let DefWindowProc turn it into WM_CONTEXTMENU.
      return 0;
    case WM_MBUTTONUP:
      if (sink_) sink_->OnMouseUp(MouseButton::Middle, x, y);
      return 0;
    case WM_MOUSEMOVE:
      if (sink_) sink_->OnMouseMove(x, y);
      return 0;
    case WM_SYSCOMMAND:
      // Minimising the program minimises the window that owns its task bar
      // button, which hides this one with it; the button restores both.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        if (HWND owner = ::GetWindow(window, GW_OWNER)) {
          ::ShowWindow(owner, SW_MINIMIZE);
          return 0;
        }
      }
      break;
    case WM_TIMER:
      if (wParam == kFrameTimerId) {
        // Asked afresh on every tick too, so that no way of hiding or
        // restoring the window that sends none of the messages above leaves
        // the program drawing for nobody, or drawing nothing for someone.
        ReportSeen(SeenNow());
        if (sink_) {
          // A tick inside a tick (a page pause handles messages) leaves the
          // outer one still ticking.
          struct Ticking {
            MainWindow& window;
            bool before;
            ~Ticking() {
              window.inTick_ = before;
              window.keyDownAtLastTick_ = window.keysRead_ && AnyKeyDown(window.keys_);
              window.keysRead_ = false;
            }
          } ticking{*this, inTick_};
          inTick_ = true;
          keysRead_ = false;
          sink_->OnTimer();
        }
        return 0;
      }
      break;
    case WM_DESTROY: {
      EventSink* sink = sink_;
      sink_ = nullptr;
      ::KillTimer(window, kFrameTimerId);
      // Only a window closed by the user ends the loop; one destroyed by our
      // own destructor has no sink left and posts nothing.
      if (sink != nullptr) {
        ::PostQuitMessage(0);
        sink->OnDestroy();
      }
      return 0;
    }
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
    default: break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void MainWindow::Paint() {
  PaintScope paint(window_);
  if (sink_ == nullptr || paint.Dc() == nullptr) return;
  RECT client{};
  ::GetClientRect(window_, &client);
  const std::shared_ptr<DibSurface> section = section_.lock();
  PaintSurface(paint.Dc(), sink_->Surface(), section.get(), paint.Area(), client);
}

bool MainWindow::PaintNow(const RECT& area) {
  if (sink_ == nullptr) return false;
  HDC dc = ::GetDC(window_);
  if (dc == nullptr) return false;
  RECT client{};
  ::GetClientRect(window_, &client);
  const std::shared_ptr<DibSurface> section = section_.lock();
  PaintSurface(dc, sink_->Surface(), section.get(), area, client);
  ::ReleaseDC(window_, dc);
  return true;
}

bool MainWindow::SeenNow() const {
  // Minimising the window that owns the task bar button hides this one.
  return window_ != nullptr && ::IsWindowVisible(window_) && !::IsIconic(window_);
}

void MainWindow::ReportSeen(bool seen) {
  if (seen == seen_ || sink_ == nullptr) return;
  seen_ = seen;
  sink_->OnVisibilityChanged(seen);
}

}  // namespace platform::win32
