#pragma once
// How far a long render is, for the person at the terminal: once a render has
// run for a second, one line on stderr says which frame it is at of how many
// and about how long is left, rewritten in place a few times a second and
// cleared at the end. Nothing at all for a quick render, or where stderr is
// not a terminal (a log, a pipe, a build script).
#include <chrono>
#include <functional>
#include <string>

namespace skin_tool {

inline constexpr std::chrono::milliseconds kProgressAfter{1000};
inline constexpr std::chrono::milliseconds kProgressEvery{200};

class RenderProgress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Write = std::function<void(const std::string& text)>;

  // frames: how many there are. write receives the text as it is to be
  // printed, "\r" and all; an empty write shows nothing.
  RenderProgress(int frames, Write write, Clock clock = std::chrono::steady_clock::now);
  ~RenderProgress();
  RenderProgress(const RenderProgress&) = delete;
  RenderProgress& operator=(const RenderProgress&) = delete;

  // Frame `done` (from 1) is drawn.
  void FrameDone(int done);
  // The frames are drawn; `what` is the step after them ("encoding"), shown
  // if the line is showing, until Finish.
  void Step(const std::string& what);
  // Clears the line, if one was shown.
  void Finish();

  // The line for a frame: "render: frame 45 of 90, about 3 s left".
  static std::string Line(int done, int frames, std::chrono::milliseconds elapsed);

 private:
  void Show(const std::string& line);

  int frames_;
  Write write_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_{};
  std::size_t shownLength_ = 0;
  bool showing_ = false;
};

}  // namespace skin_tool
