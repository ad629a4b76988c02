#include "animated_webp.h"

#include <webp/encode.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/failure.h"
#include "base/file_reason.h"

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

void PutLe(std::uint8_t* to, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLe32(const std::uint8_t* from) {
  return std::uint32_t{from[0]} | std::uint32_t{from[1]} << 8 | std::uint32_t{from[2]} << 16 |
         std::uint32_t{from[3]} << 24;
}

// The chunks of a still WebP that make its picture (VP8L, or ALPH and VP8),
// each with its header and its padding byte, as an animation frame holds
// them; what else the encoder may put around them is left out.
std::vector<std::uint8_t> ImageChunks(const std::uint8_t* file, std::size_t size) {
  std::vector<std::uint8_t> chunks;
  bool picture = false;
  std::size_t at = 12;
  if (size < at || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WEBP", 4) != 0) at = size + 1;
  while (at + 8 <= size) {
    const std::uint8_t* chunk = file + at;
    const std::uint64_t padded = (std::uint64_t{GetLe32(chunk + 4)} + 1) & ~std::uint64_t{1};
    if (padded > size - at - 8) break;
    const bool image = std::memcmp(chunk, "VP8 ", 4) == 0 || std::memcmp(chunk, "VP8L", 4) == 0;
    if (image || std::memcmp(chunk, "ALPH", 4) == 0) {
      chunks.insert(chunks.end(), chunk, chunk + 8 + padded);
      picture = picture || image;
    }
    at += 8 + static_cast<std::size_t>(padded);
  }
  if (!picture || at != size) throw base::Failure("libwebp: the frame came out in a form this program does not know");
  return chunks;
}

constexpr int kHeaderBytes = 12 + 18 + 14;  // RIFF/WEBP, VP8X, ANIM
constexpr int kFrameHeaderBytes = 8 + 16;   // ANMF and its fields
// A frame's duration is a 24-bit count of milliseconds.
constexpr int kMaxDurationMs = (1 << 24) - 1;

std::vector<std::uint8_t> EncodeRect(const std::vector<std::uint32_t>& canvas, int canvasWidth, const gfx::Rect& rect) {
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
  if (ok) bytes = ImageChunks(writer.mem, writer.size);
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

AnimatedWebp::AnimatedWebp(int width, int height, std::FILE* file, std::string path, std::uint64_t maxFileBytes)
    : width_(width), height_(height), file_(file), path_(std::move(path)), maxFileBytes_(maxFileBytes) {
  if (width <= 0 || height <= 0) throw base::Failure("the window has no pixels");
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  shown_.assign(pixels, 0);
  next_.assign(pixels, 0);
}

void AnimatedWebp::AddFrame(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, int durationMs) {
  if (finished_) throw base::Failure("the animation is already written");
  if (frame.Width() != width_ || frame.Height() != height_) throw base::Failure("frames differ in size");
  if (alpha.size() != next_.size()) throw base::Failure("the outline and the frame differ in size");
  ToArgb(frame, alpha, next_);
  // The first frame covers the canvas, whatever it holds.
  const gfx::Rect rect = started_ ? ChangedRect(shown_, next_, width_, height_) : gfx::Rect{0, 0, width_, height_};
  if (rect.width == 0 && pending_->durationMs <= kMaxDurationMs - durationMs) {
    pending_->durationMs += durationMs;
    return;
  }
  if (!started_) Start();
  // A still frame too long for one duration goes on as a frame that puts
  // back one pixel as it was.
  const gfx::Rect stored = rect.width == 0 ? gfx::Rect{0, 0, 1, 1} : rect;
  Pending encoded{EncodeRect(next_, width_, stored), stored, durationMs};
  if (pending_) Store(*pending_);
  pending_ = std::move(encoded);
  started_ = true;
  shown_.swap(next_);
}

void AnimatedWebp::Put(const void* data, std::size_t size) {
  if (std::fwrite(data, 1, size, file_) != size) CannotWrite(path_, Reason("the disk may be full"));
  written_ += size;
}

void AnimatedWebp::Start() {
  start_ = std::ftell(file_);
  if (start_ < 0) CannotWrite(path_, Reason("it cannot be sought in"));
  std::uint8_t header[kHeaderBytes] = {};
  std::memcpy(header, "RIFF", 4);  // its size is put in by Finish
  std::memcpy(header + 8, "WEBP", 4);
  std::uint8_t* vp8x = header + 12;
  std::memcpy(vp8x, "VP8X", 4);
  PutLe(vp8x + 4, 10, 4);
  vp8x[8] = 0x10 | 0x02;  // alpha, animation
  PutLe(vp8x + 12, static_cast<std::uint32_t>(width_ - 1), 3);
  PutLe(vp8x + 15, static_cast<std::uint32_t>(height_ - 1), 3);
  std::uint8_t* anim = vp8x + 18;
  std::memcpy(anim, "ANIM", 4);
  PutLe(anim + 4, 6, 4);
  // A viewer clears to the background between loops and under the first
  // frame: the window's outline is cut away, so it is transparent (all four
  // bytes zero), not opaque white. A loop count of 0 loops for ever.
  Put(header, sizeof header);
}

void AnimatedWebp::Store(const Pending& frame) {
  const std::uint64_t bytes = kFrameHeaderBytes + frame.image.size();
  if (written_ + bytes > maxFileBytes_) {
    throw base::Failure("Cannot write " + path_ + ": the animation would pass " + std::to_string(maxFileBytes_) +
                        " bytes, and a WebP holds at most 4 GiB; render fewer frames");
  }
  std::uint8_t header[kFrameHeaderBytes];
  std::memcpy(header, "ANMF", 4);
  PutLe(header + 4, static_cast<std::uint32_t>(16 + frame.image.size()), 4);
  PutLe(header + 8, static_cast<std::uint32_t>(frame.rect.left / 2), 3);
  PutLe(header + 11, static_cast<std::uint32_t>(frame.rect.top / 2), 3);
  PutLe(header + 14, static_cast<std::uint32_t>(frame.rect.width - 1), 3);
  PutLe(header + 17, static_cast<std::uint32_t>(frame.rect.height - 1), 3);
  PutLe(header + 20, static_cast<std::uint32_t>(frame.durationMs), 3);
  // The rectangle replaces what it covers, alpha included (no blending);
  // what lies around it stays from the frames before (no disposal).
  header[23] = 0x02;
  Put(header, sizeof header);
  Put(frame.image.data(), frame.image.size());
}

void AnimatedWebp::Finish() {
  if (finished_) throw base::Failure("the animation is already written");
  if (!pending_) throw base::Failure("no frame to write");
  Store(*pending_);
  pending_.reset();
  finished_ = true;
  std::uint8_t size[4];
  PutLe(size, static_cast<std::uint32_t>(written_ - 8), 4);
  // Only a short seek from the start: on Windows a stream's offsets are
  // 32-bit, and the file may be larger. Nothing is written after this.
  if (std::fseek(file_, start_ + 4, SEEK_SET) != 0) CannotWrite(path_, Reason("it cannot be sought in"));
  if (std::fwrite(size, 1, 4, file_) != 4) CannotWrite(path_, Reason("the disk may be full"));
}

}  // namespace skin_tool
