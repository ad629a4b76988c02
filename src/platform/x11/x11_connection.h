#pragma once
// The connection to the X server, the atoms the program uses, and a trap that
// turns X protocol errors into results instead of the default handler's exit.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::x11 {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Opens the display named by the desktop session; throws base::Failure when
// there is none.
DisplayPtr OpenDisplay();

struct Atoms {
  explicit Atoms(Display* display);
  Atom wmProtocols = None;
  Atom wmDeleteWindow = None;
  Atom wmState = None;
  Atom motifWmHints = None;
  Atom netWmName = None;
  Atom utf8String = None;
  Atom netWmPid = None;
  Atom netWmWindowType = None;
  Atom netWmWindowTypeDialog = None;
  Atom netWmWindowTypeNormal = None;
  Atom netWmState = None;
  Atom netWmStateModal = None;
  Atom netFrameExtents = None;
  Atom netRequestFrameExtents = None;
  Atom netSupported = None;
  Atom netSupportingWmCheck = None;
  // The message box's exact message (it may show only a part of it).
  Atom miniviewMessage = None;
};

// A format-32 property of the window, when it has one of that type: at most
// maxItems items, one long each as Xlib hands them over (atoms, windows and
// cardinals alike).
std::optional<std::vector<unsigned long>> ReadProperty32(Display* display, Window window, Atom property, Atom type,
                                                         long maxItems);

// X errors never end the program (an error about a window that has already
// gone is no reason to stop). Inside an ErrorTrap they are the trap's result;
// any other is reported on standard error, one line with the error's text and
// the request that failed, e.g.
//   X error: BadWindow (invalid Window parameter), request X_MapWindow (8.0), resource 0x1200005
// The names of the extensions' requests are learnt from the display here.
void InstallErrorHandler(Display* display);

// The line above for one error; the request's name comes from Xlib's error
// database (extension requests for the extensions learnt at install).
std::string DescribeError(Display* display, const XErrorEvent& error);

// Collects the errors of the requests made during its life.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  ~ErrorTrap();
  // Waits until the server has handled every request so far; the first error
  // code that came meanwhile, or 0 (Success).
  int Sync();

 private:
  Display* display_;
  int saved_;
};

}  // namespace platform::x11
