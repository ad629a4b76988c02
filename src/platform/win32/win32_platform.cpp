#include "platform/win32/win32_platform.h"

#include <memory>
#include <string>
#include <utility>

#include "base/failure.h"
#include "platform/running_program.h"
#include "platform/win32/application_window.h"
#include "platform/win32/error_box.h"
#include "platform/win32/folder_watch.h"
#include "platform/win32/main_window.h"
#include "platform/win32/surface_painter.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_api.h"

namespace platform::win32 {
namespace {

void Dispatch(const MSG& message, MainWindow* window) {
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
  if (window != nullptr) window->RethrowPendingFailure();
}

}  // namespace

Win32Platform::Win32Platform() = default;
Win32Platform::~Win32Platform() = default;

std::string Win32Platform::ExecutablePath() {
  // Without it the five files would be looked for in the current folder, so a
  // path that cannot be read is a failure (RunningProgramPath throws it).
  return RunningProgramPath();
}

void Win32Platform::CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                                     EventSink& sink) {
  window_.reset();
  if (!application_ || application_->Handle() == nullptr) application_ = std::make_unique<ApplicationWindow>(title_);
  window_ = std::make_unique<MainWindow>(left, top, outerWidth, outerHeight, caption, application_->Handle(), sink);
  application_->SetMainWindow(window_->Handle());
  sink_ = &sink;
}

bool Win32Platform::WindowAlive() const { return window_ && window_->Handle() != nullptr; }

void Win32Platform::ShowMainWindow() {
  if (!window_) return;
  // The task bar button first, so the main window never gets one of its own.
  if (application_) application_->Show();
  window_->Show();
}

void Win32Platform::RemoveBorder() {
  if (window_) window_->RemoveBorder();
}

void Win32Platform::SetOuterSize(int width, int height) {
  if (window_) window_->SetOuterSize(width, height);
}

gfx::Point Win32Platform::GetPosition() { return window_ ? window_->GetPosition() : gfx::Point{}; }

void Win32Platform::SetPosition(int left, int top) {
  if (window_) window_->SetPosition(left, top);
}

void Win32Platform::SetRegion(const std::vector<gfx::Rect>& rects) {
  if (window_) window_->SetRegion(rects);
}

gfx::Bitmap Win32Platform::CreateSurface(int width, int height) {
  std::shared_ptr<DibSurface> section = DibSurface::Create(width, height);
  // Without a DIB section: a bitmap in shared memory, painted by converting.
  if (!section) return gfx::Bitmap(width, height).InSharedMemory();
  if (window_) window_->UseSurface(section);
  return DibSurface::PictureOf(std::move(section));
}

void Win32Platform::Invalidate(const gfx::Rect& clientRect) {
  if (window_) window_->Invalidate(clientRect);
}

bool Win32Platform::KeyHeld(int virtualKey) {
  if (window_) return window_->KeyHeld(virtualKey);
  // The high bit is "down"; the low bit (toggled) does not count.
  return (static_cast<unsigned short>(::GetKeyState(virtualKey)) & 0x8000u) != 0;
}

void Win32Platform::CapturePointer() {
  if (window_) window_->CapturePointer();
}

void Win32Platform::ReleasePointer() {
  if (window_) window_->ReleasePointer();
}

void Win32Platform::StartTimer(int intervalMs) {
  if (window_) window_->StartTimer(intervalMs);
}

