/*
 * Starts the program on a headless platform and drives it from outside. The constructor prepares
 * the platform, starts the program and delivers its first events; after that Tick feeds in keys,
 * mouse events and time, while the results are read back from the platform.
 */
#include "app/headless_session.h"

#include <exception>
#include <utility>

#include "app/program_start.h"
#include "app/startup_files.h"
#include "app/tform1.h"
#include "ui/application.h"

namespace app {

HeadlessSession::HeadlessSession(const std::string& assetDir, const std::string& exeName,
                                 std::shared_ptr<const ServedFiles> files, ShownFrames frames) {
  os_.SetExecutablePath(SetFilePath(assetDir, exeName));
  os_.KeepShownPixels(frames == ShownFrames::Kept);
  // Set before StartProgram so that start-up already reads through it. The lambda shares ownership
  // of the files, keeping them alive as long as it exists.
  if (files) {
    os_.ReadFilesWith(
        [files = std::move(files)](const std::string& path) { return ReadServedFile(files.get(), path); });
  }
  StartedProgram program = StartProgram(os_);
  application_ = std::move(program.application);
  form_ = program.form;
  os_.DeliverPendingEvents();
}

// The window closes while the application still exists, and the application goes before the
// platform it was started on.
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
  // Last tick's keys are released first, so a key missing from heldKeys comes up; one in both
  // lists ends up held.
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
  // With no tick to run, time is moved on by hand, and the tick still counts.
  if (!os_.RunUntilNextTick()) os_.AdvanceTime(33);
  ++ticks_;
}

void HeadlessSession::SetSeen(bool seen) {
  os_.SetSeen(seen);
  os_.DeliverPendingEvents();
}

}  // namespace app
