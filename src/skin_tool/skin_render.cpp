/*
 * Ticks a headless session frame by frame and turns its window into a PNG or an animated WebP. Key
 * ranges typed as frames are first turned into ticks, the unit the render loop looks keys up by. A
 * WebP's size is checked before the first tick, and its frames are added inside the loop, while a
 * PNG is written after it from the last frame alone. Failures are thrown as base::Failure, and the
 * output is committed only once all else has succeeded.
 */
#include "skin_render.h"

#include <optional>

#include "base/failure.h"
#include "animated_webp.h"
#include "image_files.h"

namespace skin_tool {

std::vector<app::KeyHold> ParseFrameKeys(const std::string& timeline) {
  std::vector<app::KeyHold> holds = app::ParseKeyTimeline(timeline, 0);
  // Frame 0 is tick 1, so "0-29" becomes ticks 1 to 30.
  for (app::KeyHold& hold : holds) {
    hold.firstTick += 1;
    hold.lastTick += 1;
  }
  return holds;
}

std::string WebpLimitProblem(int width, int height, int frames) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width > kWebpMaxSide || height > kWebpMaxSide) {
    return "the window is " + size + " pixels, and a WebP is at most " + std::to_string(kWebpMaxSide) +
           " pixels wide and high (a PNG of one frame has no such limit)";
  }
  // Each frame, as it is before compression, with a little for its chunk.
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 + 64;
  // Counted in 64 bits, as the product overflows an int. At 1000 x 1000 a frame counts 4000064
  // bytes, so 1073 frames fit and 1074 are refused.
  if (static_cast<std::uint64_t>(frames) * frameBytes > kWebpMaxFileBytes) {
    return std::to_string(frames) + " frames of " + size + " pixels could pass the 4 GiB a WebP file can hold; " +
           "at this size --frames " + std::to_string(kWebpMaxFileBytes / frameBytes) + " is the most that fits";
  }
  return "";
}

void RenderSkin(app::HeadlessSession& session, OutputFile& out, RenderKind kind, int frames,
                const std::vector<app::KeyHold>& keys, RenderProgress* progress) {
  if (!session.Boxes().empty()) throw base::Failure(session.Boxes().front().text);
  if (kind == RenderKind::Webp) {
    const std::string problem = WebpLimitProblem(session.Window().width, session.Window().height, frames);
    if (!problem.empty()) throw base::Failure("Cannot write " + out.Path() + ": " + problem);
  }
  // Shaping happens once, at start-up: the outline is known before the first
  // tick, so each frame is encoded and written out as it comes and none is kept.
  const gfx::Rect window = session.Window();
  const std::vector<std::uint8_t> alpha =
      AlphaFromRegion(window.width, window.height, session.Region() ? &*session.Region() : nullptr);
  std::optional<AnimatedWebp> animation;
  for (int frame = 0; frame < frames; ++frame) {
    // The session's own count, not the loop's, picks the keys, so both stay in step if it has
    // ticked before.
    const int tick = session.Ticks() + 1;
    session.Tick(app::KeysHeldAt(keys, tick));
    if (kind == RenderKind::Webp) {
      const gfx::Bitmap& surface = session.Frame();
      if (!animation) animation.emplace(surface.Width(), surface.Height(), out.Stream(), out.Path(), kWebpMaxFileBytes);
      animation->AddFrame(surface, alpha, kFrameMs);
    }
    if (progress != nullptr) progress->FrameDone(frame + 1);
  }
  // A box can also come up during the ticks; throwing here leaves the output uncommitted.
  if (!session.Boxes().empty()) throw base::Failure(session.Boxes().front().text);
  if (progress != nullptr) progress->Step(kind == RenderKind::Png ? "writing the PNG" : "finishing the WebP");
  if (kind == RenderKind::Png) {
    if (frames < 1) throw base::Failure("no frame to write");
    WritePng(out.Stream(), out.Path(), session.Frame(), alpha);
  } else {
    if (!animation) throw base::Failure("no frame to write");
    animation->Finish();
  }
  out.Commit();
  if (progress != nullptr) progress->Finish();
}

void RenderSkin(const std::string& skinDir, const std::string& out, RenderKind kind, int frames,
                const std::vector<app::KeyHold>& keys) {
  OutputFile file(out);
  app::HeadlessSession session(skinDir);
  RenderSkin(session, file, kind, frames, keys, nullptr);
}

}  // namespace skin_tool
