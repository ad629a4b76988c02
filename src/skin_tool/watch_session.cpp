#include "watch_session.h"

#include <exception>
#include <filesystem>
#include <cstdint>
#include <optional>
#include <random>
#include <system_error>

#include "app/headless_runner.h"
#include "app/startup_files.h"
#include "app/tform1.h"
#include "base/file_bytes.h"
#include "set_stamp.h"
#include "skin_check.h"
#include "ui/application.h"

namespace skin_tool {
namespace fs = std::filesystem;

namespace {

std::string MakeSnapshotDir() {
  std::random_device random;
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = base / ("miniview-skin-watch-" + std::to_string(random()));
    if (fs::create_directory(dir, error)) return dir.string();
  }
  throw std::runtime_error("Cannot create a folder in " + base.string());
}

// The bytes of the folder's file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> BytesOf(const std::string& dir, const std::string& name) {
  try {
    return base::ReadFileBytes(dir + static_cast<char>(fs::path::preferred_separator) + name);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

WatchSession::WatchSession(platform::Platform& native, std::string skinDir, PrintLine print)
    : native_(native), skinDir_(std::move(skinDir)), print_(std::move(print)), snapshotDir_(MakeSnapshotDir()) {}

WatchSession::~WatchSession() {
  application_.reset();
  std::error_code error;
  fs::remove_all(snapshotDir_, error);
}

std::string WatchSession::ExecutablePath() { return (fs::path(snapshotDir_) / "miniview").string(); }

void WatchSession::CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                                    platform::EventSink& sink) {
  // The first form creates the window; later forms take it over as it is.
  if (!windowCreated_) {
    native_.CreateMainWindow(left, top, outerWidth, outerHeight, caption, *this);
    windowCreated_ = true;
  }
  form_ = &sink;
}

void WatchSession::ShowMainWindow() {
  if (shown_) return;
  shown_ = true;
  native_.ShowMainWindow();
}

void WatchSession::ShowErrorBox(const std::string& /*title*/, const std::string& text) {
  // check has printed this already when the set fails; anything else is news.
  if (expectBoxes_) return;
  print_("miniview-skin: the program shows: " + text);
}

void WatchSession::Open() {
  native_.WatchFolder(skinDir_);
  const SkinCheck check = CheckSkin(skinDir_);
  PrintFindings(FormatFindings(check.findings));
  if (!check.startsClean) {
    print_("miniview-skin: " + skinDir_ +
           ": the program would show a message box; showing what it shows then, without the box");
  }
  CopyToSnapshot();
  expectBoxes_ = !check.startsClean;
  StartForm();
  expectBoxes_ = false;
}

void WatchSession::Run() {
  Open();
  native_.RunEventLoop();
}

void WatchSession::StartForm() {
  auto application = std::make_unique<ui::Application>(*this);
  application->CreateForm<app::TForm1>();
  application->ShowMainForm();
  // The form before goes only now: nothing of it is running (changes wait
  // until no form code is).
  application_ = std::move(application);
}

bool WatchSession::SameFilesAsShown() const {
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    const std::string name = app::AssetFileName(static_cast<app::AssetFile>(i));
    // Read the way the program reads them, so a FIFO put there meanwhile is
    // no file rather than a wait for a writer.
    if (BytesOf(skinDir_, name) != BytesOf(snapshotDir_, name)) return false;
  }
  return true;
}

bool WatchSession::CopyToSnapshot() {
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    const std::string name = app::AssetFileName(static_cast<app::AssetFile>(i));
    const fs::path from = fs::path(skinDir_) / name;
    const fs::path to = fs::path(snapshotDir_) / name;
    // Removed first: MinGW's copy_file does not overwrite an existing file.
    std::error_code error;
    fs::remove(to, error);
    if (fs::is_regular_file(from, error) && !fs::copy_file(from, to, error)) return false;
  }
  return true;
}

void WatchSession::PrintFindings(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    print_(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

const gfx::Bitmap& WatchSession::Surface() const { return form_ != nullptr ? form_->Surface() : noSurface_; }

void WatchSession::ToForm(const std::function<void(platform::EventSink&)>& call) {
  if (form_ != nullptr) {
    ++formDepth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{formDepth_};
    call(*form_);
  }
  if (formDepth_ == 0 && changed_ && !settling_ && !closed_) ReloadWhenSettled();
}

void WatchSession::OnMouseDown(platform::MouseButton button, int x, int y) {
  ToForm([&](platform::EventSink& form) { form.OnMouseDown(button, x, y); });
}

void WatchSession::OnMouseMove(int x, int y) {
  ToForm([&](platform::EventSink& form) { form.OnMouseMove(x, y); });
}

void WatchSession::OnMouseUp(platform::MouseButton button, int x, int y) {
  ToForm([&](platform::EventSink& form) { form.OnMouseUp(button, x, y); });
}

void WatchSession::OnTimer() {
  ToForm([](platform::EventSink& form) { form.OnTimer(); });
}

void WatchSession::OnDestroy() {
  closed_ = true;
  ToForm([](platform::EventSink& form) { form.OnDestroy(); });
}

void WatchSession::OnFolderChanged() {
  changed_ = true;
  // Inside form code (a page pause handles events) or while a reload waits,
  // the change is only noted.
  if (formDepth_ > 0 || settling_ || closed_) return;
  ReloadWhenSettled();
}

void WatchSession::ReloadWhenSettled() {
  settling_ = true;
  SetStamp last = StampSet(skinDir_);
  int quietMs = 0;
  while (quietMs < kQuietMs && !closed_) {
    changed_ = false;
    native_.HandlePendingEvents();
    native_.Sleep(kSettlePollMs);
    const SetStamp now = StampSet(skinDir_);
    if (changed_ || now != last) {
      quietMs = 0;
      last = now;
    } else {
      quietMs += kSettlePollMs;
    }
  }
  changed_ = false;
  settling_ = false;
  if (closed_) return;
  // A FIFO, a folder or the like under one of the names is not a file being
  // saved: nothing is read until it has become a regular file, whose arrival
  // is another change of the folder.
  if (HoldsSpecialFile(last)) return;
  try {
    Reload();
  } catch (const std::exception& failure) {
    print_(std::string("miniview-skin: ") + failure.what());
  }
}

void WatchSession::Reload() {
  // Another file of the folder (an editor's backup, say) changes nothing shown.
  // Compared by their bytes: a picture saved again at its size may keep its
  // time stamp where file times are coarse.
  if (SameFilesAsShown()) return;
  const SkinCheck check = CheckSkin(skinDir_);
  if (!check.startsClean) {
    PrintFindings(FormatFindings(check.findings));
    print_("miniview-skin: " + skinDir_ + ": the set fails; still showing the last good state");
    return;
  }
  // The copy is what is shown: it must start as cleanly as the files did.
  if (!CopyToSnapshot() || !app::RunHeadless(snapshotDir_, 0, {}).boxes.empty()) {
    print_("miniview-skin: " + skinDir_ + ": the files changed while being read; waiting for the next change");
    return;
  }
  PrintFindings(FormatFindings(check.findings));
  StartForm();
  ++reloads_;
  print_("miniview-skin: " + skinDir_ + ": reloaded");
}

}  // namespace skin_tool
