/*
 * Turns the text of key and mouse timelines into holds and steps, and plays parsed timelines on a
 * HeadlessSession tick by tick, collecting what the window shows. The parsers split at commas,
 * then at colons; an item they refuse throws from Bad, so no partial list comes back. RunHeadless
 * looks through the whole timeline at each tick, so items may stand in any order, though mouse
 * events of one tick keep the order given.
 */
#include "app/headless_runner.h"

#include <cstdlib>
#include <string_view>

#include "base/failure.h"

namespace app {
namespace {

// Empty parts are kept: "a,,b" gives three, a trailing comma adds an empty last one, and empty
// text gives one empty part. The parsers therefore return early on an empty timeline, which would
// otherwise be refused as a bad item.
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

// The item, and what is wrong with it when that can be said.
[[noreturn]] void Bad(const std::string& kind, const std::string& item, const std::string& why = "") {
  std::string text = "not a ";
  text.append(kind).append(" timeline item: '").append(item).append("'");
  if (!why.empty()) text.append(" (").append(why).append(")");
  throw base::Failure(text);
}

// A tick or frame number: digits only.
int Count(const std::string& text, const std::string& kind, const std::string& item) {
  // At most nine digits keeps the value within a 32-bit int, so atoi cannot overflow. A sign is
  // refused here, unlike in Number.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    Bad(kind, item, "'" + text + "' is not a number from 0 to 999999999");
  }
  return std::atoi(text.c_str());
}

// Accepts a leading minus, which counts towards the nine characters; a minus alone is refused.
int Number(const std::string& text, const std::string& kind, const std::string& item) {
  if (text.empty() || text.size() > 9) Bad(kind, item);
  std::size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) Bad(kind, item);
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') Bad(kind, item);
  }
  return std::atoi(text.c_str());
}

// Key names in any case: "left", "LEFT" and "Left" are one key.
int KeyCode(const std::string& given, const std::string& item) {
  std::string name;
  for (const char c : given) name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (name == "LEFT") return platform::kVkLeft;
  if (name == "RIGHT") return platform::kVkRight;
  if (name == "UP") return platform::kVkUp;
  if (name == "DOWN") return platform::kVkDown;
  if (name == "F1") return platform::kVkF1;
  if (name == "F4") return platform::kVkF4;
  Bad("key", item, "unknown key '" + given + "'; the keys are Left Right Up Down F1 F4");
}

// Unlike key names, button names must be in lower case.
platform::MouseButton Button(const std::string& name, const std::string& item) {
  if (name == "left") return platform::MouseButton::Left;
  if (name == "right") return platform::MouseButton::Right;
  if (name == "middle") return platform::MouseButton::Middle;
  Bad("mouse", item);
}

}  // namespace

std::vector<KeyHold> ParseKeyTimeline(const std::string& timeline, int first) {
  std::vector<KeyHold> holds;
  if (timeline.empty()) return holds;
  for (const std::string& item : Split(timeline, ',')) {
    const std::vector<std::string> fields = Split(item, ':');
    if (fields.size() != 2) Bad("key", item, "RANGE:KEY, as 0-29:Right or 30:F4");
    KeyHold hold;
    // Only the first dash splits the range. "3-5-7" leaves "5-7" and "-5" leaves an empty start,
    // and Count refuses both.
    const std::size_t dash = fields[0].find('-');
    if (dash == std::string::npos) {
      hold.firstTick = hold.lastTick = Count(fields[0], "key", item);
    } else {
      hold.firstTick = Count(fields[0].substr(0, dash), "key", item);
      hold.lastTick = Count(fields[0].substr(dash + 1), "key", item);
    }
    if (hold.firstTick < first) Bad("key", item, "the count starts at " + std::to_string(first));
    if (hold.lastTick < hold.firstTick) Bad("key", item, "the range runs backwards");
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
    // The field count is tested first, so fields[1] is not read when an item has no colon.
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
    // Number lets a minus through, so the check after it has to refuse negative ticks as well as
    // 0.
    step.tick = Number(fields[0], "mouse", item);
    if (step.tick < 1) Bad("mouse", item);
    steps.push_back(step);
  }
  return steps;
}

// Overlapping holds of one key put it in the list more than once.
std::vector<int> KeysHeldAt(const std::vector<KeyHold>& keys, int n) {
  std::vector<int> held;
  for (const KeyHold& hold : keys) {
    if (hold.firstTick <= n && n <= hold.lastTick) held.push_back(hold.virtualKey);
  }
  return held;
}

HeadlessResult RunHeadless(const std::string& assetDir, int ticks, const Timeline& timeline, const std::string& exeName,
                           const FrameCallback& onFrame) {
  HeadlessSession session(assetDir, exeName);
  HeadlessResult result;
  // The count of windows so far is the frame's number, so the window is added only after the frame
  // is handed out: the first call sees 0, the one after tick 3 sees 3. The callback gets a
  // reference into the session, which ends with this run, so a frame needed later must be copied.
  const auto snapshot = [&] {
    if (onFrame) {
      onFrame(static_cast<int>(result.windows.size()), session.Frame());
    } else {
      result.frames.push_back(session.Frame());
    }
    result.windows.push_back(session.Window());
  };
  // Frame 0 is taken before the loop, so a run of n ticks gives n + 1 windows, and a run of 0
  // still gives one.
  snapshot();
  for (int tick = 1; tick <= ticks; ++tick) {
    std::vector<MouseStep> mouse;
    for (const MouseStep& step : timeline.mouse) {
      if (step.tick == tick) mouse.push_back(step);
    }
    session.Tick(KeysHeldAt(timeline.keys, tick), mouse);
    snapshot();
  }
  // These describe the end of the run, and are read while the session still exists, as its
  // destructor closes the window.
  result.region = session.Region();
  result.bordered = session.Bordered();
  result.timerRunning = session.TimerRunning();
  result.boxes = session.Boxes();
  return result;
}

}  // namespace app
