#include "app/headless_runner.h"

#include <cstdlib>
#include <string_view>

#include "app/tform1.h"
#include "base/failure.h"
#include "platform/fake/fake_platform.h"
#include "ui/application.h"

namespace app {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (const char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

[[noreturn]] void Bad(const std::string& kind, const std::string& item) {
  throw base::Failure("Not a " + kind + " timeline item: '" + item + "'");
}

int Number(const std::string& text, const std::string& kind, const std::string& item) {
  if (text.empty() || text.size() > 9) Bad(kind, item);
  std::size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) Bad(kind, item);
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') Bad(kind, item);
  }
  return std::atoi(text.c_str());
}

int KeyCode(const std::string& name, const std::string& item) {
  if (name == "Left") return platform::kVkLeft;
  if (name == "Right") return platform::kVkRight;
  if (name == "Up") return platform::kVkUp;
  if (name == "Down") return platform::kVkDown;
  if (name == "F1") return platform::kVkF1;
  if (name == "F4") return platform::kVkF4;
  Bad("key", item);
}

platform::MouseButton Button(const std::string& name, const std::string& item) {
  if (name == "left") return platform::MouseButton::Left;
  if (name == "right") return platform::MouseButton::Right;
  if (name == "middle") return platform::MouseButton::Middle;
  Bad("mouse", item);
}

}  // namespace

std::vector<KeyHold> ParseKeyTimeline(const std::string& timeline) {
  std::vector<KeyHold> holds;
  if (timeline.empty()) return holds;
  for (const std::string& item : Split(timeline, ',')) {
    const std::vector<std::string> fields = Split(item, ':');
    if (fields.size() != 2) Bad("key", item);
    KeyHold hold;
    const std::size_t dash = fields[0].find('-');
    if (dash == std::string::npos) {
      hold.firstTick = hold.lastTick = Number(fields[0], "key", item);
    } else {
      hold.firstTick = Number(fields[0].substr(0, dash), "key", item);
      hold.lastTick = Number(fields[0].substr(dash + 1), "key", item);
    }
    if (hold.firstTick < 1 || hold.lastTick < hold.firstTick) Bad("key", item);
    hold.virtualKey = KeyCode(fields[1], item);
    holds.push_back(hold);
  }
  return holds;
}

std::vector<MouseStep> ParseMouseTimeline(const std::string& timeline) {
  std::vector<MouseStep> steps;
  if (timeline.empty()) return steps;
  for (const std::string& item : Split(timeline, ',')) {
    const std::vector<std::string> fields = Split(item, ':');
    MouseStep step;
    if (fields.size() == 4 && fields[1] == "move") {
      step.action = MouseAction::Move;
      step.x = Number(fields[2], "mouse", item);
      step.y = Number(fields[3], "mouse", item);
    } else if (fields.size() == 5 && (fields[1] == "down" || fields[1] == "up")) {
      step.action = fields[1] == "down" ? MouseAction::Down : MouseAction::Up;
      step.button = Button(fields[2], item);
      step.x = Number(fields[3], "mouse", item);
      step.y = Number(fields[4], "mouse", item);
    } else {
      Bad("mouse", item);
    }
    step.tick = Number(fields[0], "mouse", item);
    if (step.tick < 1) Bad("mouse", item);
    steps.push_back(step);
  }
  return steps;
}

HeadlessResult RunHeadless(const std::string& assetDir, int ticks, const Timeline& timeline,
                           const std::string& exeName, const FrameCallback& onFrame,
                           const StartupInspector& onStartup) {
  platform::fake::FakePlatform os;
  std::string dir = assetDir;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  os.SetExecutablePath(dir + exeName);

  HeadlessResult result;
  const auto snapshot = [&] {
    if (onFrame) {
      onFrame(static_cast<int>(result.windows.size()), os.Shown());
    } else {
      result.frames.push_back(os.Shown());
    }
    result.windows.push_back({os.Position().x, os.Position().y, os.OuterWidth(), os.OuterHeight()});
  };

  {
    ui::Application application(os);
    const TForm1& form = application.CreateForm<TForm1>();
    if (onStartup) onStartup(form);
    application.ShowMainForm();
    os.DeliverPendingEvents();
    snapshot();

    for (int tick = 1; tick <= ticks; ++tick) {
      for (const KeyHold& hold : timeline.keys) os.SetKeyHeld(hold.virtualKey, false);
      for (const KeyHold& hold : timeline.keys) {
        if (hold.firstTick <= tick && tick <= hold.lastTick) os.SetKeyHeld(hold.virtualKey, true);
      }
      for (const MouseStep& step : timeline.mouse) {
        if (step.tick != tick) continue;
        switch (step.action) {
          case MouseAction::Down: os.QueueMouseDown(step.button, step.x, step.y); break;
          case MouseAction::Move: os.QueueMouseMove(step.x, step.y); break;
          case MouseAction::Up: os.QueueMouseUp(step.button, step.x, step.y); break;
        }
      }
      // Without a timer (start-up stopped early) time still passes a tick's worth.
      if (!os.RunUntilNextTick()) os.AdvanceTime(33);
      snapshot();
    }
    result.region = os.Region();
    result.bordered = os.Bordered();
    result.timerRunning = os.TimerInterval() > 0;
    for (const platform::fake::ErrorBox& box : os.ErrorBoxes()) {
      result.boxes.push_back({box.title, box.text});
    }
    os.CloseWindow();
  }
  return result;
}

}  // namespace app