void Win32Platform::RunEventLoop() {
  MSG message{};
  if (!WindowAlive()) {
    // A window closed while pending events were handled has left its quit
    // message for this loop. Taken here, or it would stay in the thread's
    // queue and end the next modal loop at once: a message box shown later
    // would close before anyone saw it.
    if (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) LeaveApplicationWindowToProcessEnd();
    return;
  }
  for (;;) {
    // While a key is held the system repeats its key-down some 25 times a
    // second, though the program reads the keyboard only at its ticks. So
    // the loop then sleeps through key input; what came meanwhile is taken
    // in the pass the tick's timer wakes, ahead of the timer's message (input
    // comes before timer messages), so the tick reads the keys as they are.
    // Anything else still wakes it at once. "Held" is the last tick's reading
    // of the keyboard, which costs no call to the system; a key pressed after
    // that tick waits for the next, which reads it anyway. (Under Wine, events
    // from the X server wake the wait whatever the mask.)
    if (window_ && window_->KeyDownAtLastTick()) {
      // Everything queued is taken first: the wait below wakes only for what
      // comes after, so nothing taken later may be left behind.
      if (!DispatchQueued()) break;
      if (window_ && window_->KeyDownAtLastTick()) WaitForMessages(QS_ALLINPUT & ~QS_KEY, 0);
      continue;
    }
    if (!folderWatch_) {
      if (::GetMessageW(&message, nullptr, 0, 0) <= 0) break;
      Dispatch(message, window_.get());
      continue;
    }
    if (WaitForMessages(QS_ALLINPUT, MWMO_INPUTAVAILABLE) && !DispatchQueued()) break;
  }
  LeaveApplicationWindowToProcessEnd();
}

bool Win32Platform::WaitForMessages(DWORD wakeMask, DWORD flags) {
  // With a watched folder the loop waits on its notification too.
  HANDLE change = folderWatch_ ? folderWatch_->Handle() : nullptr;
  const DWORD count = change != nullptr ? 1 : 0;
  const DWORD woke = ::MsgWaitForMultipleObjectsEx(count, &change, INFINITE, wakeMask, flags);
  if (count == 0 || woke != WAIT_OBJECT_0) return true;
  DeliverFolderChange();
  return false;
}

bool Win32Platform::DispatchQueued() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    Dispatch(message, window_.get());
  }
  return true;
}

void Win32Platform::LeaveApplicationWindowToProcessEnd() {
  // The main window has closed, so the program is ending. Hiding or
  // destroying a visible top-level window makes Wine's X11 driver wait for the
  // window manager to confirm it withdrawn, up to 2 s when there is none; the
  // main window's own close waits so already. The application window goes
  // with the process instead, as the system destroys a thread's windows when
  // it ends, and its task bar button stays until then.
  if (application_) application_->LeaveToProcessEnd();
}

void Win32Platform::WatchFolder(const std::string& utf8Path) { folderWatch_ = std::make_unique<FolderWatch>(utf8Path); }

bool Win32Platform::DeliverFolderChange() {
  if (!folderWatch_ || !folderWatch_->TakeChange()) return false;
  if (sink_ != nullptr && WindowAlive()) sink_->OnFolderChanged();
  return true;
}

void Win32Platform::HandlePendingEvents() {
  // WM_PAINT is reported only while something is invalid and painting
  // validates it, and a due WM_TIMER is reported once per expiry, so this ends
  // once the queue is drained.
  MSG message{};
  // Called inside a tick (a page pause), the messages taken may change the keys.
  struct KeysChanged {
    std::unique_ptr<MainWindow>& window;
    ~KeysChanged() {
      if (window) window->ForgetKeys();
    }
  } keysChanged{window_};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave it for the event loop, which ends on it.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(message, window_.get());
  }
  DeliverFolderChange();
}

void Win32Platform::Sleep(int ms) { ::Sleep(ms > 0 ? static_cast<DWORD>(ms) : 0); }

void Win32Platform::ShowErrorBox(const std::string& title, const std::string& text) {
  // A shown main window owns the box: it stays above the window, and Windows
  // disables the window while it is open, on top of the program dropping its
  // mouse input itself. A box shown before the window is (a start-up failure)
  // has no owner, so it gets its own task-bar entry instead of hiding behind
  // other programs.
  HWND owner = nullptr;
  if (WindowAlive() && ::IsWindowVisible(window_->Handle())) owner = window_->Handle();
  win32::ShowErrorBox(owner, title, text);
}

}  // namespace platform::win32

namespace platform {

std::unique_ptr<Platform> CreateNativePlatform() { return std::make_unique<win32::Win32Platform>(); }

}  // namespace platform
