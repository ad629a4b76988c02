#pragma once
// An image in memory shared with the X server (MIT-SHM): the form's surface is
// drawn straight into it and the server reads it from there, instead of every
// pixel travelling down the connection. Only for a local server and 32-bit
// pixels in the surface's own byte layout; Create gives nothing otherwise.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::x11 {

class ShmImage {
 public:
  static std::unique_ptr<ShmImage> Create(Display* display, Visual* visual, int depth, int width, int height);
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

  // The image's own pixels: rows of Stride() bytes.
  std::uint8_t* Pixels() const { return reinterpret_cast<std::uint8_t*>(image_->data); }
  std::size_t Stride() const { return static_cast<std::size_t>(image_->bytes_per_line); }
  // Has the server draw an area of the image's own pixels at the same place
  // in the window, and returns once it has read them, so that the next frame
  // may be drawn into them at once. True when it sent the connection's
  // requests (the put and all made before it).
  bool PutInPlace(Window window, GC gc, int left, int top, int width, int height);
  // The display is about to close while the pixels may still be in use: the
  // server lets go of the memory now; the program's mapping stays until the
  // image goes.
  void DetachFromDisplay();

 private:
  Display* display_;
  int width_, height_;
  XShmSegmentInfo info_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
};

}  // namespace platform::x11
