/*
 * Opens the X display, looks up atoms, reads window properties and routes protocol errors. Xlib
 * calls one handler for the whole process, so the handler and ErrorTrap share two globals: the
 * trap depth decides whether an error is kept or printed, and the first code kept is what Sync
 * returns. InstallErrorHandler has to run before traps are used, and it also learns the extension
 * names that DescribeError looks up.
 */
#include "platform/x11/x11_connection.h"

#include <cstdio>
#include <map>
#include <iterator>
#include <string>
#include <utility>

#include "base/failure.h"

namespace platform::x11 {
namespace {

// The first error code since the innermost trap began; 0 means none. Later errors do not replace
// it, as they are often consequences of the first.
int g_firstError = 0;
int g_trapDepth = 0;

// Major opcode -> name of the extensions the program and its libraries use.
// Filled before any error can arrive: the handler itself must not ask the
// server anything.
std::map<int, std::string>& ExtensionNames() {
  static std::map<int, std::string> names;
  return names;
}

int HandleError(Display* display, XErrorEvent* event) {
  if (g_trapDepth > 0) {
    if (g_firstError == 0) g_firstError = event->error_code;
    return 0;
  }
  std::fprintf(stderr, "%s\n", DescribeError(display, *event).c_str());
  return 0;
}

}  // namespace

DisplayPtr OpenDisplay() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    // With null this gives the name XOpenDisplay tried, taken from DISPLAY, so the message shows
    // which display was meant.
    const char* name = XDisplayName(nullptr);
    throw base::Failure(std::string("Cannot open display \"") + (name ? name : "") + "\"");
  }
  return display;
}

Atoms::Atoms(Display* d) {
  // Each row ties a name to the member that receives its atom; a new atom needs a row here as well
  // as its member.
  const std::pair<const char*, Atom*> wanted[] = {
      {"WM_PROTOCOLS", &wmProtocols},
      {"WM_DELETE_WINDOW", &wmDeleteWindow},
      {"WM_STATE", &wmState},
      {"_MOTIF_WM_HINTS", &motifWmHints},
      {"_NET_WM_NAME", &netWmName},
      {"UTF8_STRING", &utf8String},
      {"_NET_WM_PID", &netWmPid},
      {"_NET_WM_WINDOW_TYPE", &netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &netWmWindowTypeDialog},
      {"_NET_WM_WINDOW_TYPE_NORMAL", &netWmWindowTypeNormal},
      {"_NET_WM_STATE", &netWmState},
      {"_NET_WM_STATE_MODAL", &netWmStateModal},
      {"_NET_FRAME_EXTENTS", &netFrameExtents},
      {"_NET_REQUEST_FRAME_EXTENTS", &netRequestFrameExtents},
      {"_NET_SUPPORTED", &netSupported},
      {"_NET_SUPPORTING_WM_CHECK", &netSupportingWmCheck},
      {"_MINIVIEW_MESSAGE", &miniviewMessage},
  };
  constexpr std::size_t kCount = std::size(wanted);
  char* names[kCount];
  for (std::size_t i = 0; i < kCount; ++i) names[i] = const_cast<char*>(wanted[i].first);
  // All in one request and one answer: one by one they cost a round trip each
  // while the program starts.
  Atom atoms[kCount] = {};
  // False makes the server create names it does not know yet, so an atom does not show that a
  // window manager supports it.
  XInternAtoms(d, names, static_cast<int>(kCount), False, atoms);
  for (std::size_t i = 0; i < kCount; ++i) *wanted[i].second = atoms[i];
}

std::optional<std::vector<unsigned long>> ReadProperty32(Display* display, Window window, Atom property, Atom type,
                                                         long maxItems) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format, &count, &after,
                         &raw) != Success)
    return std::nullopt;
  const std::unique_ptr<unsigned char, int (*)(void*)> data(raw, XFree);
  // A missing property comes back as success with type None, and one of another type with its real
  // type, so both end here as no value. A property that is there but has no items gives an empty
  // vector instead.
  if (actualType != type || format != 32) return std::nullopt;
  if (!raw) return std::vector<unsigned long>{};
  const auto* items = reinterpret_cast<const unsigned long*>(raw);
  return std::vector<unsigned long>(items, items + count);
}

void InstallErrorHandler(Display* display) {
  // The server assigns extension opcodes at run time, so they have to be asked for; an extension
  // it lacks gets no entry.
  for (const char* name : {"SHAPE", "MIT-SHM", "XKEYBOARD", "RENDER"}) {
    int major = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(display, name, &major, &firstEvent, &firstError)) ExtensionNames()[major] = name;
  }
  XSetErrorHandler(HandleError);
}

std::string DescribeError(Display* display, const XErrorEvent& error) {
  char text[256] = {};
  XGetErrorText(display, error.error_code, text, sizeof text);
  std::string request;
  // Core requests have opcodes below 128 and are looked up by number alone, so 8 gives
  // X_MapWindow. Extensions share one major opcode among their requests, so the key adds the minor
  // one, as in "SHAPE.1".
  if (error.request_code < 128) {
    const std::string number = std::to_string(error.request_code);
    char name[256] = {};
    XGetErrorDatabaseText(display, "XRequest", number.c_str(), "", name, sizeof name);
    request = name;
  } else if (const auto it = ExtensionNames().find(error.request_code); it != ExtensionNames().end()) {
    const std::string key = it->second + "." + std::to_string(error.minor_code);
    char name[256] = {};
    XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
    // Without a database entry the extension's name alone has to do.
    request = *name ? name : it->second;
  }
  if (!request.empty()) request += ' ';
  char line[768];
  std::snprintf(line, sizeof line, "X error: %s, request %s(%d.%d), resource 0x%lx", text, request.c_str(),
                error.request_code, error.minor_code, error.resourceid);
  return line;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), saved_(g_firstError) {
  XSync(display_, False);  // errors of earlier requests are not ours
  g_firstError = 0;
  ++g_trapDepth;
}

// Gives an enclosing trap back the code it had when this one began: if that was 3 and this trap
// saw 8, the outer one still reports 3. Traps must therefore end in reverse order.
ErrorTrap::~ErrorTrap() {
  --g_trapDepth;
  g_firstError = saved_;
}

int ErrorTrap::Sync() {
  // Requests are buffered and errors arrive later; this round trip makes the handler see them
  // before the code is read.
  XSync(display_, False);
  return g_firstError;
}

}  // namespace platform::x11
