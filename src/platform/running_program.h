#pragma once
// What a console program without a window needs of the system: where the
// running executable lies (miniview-skin finds the installed sample sets
// beside itself), its arguments as UTF-8, and a console that shows UTF-8.
#include <string>
#include <vector>

namespace platform {

// The full path of the running executable; throws base::Failure when the
// system does not tell.
std::string RunningProgramPath();

// The arguments after the program's name, as UTF-8 text. On Windows argv holds
// them in the narrow code page, which has no room for most names; they are
// read as the system's wide text instead.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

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
  unsigned int previousCodePage_ = 0;
};

}  // namespace platform
