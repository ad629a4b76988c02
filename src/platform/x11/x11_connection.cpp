#include "platform/x11/x11_connection.h"

#include <string>

#include "base/failure.h"

namespace platform {
namespace {

int g_firstError = 0;
int g_trapDepth = 0;

int RecordError(Display*, XErrorEvent* event) {
  if (g_trapDepth > 0 && g_firstError == 0) g_firstError = event->error_code;
  return 0;
}

}  // namespace

DisplayPtr OpenDisplay() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    const char* name = XDisplayName(nullptr);
    throw base::Failure(std::string("Cannot open display \"") + (name ? name : "") + "\"");
  }
  return display;
}

Atoms::Atoms(Display* d)
    : wmProtocols(XInternAtom(d, "WM_PROTOCOLS", False)),
      wmDeleteWindow(XInternAtom(d, "WM_DELETE_WINDOW", False)),
      motifWmHints(XInternAtom(d, "_MOTIF_WM_HINTS", False)),
      netWmName(XInternAtom(d, "_NET_WM_NAME", False)),
      utf8String(XInternAtom(d, "UTF8_STRING", False)),
      netWmPid(XInternAtom(d, "_NET_WM_PID", False)),
      netWmWindowType(XInternAtom(d, "_NET_WM_WINDOW_TYPE", False)),
      netWmWindowTypeDialog(XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False)),
      netWmWindowTypeNormal(XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False)),
      netWmState(XInternAtom(d, "_NET_WM_STATE", False)),
      netWmStateModal(XInternAtom(d, "_NET_WM_STATE_MODAL", False)),
      netFrameExtents(XInternAtom(d, "_NET_FRAME_EXTENTS", False)),
      netRequestFrameExtents(XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False)),
      netSupported(XInternAtom(d, "_NET_SUPPORTED", False)),
      netSupportingWmCheck(XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False)) {}

void InstallQuietErrorHandler() { XSetErrorHandler(RecordError); }

ErrorTrap::ErrorTrap(Display* display) : display_(display), saved_(g_firstError) {
  XSync(display_, False);  // errors of earlier requests are not ours
  g_firstError = 0;
  ++g_trapDepth;
}

ErrorTrap::~ErrorTrap() {
  --g_trapDepth;
  g_firstError = saved_;
}

int ErrorTrap::Sync() {
  XSync(display_, False);
  return g_firstError;
}

}  // namespace platform
