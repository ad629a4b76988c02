#pragma once
// Puts part of the form's display-format surface into a window of a true-colour
// visual, whatever that visual's channel masks and the server's byte order are:
// a surface it handed out itself (shared memory) in place, any other, and a
// small part of its own, through the connection.
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "platform/x11/x11_shm_image.h"

namespace platform::x11 {

class SurfacePainter {
 public:
  SurfacePainter(Display* display, Visual* visual, int depth);
  ~SurfacePainter();
  SurfacePainter(const SurfacePainter&) = delete;
  SurfacePainter& operator=(const SurfacePainter&) = delete;
  // A surface whose pixels are memory shared with the server, so that
  // painting it copies nothing; none for a server that cannot share memory
  // with the program or a visual whose pixels are not the surface's own.
  std::optional<gfx::Bitmap> CreateSharedSurface(int width, int height);
  // Paints the part of area that lies on the surface at the same place in the
  // window. True when it has sent the connection's requests, the paint's and
  // all before it (so that nothing is left to flush).
  bool Paint(Window window, GC gc, const gfx::Bitmap& surface, gfx::Rect area);
  // Takes the server's notice that a shared-memory put has been read; false
  // when the event is not one.
  bool HandleEvent(const XEvent& event);

 private:
  struct Channel {
    int shift = 0;  // where the channel's top bit goes, counted from bit 0
    int bits = 0;
  };
  std::uint32_t PixelOf(unsigned r, unsigned g, unsigned b) const;

  Display* display_;
  Visual* visual_;
  int depth_;
  Channel red_, green_, blue_;
  std::uint32_t fill_ = 0;  // bits outside the colour masks (alpha): all set
  bool plainLayout_ = false;
  std::vector<std::uint32_t> staging_;
  bool shmPossible_ = true;  // until it turns out otherwise
  int shmCompletion_ = -1;
  std::weak_ptr<ShmImage> shared_;  // the memory of the shared surface handed out last
};

}  // namespace platform::x11
