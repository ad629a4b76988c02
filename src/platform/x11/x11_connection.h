#pragma once
// The connection to the X server, the atoms the program uses, and a trap that
// turns X protocol errors into results instead of the default handler's exit.
#include <X11/Xlib.h>

#include <memory>

namespace platform {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Opens the display named by the desktop session; throws base::Failure when
// there is none.
DisplayPtr OpenDisplay();

struct Atoms {
  explicit Atoms(Display* display);
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom motifWmHints;
  Atom netWmName;
  Atom utf8String;
  Atom netWmPid;
  Atom netWmWindowType;
  Atom netWmWindowTypeDialog;
  Atom netWmWindowTypeNormal;
  Atom netWmState;
  Atom netWmStateModal;
  Atom netFrameExtents;
  Atom netRequestFrameExtents;
  Atom netSupported;
  Atom netSupportingWmCheck;
};

// X protocol errors never end the program (an error about a window that has
// already gone is no reason to stop): while an ErrorTrap lives the first error
// is kept for its Sync(), at every other time errors are dropped.
void InstallQuietErrorHandler();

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

}  // namespace platform
