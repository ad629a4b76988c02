// x11_frame_floor WIDTH HEIGHT VIEW_X VIEW_Y VIEW_W VIEW_H SCENE_W STEP SPRITE_W SPRITE_H
//
// The least a moving frame can cost on X11: a shaped window (WM_CLASS
// x11_frame_floor) of WIDTH x HEIGHT that, every 33 ms, copies the view's
// rows out of a looping 32-bit scene SCENE_W wide (the view's height; one
// memcpy a row, two where the loop wraps) into a shared-memory image, draws a
// colour-keyed sprite over the view's middle, puts only the view and waits for
// the server's notice that it has read the pixels. The same job as a program
// showing a horizontal loop, with nothing else: measured from outside beside
// it,
//   bench/measure_x11.sh --class x11_frame_floor build/native/bench/x11_frame_floor 1360 900 40 40 1280 720 3840 4 64
//   64
// it gives the floor of a moving frame of that size on this machine.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) {
    std::fprintf(stderr,
                 "usage: x11_frame_floor WIDTH HEIGHT VIEW_X VIEW_Y VIEW_W VIEW_H SCENE_W STEP SPRITE_W SPRITE_H\n");
    return 2;
  }
  int v[10];
  for (int k = 0; k < 10; ++k) v[k] = std::atoi(argv[k + 1]);
  const int width = v[0], height = v[1], viewX = v[2], viewY = v[3], viewW = v[4], viewH = v[5];
  const int sceneW = v[6], step = v[7], spriteW = v[8], spriteH = v[9];
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || viewX < 0 || viewY < 0 || viewW <= 0 ||
      viewH <= 0 || viewX + viewW > width || viewY + viewH > height || sceneW < viewW || step < 0 || spriteW <= 0 ||
      spriteH <= 0 || spriteW > viewW || spriteH > viewH) {
    std::fprintf(stderr, "x11_frame_floor: the sizes do not fit together\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "x11_frame_floor: cannot open the display or it has no MIT-SHM\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, 0x303030);
  char name[] = "x11_frame_floor";
  XClassHint hint{name, name};
  XSetClassHint(display, window, &hint);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XRectangle whole{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, &whole, 1, ShapeSet, YXBanded);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);

  // The window's pixels in shared memory, as the program keeps them.
  XShmSegmentInfo info{};
  XImage* image =
      XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                      ZPixmap, nullptr, &info, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image || image->bits_per_pixel != 32) {
    std::fprintf(stderr, "x11_frame_floor: no 32-bit shared-memory image\n");
    return 1;
  }
  const std::size_t stride = static_cast<std::size_t>(image->bytes_per_line);
  info.shmid = shmget(IPC_PRIVATE, stride * static_cast<std::size_t>(height), IPC_CREAT | 0600);
  info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  info.readOnly = True;
  XShmAttach(display, &info);
  XSync(display, False);
  shmctl(info.shmid, IPC_RMID, nullptr);
  auto* pixels = reinterpret_cast<std::uint8_t*>(image->data);
  std::memset(pixels, 0x30, stride * static_cast<std::size_t>(height));
  const int completion = XShmGetEventBase(display) + ShmCompletion;

  // A scene and a sprite of made-up colours: the cost does not depend on them.
  std::vector<std::uint32_t> scene(static_cast<std::size_t>(sceneW) * viewH);
  for (std::size_t k = 0; k < scene.size(); ++k) scene[k] = static_cast<std::uint32_t>(k * 2654435761u) & 0xFFFFFF;
  std::vector<std::uint32_t> sprite(static_cast<std::size_t>(spriteW) * spriteH);
  for (std::size_t k = 0; k < sprite.size(); ++k)
    sprite[k] = k % 5 == 0 ? kKey : static_cast<std::uint32_t>(k * 40503u) & 0xFFFFFF;
  const int spriteX = viewX + (viewW - spriteW) / 2, spriteY = viewY + (viewH - spriteH) / 2;

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(33);
  auto deadline = Clock::now() + period;
  int origin = 0;
  bool waiting = false;  // for the notice of the last put, sent at putAt
  Clock::time_point putAt{};
  for (;;) {
    while (XEventsQueued(display, QueuedAlready) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == completion) waiting = false;
      if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
        XShmDetach(display, &info);
        XCloseDisplay(display);
        return 0;
      }
    }
    const auto now = Clock::now();
    if (waiting && now - putAt > std::chrono::milliseconds(250)) waiting = false;  // a notice lost
    if (now >= deadline && !waiting) {
      deadline = now + period;
      origin = (origin + step) % sceneW;
      const int first = std::min(viewW, sceneW - origin);
      for (int y = 0; y < viewH; ++y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(viewY + y) * stride + static_cast<std::size_t>(viewX) * 4;
        const std::uint32_t* from = scene.data() + static_cast<std::size_t>(y) * sceneW;
        std::memcpy(row, from + origin, static_cast<std::size_t>(first) * 4);
        if (first < viewW)
          std::memcpy(row + static_cast<std::size_t>(first) * 4, from, static_cast<std::size_t>(viewW - first) * 4);
      }
      for (int y = 0; y < spriteH; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(spriteY + y) * stride) + spriteX;
        const std::uint32_t* from = sprite.data() + static_cast<std::size_t>(y) * spriteW;
        for (int x = 0; x < spriteW; ++x)
          if (from[x] != kKey) row[x] = from[x];
      }
      XShmPutImage(display, window, gc, image, viewX, viewY, viewX, viewY, static_cast<unsigned>(viewW),
                   static_cast<unsigned>(viewH), True);
      XFlush(display);
      waiting = true;
      putAt = Clock::now();
      continue;
    }
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    const int wait =
        waiting ? 250 : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
    poll(&p, 1, wait);
    if (p.revents != 0) XEventsQueued(display, QueuedAfterReading);
  }
}
