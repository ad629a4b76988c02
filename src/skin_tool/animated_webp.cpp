#include "animated_webp.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/failure.h"
#include "base/file_reason.h"
#include "output_file.h"

namespace skin_tool {
namespace {

// What a preview needs: exact pixels, quickly. The fastest lossless effort
// makes files no larger than a middle effort does on whole blended frames,
// because each frame holds only its changed rectangle with no transparent
// holes punched into it; the colour under a cut-away pixel is not kept.
constexpr int kMethod = 0;
constexpr float kQuality = 0;

// 0xAARRGGBB, the encoder's word, with a transparent pixel all zero.
void ToArgb(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, std::vector<std::uint32_t>& out) {
  const int width = frame.Width();
  for (int y = 0; y < frame.Height(); ++y) {
    std::uint32_t* to = out.data() + static_cast<std::size_t>(y) * width;
    const std::uint8_t* opacity = alpha.data() + static_cast<std::size_t>(y) * width;
    if (frame.Format() == gfx::PixelFormat::Display) {
      const std::uint8_t* row = frame.Row(y);
      for (int x = 0; x < width; ++x) {
        std::uint32_t colour;
        std::memcpy(&colour, row + static_cast<std::size_t>(x) * 4, 4);
        to[x] = opacity[x] == 0 ? 0u : (colour & 0xFFFFFFu) | (std::uint32_t{opacity[x]} << 24);
      }
    } else {
      for (int x = 0; x < width; ++x) {
        to[x] = opacity[x] == 0 ? 0u : frame.PixelAt(x, y) | (std::uint32_t{opacity[x]} << 24);
      }
    }
  }
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
  throw base::Failure("Cannot write file " + path + " (" + why + ")");
}

// The system's reason for the last failed call, else the fallback.
std::string Reason(const char* fallback) {
  const std::string reason = base::SystemReason(errno);
  return reason.empty() ? fallback : reason;
}

std::vector<std::uint8_t> EncodeRect(const std::vector<std::uint32_t>& canvas, int canvasWidth,
                                     const gfx::Rect& rect) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) throw base::Failure("libwebp: version mismatch");
  config.lossless = 1;
  config.method = kMethod;
  config.quality = kQuality;
  config.exact = 0;
  picture.use_argb = 1;
  picture.width = rect.width;
  picture.height = rect.height;
  if (!WebPPictureAlloc(&picture)) throw base::Failure(base::kOutOfMemory);
  for (int y = 0; y < rect.height; ++y) {
    std::memcpy(picture.argb + static_cast<std::size_t>(y) * picture.argb_stride,
                canvas.data() + static_cast<std::size_t>(rect.top + y) * canvasWidth + rect.left,
                static_cast<std::size_t>(rect.width) * 4);
  }
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const int ok = WebPEncode(&config, &picture);
  const WebPEncodingError error = picture.error_code;
  WebPPictureFree(&picture);
  std::vector<std::uint8_t> bytes;
  if (ok) bytes.assign(writer.mem, writer.mem + writer.size);
  WebPMemoryWriterClear(&writer);
  if (!ok) {
    if (error == VP8_ENC_ERROR_OUT_OF_MEMORY) throw base::Failure(base::kOutOfMemory);
    throw base::Failure("libwebp: the frame could not be encoded (error " + std::to_string(error) + ")");
  }
  return bytes;
}

}  // namespace

gfx::Rect ChangedRect(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, int width,
                      int height) {
  int left = width, right = 0, top = height, bottom = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* a = before.data() + static_cast<std::size_t>(y) * width;
    const std::uint32_t* b = after.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(a, b, static_cast<std::size_t>(width) * 4) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = width - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last + 1);
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (top >= bottom) return {};
  left &= ~1;
  top &= ~1;
  return {left, top, right - left, bottom - top};
}

struct AnimatedWebp::Container {
  WebPMux* mux = nullptr;
  ~Container() {
    if (mux != nullptr) WebPMuxDelete(mux);
  }
};

