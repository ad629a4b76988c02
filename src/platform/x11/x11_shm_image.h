#pragma once
// An image in memory shared with the X server (MIT-SHM): a frame is copied into
// it and the server reads it from there, instead of every pixel travelling down
// the connection. Only for a local server and 32-bit pixels in the surface's
// own byte layout; Create gives nothing otherwise.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "gfx/bitmap.h"

namespace platform {

class ShmImage {
 public:
  static std::unique_ptr<ShmImage> Create(Display* display, Visual* visual, int depth, int width,
                                          int height);
  // Only Create makes one.
  class Key {
    friend class ShmImage;
    Key() = default;
  };
  ShmImage(Key, Display* display, int width, int height) : display_(display), width_(width), height_(height) {}
  ShmImage(const ShmImage&) = delete;
  ShmImage& operator=(const ShmImage&) = delete;
  ~ShmImage();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The event type that says the server has finished reading a put.
  static int CompletionType(Display* display);
  void Completed() { busy_ = false; }
  // Copies the area of the surface (same size as the image) into the shared
  // memory and has the server draw it at the same place in the window.
  void Put(Window window, GC gc, const gfx::Bitmap& surface, int left, int top, int width, int height);

 private:
  Display* display_;
  int width_, height_;
  XShmSegmentInfo info_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
  bool busy_ = false;  // the server may still be reading the last put
};

}  // namespace platform
