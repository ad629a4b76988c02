// miniview-skin render DIR -o OUT [--frames N] [--keys TIMELINE]
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "command.h"
#include "command_line.h"
#include "skin_check.h"

#if MINIVIEW_SKIN_RENDER
#include "base/failure.h"
#include "output_file.h"
#include "platform/console.h"
#include "render_progress.h"
#include "skin_render.h"
#endif

namespace skin_tool {

namespace {

const KnownOption kOptions[] = {{"-o"}, {"--frames"}, {"--keys"}};
constexpr int kMaxFrames = 100000;

// In any case: shot.PNG is a PNG.
bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() <= end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = text[text.size() - end.size() + i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != end[i]) return false;
  }
  return true;
}

}  // namespace

int RunRender(std::span<const std::string> args) {
  const CommandLine line("render", args, kOptions, 1);
  const std::string& dir = line.Positional(0);
  RequireFolder(dir);
  const std::optional<std::string> out = line.Value("-o");
  if (!out) throw UsageError("render: -o OUT is required (OUT.png or OUT.webp)");
  const bool still = EndsWith(*out, ".png");
  if (!still && !EndsWith(*out, ".webp")) throw UsageError("render: OUT must end in .png or .webp: " + *out);
#if MINIVIEW_SKIN_RENDER
  const RenderKind kind = still ? RenderKind::Png : RenderKind::Webp;
  const int frames = line.IntValue("--frames", still ? kDefaultStillFrames : kDefaultAnimationFrames, 1, kMaxFrames);
  std::vector<app::KeyHold> keys;
  try {
    keys = ParseFrameKeys(line.Value("--keys").value_or(""));
  } catch (const base::Failure& failure) {
    throw UsageError(std::string("render: --keys: ") + failure.what());
  }
  for (const app::KeyHold& hold : keys) {
    // Held from tick firstTick: frame firstTick - 1.
    if (hold.lastTick > frames) {
      // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+
      // as overlapping copies (-Wrestrict).
      std::string text = "render: --keys: frame ";
      text.append(std::to_string(hold.lastTick - 1)).append(" is past the last frame, ");
      text.append(std::to_string(frames - 1)).append(" (--frames ").append(std::to_string(frames));
      text.append(" counts from 0)");
      throw UsageError(text);
    }
  }
  // A path that cannot be written fails now, before any frame is drawn.
  OutputFile file(*out);
  // A set the program would not start cleanly is reported as check does, and
  // nothing is written.
  // The set is read and started once: check looks at it, render ticks it on.
  const CheckedSet checked = ReadAndCheck(dir);
  if (!checked.check.startsClean) {
    std::fputs(FormatFindings(checked.check.findings).c_str(), stderr);
    return kExitFailed;
  }
  std::optional<RenderProgress> progress;
  if (platform::StderrIsTerminal()) {
    progress.emplace(frames, [](const std::string& text) {
      std::fputs(text.c_str(), stderr);
      std::fflush(stderr);
    });
  }
  RenderSkin(*checked.session, file, kind, frames, keys, progress ? &*progress : nullptr);
  return kExitOk;
#else
  line.IntValue("--frames", 1, 1, kMaxFrames);
  throw UsageError(
      "render: this build writes no PNG or WebP (it was built without libpng and libwebp; to have "
      "them, " MINIVIEW_IMAGE_LIBS_HINT ")");
#endif
}

}  // namespace skin_tool
