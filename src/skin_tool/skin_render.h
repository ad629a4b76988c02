#pragma once
// What the window shows, run headless, written as pictures: OUT.png holds one
// frame, OUT.webp an animation. Frames are numbered from 0: frame k is the
// window after the program's tick k + 1, so frame 0 is the first drawn frame.
#include <cstdint>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/headless_session.h"
#include "output_file.h"
#include "render_progress.h"

namespace skin_tool {

// A frame shows for one timer interval.
inline constexpr int kFrameMs = 33;
inline constexpr int kDefaultStillFrames = 1;
inline constexpr int kDefaultAnimationFrames = 90;  // three seconds

enum class RenderKind { Png, Webp };

// What a WebP can hold: at most 16383 pixels a side, and a file under 4 GiB,
// which the frames are held to as they are before compression (noise does
// not compress).
inline constexpr int kWebpMaxSide = 16383;
inline constexpr std::uint64_t kWebpMaxFileBytes = (std::uint64_t{1} << 32) - 2;

// Why an animation of this many frames of a window this size cannot be a
// WebP (the limit named, and what would fit), or "" when it can.
std::string WebpLimitProblem(int width, int height, int frames);

// Keys held over frame ranges: "0-29:Right,30-59:Up,60:F4", the headless
// runner's key timeline counted from frame 0; handed back as the ticks they
// hold (frame k is tick k + 1). Throws base::Failure naming an item it does
// not understand.
std::vector<app::KeyHold> ParseFrameKeys(const std::string& timeline);

// Ticks the started session for the frames and writes them to out, each as it
// comes, then puts out in place. The set must have started without a message
// box (check it first). progress, when given, hears of every frame.
void RenderSkin(app::HeadlessSession& session, OutputFile& out, RenderKind kind, int frames,
                const std::vector<app::KeyHold>& keys, RenderProgress* progress);
// The same, starting the program on the folder first.
void RenderSkin(const std::string& skinDir, const std::string& out, RenderKind kind, int frames,
                const std::vector<app::KeyHold>& keys);

}  // namespace skin_tool
