/*
 * Runs a private Xvfb for a test and holds an open connection to it, with openbox on top when
 * asked. The constructor works in strict order: it starts the server, reads the display number
 * from a pipe, connects, and only then starts the window manager and waits until it has announced
 * itself and gone idle. Each wait has a deadline; a server or window manager that does not come up
 * ends in an exception, while one that stays busy is accepted.
 */
#include "x_server.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "wait_for.h"

namespace e2e {
namespace {

// Reads the display number Xvfb writes to the pipe once it accepts clients.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes round again; the deadline check above ends the loop.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // End of file: no process holds the write end any more, so no number can come.
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const auto end = text.find('\n');
  if (end == std::string::npos || end == 0) throw std::runtime_error("Xvfb did not start");
  return text.substr(0, end);
}

// utime + stime of a process, in clock ticks; -1 when it cannot be read.
long long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold spaces or ")", so fields are
  // counted from the last one. Two characters on is field 3, the state; utime and stime are fields
  // 14 and 15.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long long total = 0;
  for (int i = 3; rest >> field && i <= 15; ++i) {
    if (i == 14 || i == 15) total += std::atoll(field.c_str());
  }
  return total;
}

bool WindowManagerReady(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property also returns Success, with type None, hence the check of type and count.
  const bool ok = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                     &after, &data) == Success &&
                  type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return ok;
}

}  // namespace

XServer::XServer(WindowManager wm, const std::string& workDir, const std::vector<std::string>& extraArgs, int depth)
    : wm_(wm) {
  int fds[2];
  if (pipe2(fds, 0) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                   "-screen",   "0",          "1024x768x" + std::to_string(depth),
                                   "-nolisten", "tcp",        "-noreset"};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  // Only the read end is closed on exec; Xvfb must inherit the write end, whose number it got in
  // argv.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  xvfb_ = ChildProcess(argv, {}, workDir + "/xvfb.log");
  // With this copy left open, the read would never see end of file if Xvfb died early.
  close(fds[1]);
  try {
    name_ = ":" + ReadDisplayNumber(fds[0], Scaled(std::chrono::seconds(30)));
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
  WaitFor([&] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; }, Scaled(std::chrono::seconds(20)));
  if (!display_) throw std::runtime_error("cannot connect to " + name_);

  if (wm_ == WindowManager::Openbox) {
    // A settings folder of its own, so nobody's personal settings play a part.
    wmProcess_ = ChildProcess({"openbox", "--sm-disable"},
                              {{"DISPLAY", name_}, {"XDG_CONFIG_HOME", workDir + "/config"}, {"HOME", workDir}},
                              workDir + "/openbox.log");
    if (!WaitFor([&] { return WindowManagerReady(display_); }, Scaled(std::chrono::seconds(30))))
      throw std::runtime_error("openbox did not start");
    // Just started, it is busy for a while and answers requests late; a
    // desktop's window manager has long been idle when a program starts.
    long long last = -1;
    int quiet = 0;
    WaitFor(
        [&] {
          const long long now = CpuTicks(wmProcess_.Pid());
          // Readings 12, 15, then 15 six more times give quiet 0, 0, 1 to 6, which ends the wait.
          quiet = now == last ? quiet + 1 : 0;
          last = now;
          return quiet >= 6;
        },
        Scaled(std::chrono::seconds(10)));
  }
}

XServer::~XServer() {
  // Closed while the server still lives: Xlib's default handler for a lost connection exits the
  // whole process.
  if (display_) XCloseDisplay(display_);
  wmProcess_.Kill();
  xvfb_.Kill();
}

}  // namespace e2e
