// frame_intervals [--seconds N] [--class PROGRAM] [--server-pid PID] [--wineserver-pid PID] [--minimise] [--sweep] --
// COMMAND...
//
// Measures a running program from outside, on the X display of DISPLAY:
// starts COMMAND, times how long until its window (the one whose class names
// PROGRAM, "miniview" by default) is mapped and has a bounding shape, then for N seconds
// (30 by default) records when the window's pixels change (the X DAMAGE
// extension) and how much processor time the started process uses (and the X
// server's process, given its id, since the server does part of the drawing; under
// Wine the wineserver's too, given its id, since every window message passes
// through it). Last it
// closes the window the window manager's way and waits for the process.
// With --minimise the window is first minimised the window manager's way
// (one is needed) and measured while nobody can see it.
// With --sweep the window is given the keyboard and Right and Left are held
// by turns, 1.5 s each, through the XTEST extension: a sprite moved to and fro
// for the whole measurement.
// The peak resident memory is that of the started process (under Wine, the
// program's own process).
// Prints one "key: value" per line.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time the process has used so far, in seconds: its CPU-time clock
// counts nanoseconds (a figure of 0.3 % of a core over 30 s is 90 ms, only
// nine of /proc's clock ticks); /proc's utime + stime when the clock cannot be
// had. Negative when neither can.
double CpuSeconds(pid_t pid) {
  clockid_t clock{};
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) {
      stime = std::atoll(field.c_str());
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's peak resident memory so far (VmHWM), in KiB; -1 when unknown.
long long PeakResidentKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

// The program part of WM_CLASS (res_name), lower case.
std::string ClassName(Display* d, Window w) {
  XClassHint hint{};
  std::string result;
  if (XGetClassHint(d, w, &hint)) {
    if (hint.res_name) result = hint.res_name;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// The X11 build names its window's class after the program, Wine after the
// executable's file name.
bool OfProgram(Display* d, Window w, const std::string& program) {
  const std::string name = ClassName(d, w);
  return name == program || name == program + ".exe";
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The viewable, shaped window of the program with the largest shape, anywhere
// below the root (area: that shape's extents so far). Under Wine the program
// also has a viewable 1 x 1 window for its task bar button, shaped to nothing.
void FindLargestShaped(Display* d, Window parent, const std::string& program, Window& found, unsigned long long& area) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) {
    const Window w = children[i];
    if (OfProgram(d, w, program)) {
      XWindowAttributes a{};
      Bool shaped = False, clipShaped = False;
      int bx, by, cx, cy;
      unsigned bw, bh, cw, ch;
      if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
          XShapeQueryExtents(d, w, &shaped, &bx, &by, &bw, &bh, &clipShaped, &cx, &cy, &cw, &ch) && shaped &&
          static_cast<unsigned long long>(bw) * bh > area) {
        found = w;
        area = static_cast<unsigned long long>(bw) * bh;
      }
    }
    FindLargestShaped(d, w, program, found, area);
  }
  if (children) XFree(children);
}

Window FindShaped(Display* d, Window root, const std::string& program) {
  Window found = 0;
  unsigned long long area = 0;
  FindLargestShaped(d, root, program, found, area);
  return found;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  std::string program = "miniview";
  pid_t serverPid = 0;
  pid_t wineserverPid = 0;
  bool minimise = false;
  bool sweep = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--server-pid" && i + 1 < argc) {
      serverPid = static_cast<pid_t>(std::atol(argv[++i]));
    } else if (a == "--wineserver-pid" && i + 1 < argc) {
      wineserverPid = static_cast<pid_t>(std::atol(argv[++i]));
    } else if (a == "--class" && i + 1 < argc) {
      program = argv[++i];
    } else if (a == "--minimise") {
      minimise = true;
    } else if (a == "--sweep") {
      sweep = true;
    } else if (a == "--") {
      ++i;
      break;
    } else {
      break;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr,
                 "usage: frame_intervals [--seconds N] [--class PROGRAM] [--server-pid PID] [--wineserver-pid PID] "
                 "[--minimise] [--sweep] -- COMMAND...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "frame_intervals: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
    std::fprintf(stderr, "frame_intervals: the display has no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[i], argv + i);
    _exit(127);
  }

  // Start-up: until the window is mapped and shaped. Structure events wake the
  // search; a short poll catches a shape set without one.
  Window w = 0;
  while (!w) {
    if (Ms(Clock::now() - started) > 60000) {
      std::fprintf(stderr, "frame_intervals: no shaped window of %s within a minute\n", program.c_str());
      kill(pid, SIGTERM);
      return 1;
    }
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
    }
    w = FindShaped(d, root, program);
    if (!w) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 2);
    }
  }
  const double startupMs = Ms(Clock::now() - started);

  if (minimise) {
    // Iconified by the window manager, which unmaps it; then a moment for
    // the program to settle before the measurement starts.
    XIconifyWindow(d, w, DefaultScreen(d));
    XSync(d, False);
    bool unmapped = false;
    for (int k = 0; k < 500 && !unmapped; ++k) {
      XWindowAttributes attributes{};
      unmapped = XGetWindowAttributes(d, w, &attributes) != 0 && attributes.map_state == IsUnmapped;
      if (!unmapped) usleep(10000);
    }
    std::printf("minimised: %s\n", unmapped ? "yes" : "no (the window stayed mapped)");
    usleep(500000);
  }

  // The key held now (a keycode), and when the other one takes over.
  const KeyCode sweepKeys[2] = {XKeysymToKeycode(d, XK_Right), XKeysymToKeycode(d, XK_Left)};
  int sweepHeld = -1;
  Clock::time_point sweepTurn{};
  const auto sweepStep = [&](Clock::time_point now) {
    if (!sweep || (sweepHeld >= 0 && now < sweepTurn)) return;
    if (sweepHeld >= 0) XTestFakeKeyEvent(d, sweepKeys[sweepHeld], False, CurrentTime);
    sweepHeld = sweepHeld == 0 ? 1 : 0;
    XTestFakeKeyEvent(d, sweepKeys[sweepHeld], True, CurrentTime);
    XFlush(d);
    sweepTurn = now + std::chrono::milliseconds(1500);
  };
  if (sweep) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
      std::fprintf(stderr, "frame_intervals: the display has no XTEST extension\n");
      kill(pid, SIGTERM);
      return 1;
    }
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    sweepStep(Clock::now());
    usleep(300000);  // the sprite on its way before the measurement starts
  }

  XDamageCreate(d, w, XDamageReportRawRectangles);
  XSync(d, False);
  std::vector<Clock::time_point> frames;
  const double cpuBefore = CpuSeconds(pid);
  const double serverBefore = serverPid > 0 ? CpuSeconds(serverPid) : -1;
  const double wineserverBefore = wineserverPid > 0 ? CpuSeconds(wineserverPid) : -1;
  const Clock::time_point from = Clock::now();
  const Clock::time_point until =
      from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < until) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == damageEvent + XDamageNotify) {
        const Clock::time_point now = Clock::now();
        // Rectangles of one repaint arrive together: one frame.
        if (frames.empty() || Ms(now - frames.back()) > 1.0) frames.push_back(now);
      }
    }
    sweepStep(Clock::now());
    double left = Ms(until - Clock::now());
    if (left <= 0) break;
    if (sweep) left = std::min(left, Ms(sweepTurn - Clock::now()));
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::max(left, 0.0)) + 1);
  }
  const Clock::time_point to = Clock::now();
  const double cpuAfter = CpuSeconds(pid);
  const double serverAfter = serverPid > 0 ? CpuSeconds(serverPid) : -1;
  const double wineserverAfter = wineserverPid > 0 ? CpuSeconds(wineserverPid) : -1;
  const long long peakKib = PeakResidentKib(pid);
  if (sweepHeld >= 0) {
    XTestFakeKeyEvent(d, sweepKeys[sweepHeld], False, CurrentTime);
    XFlush(d);
  }

  std::vector<double> intervals;
  for (std::size_t k = 1; k < frames.size(); ++k) intervals.push_back(Ms(frames[k] - frames[k - 1]));
  const auto bursts = std::count_if(intervals.begin(), intervals.end(), [](double v) { return v < 10.0; });
  const double measured = std::chrono::duration<double>(to - from).count();
  const double cpuPercent = 100.0 * (cpuAfter - cpuBefore) / measured;

  std::printf("startup_to_mapped_shaped_ms: %.1f\n", startupMs);
  std::printf("measured_seconds: %.1f\n", std::chrono::duration<double>(to - from).count());
  std::printf("cpu_percent_of_one_core: %.2f\n", cpuPercent);
  if (serverBefore >= 0 && serverAfter >= 0)
    std::printf("server_cpu_percent_of_one_core: %.2f\n", 100.0 * (serverAfter - serverBefore) / measured);
  if (wineserverBefore >= 0 && wineserverAfter >= 0)
    std::printf("wineserver_cpu_percent_of_one_core: %.2f\n", 100.0 * (wineserverAfter - wineserverBefore) / measured);
  std::printf("frames: %zu\n", frames.size());
  std::printf("frame_interval_median_ms: %.2f\n", Percentile(intervals, 0.5));
  std::printf("frame_interval_p99_ms: %.2f\n", Percentile(intervals, 0.99));
  std::printf("frame_interval_max_ms: %.2f\n",
              intervals.empty() ? 0.0 : *std::max_element(intervals.begin(), intervals.end()));
  std::printf("intervals_under_10ms: %lld\n", static_cast<long long>(bursts));
  std::printf("peak_resident_kib: %lld\n", peakKib);

  // Close it as a window manager would, and wait for the end.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = w;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, w, False, NoEventMask, &close);
  XSync(d, False);
  int status = 0;
  for (int k = 0; k < 1000; ++k) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::printf("exit_status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      XCloseDisplay(d);
      return 0;
    }
    usleep(10000);
  }
  std::printf("exit_status: none (still running after close; ended)\n");
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  XCloseDisplay(d);
  return 1;
}
