#pragma once
// The program's real window on a skin folder, opened again whenever the
// folder's files change. It stands between the program and the backend: the
// program's form runs on it as on any platform, while it keeps the one window
// (so the window keeps its place), hands the window's events to whichever form
// is current, and prints what would have been a message box.
//
// A burst of writes (a paint program's save) is waited out: a reload reads the
// files once they have stayed unchanged for kQuietMs. It reads each file once
// into memory, checks what it read the way check does and starts the program
// on that same copy (the form reads its files through this platform), so a
// file changing under it is never shown half-written. A set that fails leaves
// the last good state showing and prints its findings.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/served_files.h"
#include "gfx/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "platform/folder_identity.h"
#include "platform/platform.h"

namespace ui {
class Application;
}

namespace skin_tool {

// How long the files must stay as they are before a reload reads them, and
// how often they are looked at meanwhile (the window keeps running between).
inline constexpr int kQuietMs = 250;
inline constexpr int kSettlePollMs = 25;
// A picture shorter than its header says is a save still going on while it
// grows: waited for until it is whole, or has not grown for this long.
inline constexpr int kGrowingWaitMs = 2000;

using PrintLine = std::function<void(const std::string& line)>;

class WatchSession final : public platform::Platform, private platform::EventSink {
 public:
  WatchSession(platform::Platform& native, std::string skinDir, PrintLine print);
  ~WatchSession() override;
  WatchSession(const WatchSession&) = delete;
  WatchSession& operator=(const WatchSession&) = delete;

  // Opens the window on the set and watches the folder, until the window closes.
  void Open();
  void Run();

  // How many times a changed set has been shown.
  int Reloads() const { return reloads_; }

  // --- platform::Platform, for the program's form ---------------------------
  std::string ExecutablePath() override;
  void SetApplicationTitle(const std::string& title) override { native_.SetApplicationTitle(title); }
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                        platform::EventSink& sink) override;
  void ShowMainWindow() override;
  void RemoveBorder() override { native_.RemoveBorder(); }
  void SetOuterSize(int width, int height) override { native_.SetOuterSize(width, height); }
  gfx::Point GetPosition() override { return native_.GetPosition(); }
  void SetPosition(int left, int top) override { native_.SetPosition(left, top); }
  void SetRegion(const std::vector<gfx::Rect>& rects) override { native_.SetRegion(rects); }
  // The native window's own surface (X11: memory shared with the server).
  gfx::Bitmap CreateSurface(int width, int height) override { return native_.CreateSurface(width, height); }
  void Invalidate(const gfx::Rect& clientRect) override { native_.Invalidate(clientRect); }
  bool KeyHeld(int virtualKey) override { return native_.KeyHeld(virtualKey); }
  void CapturePointer() override { native_.CapturePointer(); }
  void ReleasePointer() override { native_.ReleasePointer(); }
  void StartTimer(int intervalMs) override { native_.StartTimer(intervalMs); }
  void RunEventLoop() override { native_.RunEventLoop(); }
  void HandlePendingEvents() override { native_.HandlePendingEvents(); }
  void Sleep(int ms) override { native_.Sleep(ms); }
  void WatchFolder(const std::string& utf8Path) override { native_.WatchFolder(utf8Path); }
  // No modal box while a skin is being made: the text goes to the terminal.
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  // The files of the set as the last reload read them.
  platform::SharedBytes ReadFile(const std::string& utf8Path) override;

 private:
  // --- platform::EventSink, from the backend --------------------------------
  const gfx::Bitmap& Surface() const override;
  void OnMouseDown(platform::MouseButton button, int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseUp(platform::MouseButton button, int x, int y) override;
  void OnTimer() override;
  void OnDestroy() override;
  void OnFolderChanged() override;
  void OnVisibilityChanged(bool seen) override;

  // Runs a call into the current form; a change that arrived meanwhile is
  // taken up once no form code is running any more.
  void ToForm(const std::function<void(platform::EventSink&)>& call);
  void ReloadWhenSettled();
  // Notices the folder going away and coming back; true when it came back.
  bool FollowFolder();
  void Reload();
  // True when the files read now hold what the window shows.
  bool SameFilesAsShown(const app::ServedFiles& now) const;
  void StartForm();
  void PrintFindings(const std::string& text);

  platform::Platform& native_;
  std::string skinDir_;
  PrintLine print_;
  // The set the current form was started on, as read.
  std::shared_ptr<const app::ServedFiles> shownFiles_;

  std::unique_ptr<ui::Application> application_;
  platform::EventSink* form_ = nullptr;
  gfx::Bitmap noSurface_;
  bool windowCreated_ = false;
  bool shown_ = false;
  bool closed_ = false;
  bool settling_ = false;
  bool changed_ = false;
  bool expectBoxes_ = false;
  // A reload failed after the state shown: a save back to it is news.
  bool failedSinceShown_ = false;
  int formDepth_ = 0;
  int reloads_ = 0;
  // The folder as it was when watching began: removed and made again, it is
  // another folder, watched anew.
  std::optional<platform::FolderIdentity> folder_;
  bool folderGone_ = false;
};

}  // namespace skin_tool
