#include "platform/x11/x11_shm_image.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <limits>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

int ShmImage::CompletionType(Display* display) { return XShmGetEventBase(display) + ShmCompletion; }

std::unique_ptr<ShmImage> ShmImage::Create(Display* display, Visual* visual, int depth, int width, int height) {
  if (width <= 0 || height <= 0 || !XShmQueryExtension(display)) return nullptr;
  auto shm = std::make_unique<ShmImage>(Key{}, display, width, height);
  shm->image_ = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm->info_,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!shm->image_) return nullptr;
  if (shm->image_->bits_per_pixel != 32 || shm->image_->byte_order != LSBFirst) return nullptr;
  const auto bytes =
      static_cast<unsigned long long>(shm->image_->bytes_per_line) * static_cast<unsigned long long>(height);
  if (bytes > std::numeric_limits<std::size_t>::max() / 2) return nullptr;
  shm->info_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(bytes), IPC_CREAT | 0600);
  if (shm->info_.shmid < 0) return nullptr;
  void* address = shmat(shm->info_.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(shm->info_.shmid, IPC_RMID, nullptr);
    shm->info_.shmid = -1;
    return nullptr;
  }
  shm->info_.shmaddr = shm->image_->data = static_cast<char*>(address);
  shm->info_.readOnly = True;
  // A server on another machine cannot attach: that shows as an error here.
  ErrorTrap trap(display);
  XShmAttach(display, &shm->info_);
  const bool attached = trap.Sync() == Success;
  // Marked for removal at once: the segment goes when both sides let go of it,
  // however the program ends.
  shmctl(shm->info_.shmid, IPC_RMID, nullptr);
  if (!attached) return nullptr;
  shm->attached_ = true;
  return shm;
}

ShmImage::~ShmImage() {
  DetachFromDisplay();
  if (info_.shmaddr) shmdt(info_.shmaddr);
  if (image_) {
    image_->data = nullptr;  // the shared memory is not Xlib's to free
    XDestroyImage(image_);
  }
}

void ShmImage::DetachFromDisplay() {
  if (!attached_) return;
  XShmDetach(display_, &info_);
  XSync(display_, False);
  attached_ = false;
}

bool ShmImage::PutInPlace(Window window, GC gc, int left, int top, int width, int height) {
  if (!attached_) return false;
  XShmPutImage(display_, window, gc, image_, left, top, left, top, static_cast<unsigned>(width),
               static_cast<unsigned>(height), True);
  // The server sends the notice once it has read the pixels: the request is
  // sent and the notice alone is waited for, with no round trip after it. A
  // put the server refused sends none, so the wait ends after a little while.
  // XFlush reads what has come so far; after that the queue is only looked
  // at, not read again, until poll says more has come (on a miss
  // XCheckTypedEvent reads the connection twice more).
  XFlush(display_);
  const int completion = CompletionType(display_);
  XEvent ev;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  for (;;) {
    if (XEventsQueued(display_, QueuedAlready) > 0 && XCheckTypedEvent(display_, completion, &ev)) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return true;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
    XEventsQueued(display_, QueuedAfterReading);
  }
}

}  // namespace platform::x11
