#include "skin_render.h"

#include <optional>

#include "base/failure.h"
#include "image_files.h"

namespace skin_tool {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::vector<app::KeyHold> ParseFrameKeys(const std::string& timeline) {
  // The headless runner counts ticks from 1 and knows the key names: each item
  // is handed to it as one tick, then given its frame range.
  std::vector<app::KeyHold> holds;
  if (timeline.empty()) return holds;
  for (const std::string& item : Split(timeline, ',')) {
    const std::size_t colon = item.find(':');
    const std::string range = item.substr(0, colon);
    const auto bad = [&item]() { return base::Failure("not a key timeline item: '" + item + "'"); };
    if (colon == std::string::npos || range.empty()) throw bad();
    std::vector<app::KeyHold> key;
    try {
      key = app::ParseKeyTimeline("1:" + item.substr(colon + 1));
    } catch (const base::Failure&) {
      throw bad();
    }
    const std::vector<std::string> ends = Split(range, '-');
    if (ends.size() > 2) throw bad();
    int first = 0;
    int last = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const std::string& end = ends[i];
      if (end.empty() || end.size() > 7 || end.find_first_not_of("0123456789") != std::string::npos) throw bad();
      (i == 0 ? first : last) = std::stoi(end);
    }
    if (ends.size() == 1) last = first;
    if (last < first) throw bad();
    holds.push_back({key.front().virtualKey, first + 1, last + 1});
  }
  return holds;
}

void RenderSkin(const std::string& skinDir, const std::string& out, RenderKind kind, int frames,
                const std::vector<app::KeyHold>& keys) {
  // Shaping happens once, at start-up: a first start gives the outline, so the
  // frames of the second can be encoded as they come and none is kept.
  const app::HeadlessResult started = app::RunHeadless(skinDir, 0, {});
  if (!started.boxes.empty()) throw base::Failure(started.boxes.front().text);
  const gfx::Rect window = started.windows.front();
  const std::vector<std::uint8_t> alpha =
      AlphaFromRegion(window.width, window.height, started.region ? &*started.region : nullptr);

  app::Timeline timeline;
  timeline.keys = keys;
  std::optional<gfx::Bitmap> last;
  std::optional<AnimatedWebp> animation;
  const app::HeadlessResult result =
      app::RunHeadless(skinDir, frames, timeline, "miniview", [&](int index, const gfx::Bitmap& surface) {
        if (index == 0) return;  // the window before its first tick
        if (kind == RenderKind::Png) {
          if (index == frames) last = surface;
          return;
        }
        if (!animation) animation.emplace(surface.Width(), surface.Height());
        animation->AddFrame(surface, alpha, kFrameMs);
      });
  if (!result.boxes.empty()) throw base::Failure(result.boxes.front().text);
  if (kind == RenderKind::Png) {
    if (!last) throw base::Failure("no frame to write");
    WritePng(out, *last, alpha);
  } else {
    if (!animation) throw base::Failure("no frame to write");
    animation->Write(out);
  }
}

}  // namespace skin_tool
