#pragma once
// The Win32 backend: the program's window on its home platform.
#include <memory>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/platform.h"

namespace platform::win32 {

class ApplicationWindow;
class FolderWatch;
class MainWindow;

class Win32Platform final : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;

  std::string ExecutablePath() override;
  // The title goes to the application window, which owns the task bar button.
  void SetApplicationTitle(const std::string& title) override { title_ = title; }
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                        EventSink& sink) override;
  void ShowMainWindow() override;
  void RemoveBorder() override;
  void SetOuterSize(int width, int height) override;
  gfx::Point GetPosition() override;
  void SetPosition(int left, int top) override;
  void SetRegion(const std::vector<gfx::Rect>& rects) override;
  // In a DIB section, which paints copy from without converting.
  gfx::Bitmap CreateSurface(int width, int height) override;
  void Invalidate(const gfx::Rect& clientRect) override;
  bool KeyHeld(int virtualKey) override;
  void CapturePointer() override;
  void ReleasePointer() override;
  void StartTimer(int intervalMs) override;
  void RunEventLoop() override;
  void HandlePendingEvents() override;
  void Sleep(int ms) override;
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  void WatchFolder(const std::string& utf8Path) override;
  SharedBytes ReadFile(const std::string& utf8Path) override { return ShareBytes(ReadFileBytes(utf8Path)); }

 private:
  bool WindowAlive() const;
  // Once the event loop has ended on the main window's close.
  void LeaveApplicationWindowToProcessEnd();
  // Delivers a change of the watched folder, when one has come.
  bool DeliverFolderChange();
  // Waits until a message of the wake mask (QS_*) comes, true, or the
  // watched folder changes, which it delivers, false.
  bool WaitForMessages(unsigned long wakeMask, unsigned long flags);
  // Dispatches every message queued; false when it took the quit message.
  bool DispatchQueued();

  std::string title_;
  // Declared first, so that it goes last: the window it owns goes before it.
  std::unique_ptr<ApplicationWindow> application_;
  std::unique_ptr<MainWindow> window_;
  EventSink* sink_ = nullptr;
  std::unique_ptr<FolderWatch> folderWatch_;
};

}  // namespace platform::win32
