#include "watch_session.h"

#include <exception>

#include "app/headless_session.h"
#include "app/program_start.h"
#include "app/startup_files.h"
#include "app/tform1.h"
#include "base/utf8_path.h"
#include "picture_survey.h"
#include "platform/file_bytes.h"
#include "app/set_files.h"
#include "set_lock.h"
#include "set_stamp.h"
#include "skin_check.h"
#include "ui/application.h"

namespace skin_tool {

WatchSession::WatchSession(platform::Platform& native, std::string skinDir, PrintLine print)
    : native_(native), skinDir_(std::move(skinDir)), print_(std::move(print)) {}

WatchSession::~WatchSession() { application_.reset(); }

std::string WatchSession::ExecutablePath() { return app::SetFilePath(skinDir_, "miniview"); }

platform::SharedBytes WatchSession::ReadFile(const std::string& utf8Path) {
  return app::ReadServedFile(shownFiles_.get(), utf8Path);
}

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
  print_("miniview-skin: the program shows: " + EchoedText(text));
}

void WatchSession::Open() {
  folder_ = platform::IdentifyFolder(base::PathFromUtf8(skinDir_));
  native_.WatchFolder(skinDir_);
  const CheckedSet checked = ReadAndCheck(skinDir_, app::ShownFrames::NotKept);
  const SkinCheck& check = checked.check;
  PrintFindings(FormatFindings(check.findings));
  if (!check.startsClean) {
    print_("miniview-skin: " + skinDir_ +
           ": the program would show a message box; showing what it shows then, without the box");
  }
  shownFiles_ = checked.files;
  expectBoxes_ = !check.startsClean;
  StartForm();
  expectBoxes_ = false;
}

void WatchSession::Run() {
  Open();
  native_.RunEventLoop();
}

void WatchSession::StartForm() {
  app::StartedProgram program = app::StartProgram(*this);
  // The form before goes only now: nothing of it is running (changes wait
  // until no form code is).
  application_ = std::move(program.application);
}

bool WatchSession::SameFilesAsShown(const app::ServedFiles& now) const {
  if (!shownFiles_) return false;
  for (const auto& [path, file] : now) {
    const auto shown = shownFiles_->find(path);
    if (shown == shownFiles_->end()) return false;
    // A file that could not be read then and cannot now is the same absence.
    const bool readNow = !file.failure;
    const bool readThen = !shown->second.failure;
    if (readNow != readThen || (readNow && *file.bytes != *shown->second.bytes)) return false;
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
  if (FollowFolder()) changed_ = true;
  ToForm([](platform::EventSink& form) { form.OnTimer(); });
}

bool WatchSession::FollowFolder() {
  const std::optional<platform::FolderIdentity> now = platform::IdentifyFolder(base::PathFromUtf8(skinDir_));
  if (!now) {
    if (!folderGone_) print_("miniview-skin: " + skinDir_ + " is gone; the window keeps the last set until it is back");
    folderGone_ = true;
    return false;
  }
  // Made again, or replaced between two looks (a new folder may be given the
  // old one's number, so its having been gone counts too): the old watch
  // hears nothing more.
  if (now == folder_ && !folderGone_) return false;
  try {
    native_.WatchFolder(skinDir_);
  } catch (const std::exception& failure) {
    if (!folderGone_) print_(std::string("miniview-skin: ") + failure.what());
    folderGone_ = true;
    return false;
  }
  folder_ = now;
  folderGone_ = false;
  print_("miniview-skin: " + skinDir_ + " was made again; watching it again");
  return true;
}

void WatchSession::OnDestroy() {
  closed_ = true;
  ToForm([](platform::EventSink& form) { form.OnDestroy(); });
}

void WatchSession::OnVisibilityChanged(bool seen) {
  ToForm([seen](platform::EventSink& form) { form.OnVisibilityChanged(seen); });
}

void WatchSession::OnFolderChanged() {
  changed_ = true;
  // Inside form code (a page pause handles events) or while a reload waits,
  // the change is only noted.
  if (formDepth_ > 0 || settling_ || closed_) return;
  ReloadWhenSettled();
}

namespace {

bool AnyPictureCutShort(const std::string& skinDir) {
  for (const app::AssetFile file :
       {app::AssetFile::Skin, app::AssetFile::Screen, app::AssetFile::Scene, app::AssetFile::Sprite}) {
    const std::string name = app::AssetFileName(file);
    std::vector<std::uint8_t> bytes;
    try {
      bytes = platform::ReadFileBytes(base::Utf8FromPath(base::PathFromUtf8(skinDir) / name));
    } catch (const std::exception&) {
      continue;
    }
    if (SurveyPictureFile(name, bytes).cutShort) return true;
  }
  return false;
}

}  // namespace

void WatchSession::ReloadWhenSettled() {
  settling_ = true;
  SetStamp last = StampSet(skinDir_);
  int quietMs = 0;
  while (quietMs < kQuietMs && !closed_) {
    // A writer holding the folder's lock is not done: the change stays
    // pending, looked at again on every tick, and the set is read once the
    // writer lets go.
    if (SetBeingWritten(skinDir_)) {
      settling_ = false;
      changed_ = true;
      return;
    }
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
  for (int stillMs = 0; !closed_ && stillMs < kGrowingWaitMs && AnyPictureCutShort(skinDir_);) {
    native_.HandlePendingEvents();
    native_.Sleep(kSettlePollMs);
    const SetStamp now = StampSet(skinDir_);
    if (now != last) {
      last = now;
      stillMs = 0;
    } else {
      stillMs += kSettlePollMs;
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
  // Each file is read once: the copy in memory is compared, checked and shown.
  const std::shared_ptr<const app::ServedFiles> files = app::ReadSetFiles(skinDir_);
  // Another file of the folder (an editor's backup, say) changes nothing shown.
  // Compared by their bytes: a picture saved again at its size may keep its
  // time stamp where file times are coarse.
  if (SameFilesAsShown(*files)) {
    // A save that undoes a failure: the window already shows this state.
    if (failedSinceShown_) print_("miniview-skin: " + skinDir_ + ": back to the last good state, as shown");
    failedSinceShown_ = false;
    return;
  }
  const CheckedSet checked = CheckFiles(skinDir_, files, app::ShownFrames::NotKept);
  const SkinCheck& check = checked.check;
  if (!check.startsClean) {
    PrintFindings(FormatFindings(check.findings));
    print_("miniview-skin: " + skinDir_ + ": the set fails; still showing the last good state");
    failedSinceShown_ = true;
    return;
  }
  failedSinceShown_ = false;
  PrintFindings(FormatFindings(check.findings));
  shownFiles_ = files;
  StartForm();
  ++reloads_;
  print_("miniview-skin: " + skinDir_ + ": reloaded");
}

}  // namespace skin_tool
