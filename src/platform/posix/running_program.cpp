#include "platform/running_program.h"

#include <unistd.h>

#include <cstddef>

#include "base/failure.h"

namespace platform {

std::string RunningProgramPath() {
  // The kernel's link resolves every symbolic link on the way, as a user who
  // started the program through /usr/bin would expect.
  std::string buffer(256, '\0');
  while (buffer.size() <= (std::size_t{1} << 20)) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
  throw base::Failure("Cannot find the path of the running program");
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // The system hands over bytes; a path is its bytes, UTF-8 or not.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

}  // namespace platform
