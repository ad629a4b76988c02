/*
 * Keeps one line on a terminal up to date during a long job and wipes it afterwards. FrameDone
 * asks the clock whether a new line is due, Line words it, and Show writes it over the one before.
 * Step and Finish do nothing until FrameDone has shown a line, so a quick job prints nothing.
 */
#include "render_progress.h"

namespace skin_tool {

RenderProgress::RenderProgress(int frames, Write write, Clock clock)
    : frames_(frames), write_(std::move(write)), clock_(std::move(clock)), start_(clock_()) {}

RenderProgress::~RenderProgress() { Finish(); }

std::string RenderProgress::Line(int done, int frames, std::chrono::milliseconds elapsed) {
  // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+ as
  // overlapping copies (-Wrestrict).
  std::string line = "render: frame ";
  line.append(std::to_string(done)).append(" of ").append(std::to_string(frames));
  if (done <= 0 || done >= frames) return line;
  // The mean time of a finished frame times the frames left, then rounded up to whole seconds: 45
  // of 90 after 2500 ms leaves 2500 ms, shown as 3 s.
  const long long leftMs = elapsed.count() * (frames - done) / done;
  const long long seconds = (leftMs + 999) / 1000;
  line.append(", about ");
  if (seconds >= 120) {
    line.append(std::to_string((seconds + 59) / 60)).append(" min left");
  } else {
    line.append(std::to_string(seconds)).append(" s left");
  }
  return line;
}

void RenderProgress::Show(const std::string& line) {
  // Blanks over what a longer line before left behind; no terminal codes, so
  // every console shows it alike.
  std::string text(1, '\r');
  text.append(line);
  if (line.size() < shownLength_) text.append(shownLength_ - line.size(), ' ').append("\r").append(line);
  write_(text);
  shownLength_ = line.size();
  showing_ = true;
}

void RenderProgress::FrameDone(int done) {
  if (!write_) return;
  const auto now = clock_();
  if (now - start_ < kProgressAfter) return;
  // The last frame ignores the spacing, so a line that is showing ends on the full count.
  if (showing_ && now - lastShown_ < kProgressEvery && done < frames_) return;
  lastShown_ = now;
  Show(Line(done, frames_, std::chrono::duration_cast<std::chrono::milliseconds>(now - start_)));
}

void RenderProgress::Step(const std::string& what) {
  if (!write_ || !showing_) return;
  std::string line = "render: ";
  line.append(std::to_string(frames_)).append(" frames drawn, ").append(what);
  Show(line);
}

// The destructor calls this too; clearing showing_ makes a second call harmless.
void RenderProgress::Finish() {
  if (!showing_) return;
  std::string blank(1, '\r');
  blank.append(shownLength_, ' ').push_back('\r');
  write_(blank);
  showing_ = false;
  shownLength_ = 0;
}

}  // namespace skin_tool
