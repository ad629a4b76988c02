#pragma once
// The console a command-line tool runs in: whether its error stream is a
// terminal someone watches (progress is shown only there), and the UTF-8 it
// shows.

namespace platform {

bool StderrIsTerminal();

// While one lives, a Windows console shows the UTF-8 the program prints (its
// code page is put back afterwards). Output to a file or a pipe, and every
// other system, is left as it is: the bytes are UTF-8 already.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  [[maybe_unused]] unsigned int previousCodePage_ = 0;  // Windows only
};

}  // namespace platform