AnimatedWebp::AnimatedWebp(int width, int height)
    : container_(std::make_unique<Container>()), width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw base::Failure("the window has no pixels");
  container_->mux = WebPMuxNew();
  if (container_->mux == nullptr) throw base::Failure(base::kOutOfMemory);
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  shown_.assign(pixels, 0);
  next_.assign(pixels, 0);
}

AnimatedWebp::~AnimatedWebp() = default;

void AnimatedWebp::AddFrame(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, int durationMs) {
  if (frame.Width() != width_ || frame.Height() != height_) throw base::Failure("frames differ in size");
  if (alpha.size() != next_.size()) throw base::Failure("the outline and the frame differ in size");
  ToArgb(frame, alpha, next_);
  // The first frame covers the canvas, whatever it holds.
  const gfx::Rect rect = started_ ? ChangedRect(shown_, next_, width_, height_) : gfx::Rect{0, 0, width_, height_};
  if (rect.width == 0) {
    if (!pending_) throw base::Failure("the animation is already written");
    pending_->durationMs += durationMs;
    return;
  }
  Pending encoded{EncodeRect(next_, width_, rect), rect, durationMs};
  if (pending_) Store(*pending_);
  pending_ = std::move(encoded);
  started_ = true;
  shown_.swap(next_);
}

void AnimatedWebp::Store(Pending& frame) {
  WebPMuxFrameInfo info;
  std::memset(&info, 0, sizeof info);
  info.bitstream.bytes = frame.bitstream.data();
  info.bitstream.size = frame.bitstream.size();
  info.x_offset = frame.rect.left;
  info.y_offset = frame.rect.top;
  info.duration = frame.durationMs;
  info.id = WEBP_CHUNK_ANMF;
  // The rectangle replaces what it covers, alpha included; what lies around
  // it stays from the frames before.
  info.dispose_method = WEBP_MUX_DISPOSE_NONE;
  info.blend_method = WEBP_MUX_NO_BLEND;
  const WebPMuxError error = WebPMuxPushFrame(container_->mux, &info, 1);
  if (error == WEBP_MUX_MEMORY_ERROR) throw base::Failure(base::kOutOfMemory);
  if (error != WEBP_MUX_OK) throw base::Failure("libwebp: a frame could not be stored (error " + std::to_string(error) + ")");
  frame.bitstream = {};
}

void AnimatedWebp::Write(const std::string& path) {
  OutputFile out(path);
  Write(out.Stream(), path);
  out.Commit();
}

void AnimatedWebp::Write(std::FILE* file, const std::string& path) {
  if (!pending_) throw base::Failure("no frame to write");
  Store(*pending_);
  pending_.reset();
  WebPMuxAnimParams params;
  // A viewer clears to this between loops and under the first frame: the
  // window's outline is cut away, so it is transparent, not opaque white.
  params.bgcolor = 0x00000000u;
  params.loop_count = 0;  // for ever
  if (WebPMuxSetCanvasSize(container_->mux, width_, height_) != WEBP_MUX_OK ||
      WebPMuxSetAnimationParams(container_->mux, &params) != WEBP_MUX_OK) {
    throw base::Failure("libwebp: the animation could not be set up");
  }
  WebPData data;
  WebPDataInit(&data);
  const WebPMuxError error = WebPMuxAssemble(container_->mux, &data);
  if (error != WEBP_MUX_OK) {
    if (error == WEBP_MUX_MEMORY_ERROR) throw base::Failure(base::kOutOfMemory);
    throw base::Failure("libwebp: the animation could not be put together (error " + std::to_string(error) + ")");
  }
  const bool written = std::fwrite(data.bytes, 1, data.size, file) == data.size;
  WebPDataClear(&data);
  if (!written) CannotWrite(path, Reason("the disk may be full"));
}

}  // namespace skin_tool
