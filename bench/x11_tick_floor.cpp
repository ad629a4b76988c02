// x11_tick_floor [WIDTH HEIGHT]
//
// The least an X11 program that shows 30 frames a second can cost: a shaped
// window (WM_CLASS x11_tick_floor) that wakes on a 33 ms deadline, fills
// itself with one solid colour (one small request, no pixels sent) and waits
// again, with the same poll-based loop as the program. Measured from outside
// like the program,
//   bench/measure_x11.sh --class x11_tick_floor build/native/bench/x11_tick_floor 100 100
// it gives the processor time that waking up and talking to the server take
// on this machine, below which no frame path can go.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 100;
  const int height = argc > 2 ? std::atoi(argv[2]) : 100;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
    std::fprintf(stderr, "usage: x11_tick_floor [WIDTH HEIGHT]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_tick_floor: cannot open the display\n");
    return 1;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, 0xFFFFFF);
  char name[] = "x11_tick_floor";
  XClassHint hint{name, name};
  XSetClassHint(display, window, &hint);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XRectangle whole{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, &whole, 1, ShapeSet, YXBanded);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(33);
  auto deadline = Clock::now() + period;
  unsigned long colour = 0;
  for (;;) {
    while (XEventsQueued(display, QueuedAlready) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
        XCloseDisplay(display);
        return 0;
      }
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      deadline = now + period;
      XSetForeground(display, gc, (colour += 0x010203) & 0xFFFFFF);
      XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
      XFlush(display);
      continue;
    }
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
    if (p.revents != 0) XEventsQueued(display, QueuedAfterReading);
  }
}
