#include "layout_words.h"

#include "finding.h"
#include "layout/str_to_int.h"
#include "viewport/page_strip.h"

namespace skin_tool {
namespace {

using viewport::ScrollMode;

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }
std::string At(int left, int top) { return std::to_string(left) + "," + std::to_string(top); }
// The singular is for 1 and -1 alone: 0 gives "0 pixels", and the sign stays, as in "-1 pixel".
std::string Pixels(int n) { return std::to_string(n) + (n == 1 || n == -1 ? " pixel" : " pixels"); }

std::string ModeLine(const StartedSet& set, const std::optional<std::string>& lineSix) {
  const int mode = static_cast<int>(set.scrollMode);
  std::string text = "mode: " + ModeName(set.scrollMode);
  if (set.scrollMode == ScrollMode::Pages) {
    const viewport::PageStrip strip =
        viewport::PageStripOf(set.viewport.width, set.viewport.height, set.sceneWidth, set.sceneHeight);
    const int pages = strip.Count();
    text += ", " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
            (strip.across ? " side by side" : " one under another") + " that F4 and F1 turn";
    if (strip.Leftover() != 0) text += " (and " + Pixels(strip.Leftover()) + " over that no page shows)";
  }
  const std::optional<std::int32_t> written = lineSix ? layout::TryStrToInt(*lineSix) : std::nullopt;
  if (written && *written != mode) {
    text += " (line 6 reads " + std::to_string(*written) + ": only its low 8 bits count, " + std::to_string(mode) + ")";
  } else if (mode < 1 || mode > 4) {
    text += " (line 6 reads " + std::to_string(mode) + ": every number but 1 to 4 is the fixed view)";
  } else {
    text += " (line 6)";
  }
  return text;
}

std::string StepLine(const StartedSet& set) {
  const std::string step = "step: " + Pixels(set.scrollStep);
  switch (set.scrollMode) {
    case ScrollMode::HorizontalLoop: return step + " to the right every frame";
    case ScrollMode::VerticalLoop: return step + " down every frame";
    case ScrollMode::Steered: return step + " a frame while an arrow key is held";
    case ScrollMode::Pages: return "step: " + std::to_string(set.scrollStep) + ", unused in page mode";
    default: return "step: " + std::to_string(set.scrollStep) + ", unused in the fixed view";
  }
}

std::string ArrowsLine(const StartedSet& set, const std::optional<std::string>& lineSeven) {
  const bool leftRight = set.axes.leftRight;
  const bool upDown = set.axes.upDown;
  std::string keys;
  if (leftRight && upDown) {
    keys = "Left/Right and Up/Down";
  } else if (leftRight) {
    keys = "Left/Right";
  } else if (upDown) {
    keys = "Up/Down";
  }
  std::string text = "arrows: ";
  if (keys.empty()) {
    text += "no arrow key acts";
  } else {
    text += keys + (set.scrollMode == ScrollMode::Steered ? " move the view" : " move the sprite, 2 pixels a frame");
  }
  return text + " (line 7: '" + EchoedText(lineSeven.value_or("")) + "')";
}

}  // namespace

std::string ModeName(ScrollMode mode) {
  switch (mode) {
    case ScrollMode::HorizontalLoop: return "horizontal loop";
    case ScrollMode::VerticalLoop: return "vertical loop";
    case ScrollMode::Steered: return "steered view";
    case ScrollMode::Pages: return "pages";
    // Takes every value but the four named, so a mode such as 7 still gets a name.
    default: return "fixed view";
  }
}

std::string DescribeLayout(const StartedSet& set, const std::optional<std::string>& lineSix,
                           const std::optional<std::string>& lineSeven) {
  std::string text;
  text += "window: " + Size(set.windowWidth, set.windowHeight) + ", the skin's size\n";
  text += "skin: at " + At(set.skinPlace.left, set.skinPlace.top) + " in the window (lines 1 and 2)\n";
  text += "viewport: " + Size(set.viewport.width, set.viewport.height) + ", the screen picture's size, at " +
          At(set.viewport.left, set.viewport.top) + " (lines 3 and 4)\n";
  text += "scene: " + Size(set.sceneWidth, set.sceneHeight) + "\n";
  text += ModeLine(set, lineSix) + "\n";
  // StepLine returns no line number, so it is added here; ModeLine and ArrowsLine put in their
  // own.
  text += StepLine(set) + " (line 5)\n";
  text += ArrowsLine(set, lineSeven) + "\n";
  return text;
}

}  // namespace skin_tool
