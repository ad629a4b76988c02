#include "draw_counter.h"

#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "wait_for.h"

namespace e2e {
namespace {

constexpr int kShmPutImage = 3;  // MIT-SHM's minor opcode for a put

std::uint32_t Card32(const unsigned char* at, bool swapped) {
  const std::uint32_t little = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                               static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
  const std::uint32_t big = static_cast<std::uint32_t>(at[3]) | static_cast<std::uint32_t>(at[2]) << 8 |
                            static_cast<std::uint32_t>(at[1]) << 16 | static_cast<std::uint32_t>(at[0]) << 24;
  // The request is in the client's byte order; swapped says it is not ours.
  constexpr bool kLittleHost = std::endian::native == std::endian::little;
  return (kLittleHost != swapped) ? little : big;
}

void WindowAndInside(Display* d, Window w, std::vector<Window>& out) {
  out.push_back(w);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) WindowAndInside(d, children[i], out);
  if (children) XFree(children);
}

}  // namespace

// Two connections, as RECORD wants them: one sets the recording up and ends
// it, the other only carries what is recorded.
struct DrawCounter::Connections {
  Display* control = nullptr;
  Display* data = nullptr;
  XRecordContext context = 0;
  ~Connections() {
    if (data) XCloseDisplay(data);
    if (control) XCloseDisplay(control);
  }
};

DrawCounter::DrawCounter(const std::string& displayName, Window target)
    : connections_(std::make_unique<Connections>()) {
  lastDrawn_ = Clock::now().time_since_epoch().count();
  Connections& c = *connections_;
  c.control = XOpenDisplay(displayName.c_str());
  c.data = XOpenDisplay(displayName.c_str());
  if (!c.control || !c.data) return;
  int major = 0, minor = 0;
  if (!XRecordQueryVersion(c.control, &major, &minor)) return;
  {
    // A window gone meanwhile has nothing inside it: no reason to end the test.
    const auto old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    WindowAndInside(c.control, target, targets_);
    XSync(c.control, False);
    XSetErrorHandler(old);
  }
  int firstEvent = 0, firstError = 0;
  if (!XQueryExtension(c.control, "MIT-SHM", &shmMajor_, &firstEvent, &firstError)) shmMajor_ = -1;

  // The core requests that draw (ClearArea to ImageText16; GetImage among
  // them is left out below) and MIT-SHM's put.
  XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
  ranges[0]->core_requests.first = X_ClearArea;
  ranges[0]->core_requests.last = X_ImageText16;
  int count = 1;
  if (shmMajor_ >= 0) {
    ranges[1]->ext_requests.ext_major.first = static_cast<unsigned char>(shmMajor_);
    ranges[1]->ext_requests.ext_major.last = static_cast<unsigned char>(shmMajor_);
    ranges[1]->ext_requests.ext_minor.first = kShmPutImage;
    ranges[1]->ext_requests.ext_minor.last = kShmPutImage;
    count = 2;
  }
  XRecordClientSpec clients = XRecordAllClients;
  c.context = XRecordCreateContext(c.control, 0, &clients, 1, ranges, count);
  XFree(ranges[0]);
  XFree(ranges[1]);
  XSync(c.control, False);
  if (!c.context) return;
  const auto take = [](XPointer self, XRecordInterceptData* recorded) {
    auto* counter = reinterpret_cast<DrawCounter*>(self);
    if (recorded->category == XRecordStartOfData) counter->started_ = true;
    if (recorded->category == XRecordFromClient && recorded->data)
      counter->Take(recorded->data, recorded->data_len * 4UL, recorded->client_swapped != 0);
    XRecordFreeData(recorded);
  };
  if (!XRecordEnableContextAsync(c.data, c.context, take, reinterpret_cast<XPointer>(this))) return;
  XFlush(c.data);
  reader_ = std::thread([this] { Run(); });
  // The server says when it records: from then on every request is counted.
  recording_ = WaitFor([this] { return started_.load(); }, Scaled(std::chrono::milliseconds(10000)));
}

DrawCounter::~DrawCounter() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  Connections& c = *connections_;
  if (c.control && c.context) {
    XRecordDisableContext(c.control, c.context);
    XRecordFreeContext(c.control, c.context);
    XSync(c.control, False);
  }
}

void DrawCounter::Run() {
  Display* data = connections_->data;
  while (!stop_) {
    pollfd p{ConnectionNumber(data), POLLIN, 0};
    poll(&p, 1, 10);
    XRecordProcessReplies(data);
  }
}

void DrawCounter::Take(const unsigned char* request, unsigned long length, bool swapped) {
  if (length < 8) return;
  // A request too long for the 16-bit length field (BIG-REQUESTS) has a zero
  // there and its 32-bit length after it: the body starts 4 bytes later.
  const unsigned long body = (request[2] == 0 && request[3] == 0) ? 8 : 4;
  const unsigned major = request[0];
  unsigned long targetAt = body;  // where the drawable the request draws into is
  if (static_cast<int>(major) == shmMajor_) {
    if (request[1] != kShmPutImage) return;
  } else if (major == X_GetImage) {
    return;
  } else if (major == X_CopyArea || major == X_CopyPlane) {
    targetAt = body + 4;  // after the source
  }
  if (length < targetAt + 4) return;
  const Window drawable = Card32(request + targetAt, swapped);
  if (std::find(targets_.begin(), targets_.end(), drawable) == targets_.end()) return;
  lastDrawn_ = Clock::now().time_since_epoch().count();
  ++count_;
}

bool DrawCounter::WaitForStill(std::chrono::milliseconds still, std::chrono::milliseconds timeout) const {
  return WaitFor([&] { return Clock::now() - LastDrawn() >= still; }, timeout);
}

bool DrawCounter::WaitForMoreThan(long count, std::chrono::milliseconds timeout) const {
  return WaitFor([&] { return Count() > count; }, timeout);
}

}  // namespace e2e
