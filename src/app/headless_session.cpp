#include "app/headless_session.h"

#include <exception>
#include <utility>

#include "app/program_start.h"
#include "app/startup_files.h"
#include "app/tform1.h"
#include "platform/file_bytes.h"
#include "ui/application.h"

namespace app {

std::shared_ptr<const platform::headless::ServedFiles> ReadSetFiles(const std::string& assetDir) {
  auto files = std::make_shared<platform::headless::ServedFiles>();
  for (int i = 0; i < kAssetFileCount; ++i) {
    const std::string path = SetFilePath(assetDir, AssetFileName(static_cast<AssetFile>(i)));
    platform::headless::ServedFile& file = (*files)[path];
    try {
      file.bytes = platform::ReadFileBytes(path);
    } catch (...) {
      file.failure = std::current_exception();
    }
  }
  return files;
}

HeadlessSession::HeadlessSession(const std::string& assetDir, const std::string& exeName,
                                 std::shared_ptr<const platform::headless::ServedFiles> files) {
  os_.SetExecutablePath(SetFilePath(assetDir, exeName));
  os_.ServeFiles(std::move(files));
  StartedProgram program = StartProgram(os_);
  application_ = std::move(program.application);
  form_ = program.form;
  os_.DeliverPendingEvents();
}

HeadlessSession::~HeadlessSession() {
  os_.CloseWindow();
  application_.reset();
}

std::vector<HeadlessBox> HeadlessSession::Boxes() const {
  std::vector<HeadlessBox> boxes;
  for (const platform::headless::ErrorBox& box : os_.ErrorBoxes()) boxes.push_back({box.title, box.text});
  return boxes;
}

void HeadlessSession::Tick(const std::vector<int>& heldKeys, const std::vector<MouseStep>& mouse) {
  for (const int key : held_) os_.SetKeyHeld(key, false);
  for (const int key : heldKeys) os_.SetKeyHeld(key, true);
  held_ = heldKeys;
  for (const MouseStep& step : mouse) {
    switch (step.action) {
      case MouseAction::Down: os_.QueueMouseDown(step.button, step.x, step.y); break;
      case MouseAction::Move: os_.QueueMouseMove(step.x, step.y); break;
      case MouseAction::Up: os_.QueueMouseUp(step.button, step.x, step.y); break;
    }
  }
  if (!os_.RunUntilNextTick()) os_.AdvanceTime(33);
  ++ticks_;
}

void HeadlessSession::SetSeen(bool seen) {
  os_.SetSeen(seen);
  os_.DeliverPendingEvents();
}

}  // namespace app
