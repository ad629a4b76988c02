#include "platform/win32/error_box.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/message_excerpt.h"
#include "platform/win32/text_conversion.h"

namespace platform::win32 {
namespace {

// Longer runs without a blank are broken for the box, which would otherwise
// grow past the screen's edge to hold them.
constexpr std::size_t kLongestShownWord = 64;

// The box being opened on this thread: what it shows, what it stands for, and
// the message control once found.
struct OpeningBox {
  std::wstring shown;
  std::wstring exact;
  HHOOK hook = nullptr;
  HWND control = nullptr;
  WNDPROC controlProcedure = nullptr;
};
thread_local OpeningBox* tOpening = nullptr;

BOOL CALLBACK FindMessageControl(HWND child, LPARAM state) {
  auto& box = *reinterpret_cast<OpeningBox*>(state);
  wchar_t className[16] = {};
  ::GetClassNameW(child, className, 16);
  if (std::wstring_view(className) != L"Static") return TRUE;
  const int length = ::GetWindowTextLengthW(child);
  if (length != static_cast<int>(box.shown.size())) return TRUE;
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(child, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  if (text != box.shown) return TRUE;
  box.control = child;
  return FALSE;
}

constexpr wchar_t kBoxProperty[] = L"miniview.errorBox";

// The message control paints what it holds, the cut text; asked for its text,
// it gives the whole message.
LRESULT CALLBACK MessageControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* found = static_cast<OpeningBox*>(::GetPropW(window, kBoxProperty));
  if (found == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  OpeningBox& box = *found;
  if (message == WM_NCDESTROY) {
    ::RemovePropW(window, kBoxProperty);
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box.controlProcedure));
    return ::CallWindowProcW(box.controlProcedure, window, message, wParam, lParam);
  }
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(box.exact.size());
  if (message == WM_GETTEXT) {
    if (wParam == 0 || lParam == 0) return 0;
    const std::size_t copied = std::min(box.exact.size(), static_cast<std::size_t>(wParam) - 1);
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    std::memcpy(out, box.exact.data(), copied * sizeof(wchar_t));
    out[copied] = L'\0';
    return static_cast<LRESULT>(copied);
  }
  return ::CallWindowProcW(box.controlProcedure, window, message, wParam, lParam);
}

// Watches the box come up on this thread: when it is first activated its
// controls exist, and the message control gets its own procedure.
LRESULT CALLBACK WatchBoxOpening(int code, WPARAM wParam, LPARAM lParam) {
  OpeningBox& box = *tOpening;
  if (code == HCBT_ACTIVATE && box.control == nullptr) {
    HWND window = reinterpret_cast<HWND>(wParam);
    ::EnumChildWindows(window, &FindMessageControl, reinterpret_cast<LPARAM>(&box));
    if (box.control != nullptr && ::SetPropW(box.control, kBoxProperty, &box)) {
      box.controlProcedure = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(box.control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageControlProcedure)));
    }
  }
  return ::CallNextHookEx(box.hook, code, wParam, lParam);
}

}  // namespace

void ShowErrorBox(HWND owner, const std::string& title, const std::string& text) {
  const std::wstring wideTitle = Utf8ToWide(title);
  OpeningBox box;
  box.exact = Utf8ToWide(text);
  box.shown = Utf8ToWide(base::WithLongWordsBroken(base::MessageExcerpt(text), kLongestShownWord));
  if (box.shown == box.exact) {
    // Nothing was cut or broken: the box holds the exact message itself.
    ::MessageBoxW(owner, box.exact.c_str(), wideTitle.c_str(), MB_ICONERROR | MB_OK);
    return;
  }
  // A box shown from inside another's modal loop (a tick's failure while one
  // is open) is watched for on its own; the outer one's control is bound already.
  OpeningBox* outer = tOpening;
  tOpening = &box;
  box.hook = ::SetWindowsHookExW(WH_CBT, &WatchBoxOpening, nullptr, ::GetCurrentThreadId());
  ::MessageBoxW(owner, box.shown.c_str(), wideTitle.c_str(), MB_ICONERROR | MB_OK);
  if (box.hook != nullptr) ::UnhookWindowsHookEx(box.hook);
  tOpening = outer;
}

}  // namespace platform::win32
