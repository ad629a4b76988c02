#include "image_files.h"

#include <cerrno>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdio>

#include "base/failure.h"
#include "base/file_reason.h"
#include "base/utf8_path.h"
#include "output_file.h"

namespace skin_tool {
namespace {

// RGBA rows, the alpha from the outline.
std::vector<std::uint8_t> Rgba(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha) {
  const int width = frame.Width();
  const int height = frame.Height();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const gfx::Colour c = frame.PixelAt(x, y);
      rgba[i * 4 + 0] = static_cast<std::uint8_t>(gfx::RedOf(c));
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(gfx::GreenOf(c));
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(gfx::BlueOf(c));
      rgba[i * 4 + 3] = i < alpha.size() ? alpha[i] : 255;
    }
  }
  return rgba;
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
  throw base::Failure("Cannot write file " + path + " (" + why + ")");
}

// The system's reason for the last failed call, else the fallback.
std::string Reason(const char* fallback) {
  const std::string reason = base::SystemReason(errno);
  return reason.empty() ? fallback : reason;
}

}  // namespace

std::vector<std::uint8_t> AlphaFromRegion(int width, int height, const std::vector<gfx::Rect>* region) {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0),
                                  region == nullptr ? 255 : 0);
  if (region == nullptr) return alpha;
  for (const gfx::Rect& run : *region) {
    for (int y = std::max(run.top, 0); y < std::min(run.Bottom(), height); ++y) {
      for (int x = std::max(run.left, 0); x < std::min(run.Right(), width); ++x) {
        alpha[static_cast<std::size_t>(y) * width + x] = 255;
      }
    }
  }
  return alpha;
}

void WritePng(const std::string& path, const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha) {
  OutputFile out(path);
  WritePng(out.Stream(), path, frame, alpha);
  out.Commit();
}

void WritePng(std::FILE* file, const std::string& path, const gfx::Bitmap& frame,
              const std::vector<std::uint8_t>& alpha) {
  if (frame.Empty()) CannotWrite(path, "the window has no pixels");
  const std::vector<std::uint8_t> rgba = Rgba(frame, alpha);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.Width());
  image.height = static_cast<png_uint_32>(frame.Height());
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr) == 0) {
    const std::string why = image.message;
    png_image_free(&image);
    CannotWrite(path, why);
  }
}

struct AnimatedWebp::Encoder {
  WebPAnimEncoder* encoder = nullptr;
  ~Encoder() {
    if (encoder != nullptr) WebPAnimEncoderDelete(encoder);
  }
};

AnimatedWebp::AnimatedWebp(int width, int height)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) throw base::Failure("libwebp: version mismatch");
  options.anim_params.loop_count = 0;  // for ever
  // A viewer clears to this between loops and under the first frame: the
  // window's outline is cut away, so it is transparent, not the encoder's
  // default of opaque white.
  options.anim_params.bgcolor = 0x00000000u;
  // Every frame is a whole frame of the window: no lossy sub-frames mixed in.
  options.allow_mixed = 0;
  encoder_->encoder = WebPAnimEncoderNew(width, height, &options);
  if (encoder_->encoder == nullptr) throw base::Failure(base::kOutOfMemory);
}

AnimatedWebp::~AnimatedWebp() = default;

void AnimatedWebp::AddFrame(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha, int durationMs) {
  if (frame.Width() != width_ || frame.Height() != height_) throw base::Failure("frames differ in size");
  WebPConfig config;
  if (!WebPConfigInit(&config)) throw base::Failure("libwebp: version mismatch");
  config.lossless = 1;
  // A middle effort: small files without minutes of encoding for a long run.
  config.method = 3;
  config.quality = 50;
  config.exact = 1;  // keep the colour under transparent pixels as it is
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) throw base::Failure("libwebp: version mismatch");
  picture.use_argb = 1;
  picture.width = width_;
  picture.height = height_;
  const std::vector<std::uint8_t> rgba = Rgba(frame, alpha);
  if (!WebPPictureImportRGBA(&picture, rgba.data(), width_ * 4)) {
    WebPPictureFree(&picture);
    throw base::Failure(base::kOutOfMemory);
  }
  const int ok = WebPAnimEncoderAdd(encoder_->encoder, &picture, timestampMs_, &config);
  WebPPictureFree(&picture);
  if (!ok) throw base::Failure(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_->encoder));
  timestampMs_ += durationMs;
}

void AnimatedWebp::Write(const std::string& path) {
  OutputFile out(path);
  Write(out.Stream(), path);
  out.Commit();
}

void AnimatedWebp::Write(std::FILE* file, const std::string& path) {
  // The end time gives the last frame its duration.
  if (!WebPAnimEncoderAdd(encoder_->encoder, nullptr, timestampMs_, nullptr)) {
    throw base::Failure(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_->encoder));
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder_->encoder, &data)) {
    throw base::Failure(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_->encoder));
  }
  const bool written = std::fwrite(data.bytes, 1, data.size, file) == data.size;
  WebPDataClear(&data);
  if (!written) CannotWrite(path, Reason("the disk may be full"));
}

}  // namespace skin_tool
