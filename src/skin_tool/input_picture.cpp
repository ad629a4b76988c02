/*
 * Reads a picture file into RGBA pixels. ReadInputPicture opens the file, tells its kind from the
 * first 16 bytes, turns away a kind this build cannot decode, and hands the file or its bytes to
 * one decoder. A BMP passes RequireWholeBmp first and is then unpacked by DecodeBmp. The decoders'
 * errors do not name the file; ReadInputPicture turns them into an InputPictureError that does.
 */
#include "input_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <exception>

#include "base/file_reason.h"
#include "platform/file_bytes.h"
#include "bmp_alpha.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_header.h"
#include "gfx/bmp_reader.h"
#include "picture_survey.h"

namespace skin_tool {

// Each test checks the length before it compares, so a short or empty span falls through to Other
// instead of being read past its end.
PictureKind KindOf(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return PictureKind::Png;
  // RIFF is a container for other formats too, so the WEBP at offset 8 is needed as well. Bytes 4
  // to 7 hold a size and are not compared, which makes 12 bytes the least that can match.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
    return PictureKind::Webp;
  }
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return PictureKind::Bmp;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureKind::Jpeg;
  if (bytes.size() >= 6 &&
      (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0)) {
    return PictureKind::Gif;
  }
  return PictureKind::Other;
}

void RequireDecodableSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) throw std::runtime_error("the picture has no pixels");
  // Each side is tested alone first, so a huge declared side is refused before it is ever
  // multiplied.
  if (width > gfx::kMaxPixels || height > gfx::kMaxPixels || width * height > gfx::kMaxPixels) {
    throw std::runtime_error("the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                             ", more pixels than the program can hold");
  }
}

InputPicture DecodeBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw std::runtime_error("the file is empty");
  gfx::BmpHeader header;
  gfx::Bitmap picture;
  try {
    // The header comes first, so that a picture too large is refused before ReadBmp unpacks it.
    header = gfx::ReadBmpHeader(bytes);
    RequireDecodableSize(header.width, header.height);
    picture = gfx::ReadBmp(bytes);
  } catch (const std::bad_alloc&) {
    // Covers the reading above only. When the buffer for rgba below cannot be had, the bad_alloc
    // goes on to ReadInputPicture, which words it the same way.
    throw std::runtime_error("not enough memory to read it");
  }
  const std::optional<BmpAlpha> alpha = ReadBmpAlpha(bytes, header);
  InputPicture out;
  out.width = picture.Width();
  out.height = picture.Height();
  // Widened before multiplying, so the byte count is not worked out in int.
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  std::uint8_t* p = out.rgba.data();
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x, p += 4) {
      const gfx::Colour c = picture.PixelAt(x, y);
      p[0] = static_cast<std::uint8_t>(gfx::RedOf(c));
      p[1] = static_cast<std::uint8_t>(gfx::GreenOf(c));
      p[2] = static_cast<std::uint8_t>(gfx::BlueOf(c));
      // The alpha has one entry a pixel, row after row: in a picture 10 wide, x 3 and y 2 read
      // entry 23. Without an alpha channel every pixel is opaque.
      p[3] = alpha ? alpha->alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                  static_cast<std::size_t>(x)]
                   : 255;
    }
  }
  return out;
}

namespace {

// Reads errno, so call it straight after the failure, before another call can change it.
std::string ReadReason() {
  const std::string reason = base::SystemReason(errno);
  return reason.empty() ? "a read error" : reason;
}

// Other is refused before anything is decoded, so the default speaks for BMP alone.
const char* KindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::Png: return "PNG";
    case PictureKind::Webp: return "WebP";
    case PictureKind::Jpeg: return "JPEG";
    case PictureKind::Gif: return "GIF";
    default: return "BMP";
  }
}

// Returns quietly when the survey finds nothing; otherwise the first finding decides. It either
// throws or leaves that finding in shortPictures for the caller to report.
void RequireWholeBmp(const std::string& path, std::span<const std::uint8_t> bytes, ShortPictures* shortPictures) {
  PictureSurvey survey = SurveyPictureFile(path, bytes);
  if (survey.findings.empty()) return;
  Finding& finding = survey.findings.front();
  std::string text = finding.text;
  // Tested before acceptShort, so --accept-short cannot let such a file through.
  if (survey.tooLargeToRead) {
    // The survey speaks for check; the rest of its words are the same.
    if (text.ends_with(kReadNoFurther)) text.resize(text.size() - kReadNoFurther.size());
    throw InputPictureError(path + ": " + text + "; import refuses it");
  }
  // A caller that passes no ShortPictures has nowhere to receive the warning, so it counts as not
  // accepting.
  if (shortPictures == nullptr || !shortPictures->acceptShort) {
    throw InputPictureError(path + ": " + text + "; import writes it only with --accept-short");
  }
  shortPictures->warnings.push_back(std::move(finding));
}

}  // namespace

InputPicture ReadInputPicture(const std::string& path, ShortPictures* shortPictures) {
  // The first bytes tell the kind; a PNG is then decoded as it is read.
  // Opened as the program opens its files: a FIFO or another special file is
  // refused at once instead of waited on.
  errno = 0;
  base::UniqueFile file = platform::OpenFileForReading(path);
  std::uint8_t start[16] = {};
  const std::size_t got = file ? std::fread(start, 1, sizeof start, file.get()) : 0;
  if (!file) throw InputPictureError("cannot read " + path + ": " + base::WhyNotReadable(path));
  // fread returns a short count both at the end of a small file and on an error; ferror tells them
  // apart. A file under 16 bytes is no error, and got bounds what KindOf looks at.
  if (std::ferror(file.get())) throw InputPictureError("cannot read " + path + ": " + ReadReason());
  const PictureKind kind = KindOf(std::span<const std::uint8_t>(start, got));
  if (kind == PictureKind::Other) throw InputPictureError(path + " is not a PNG, WebP or BMP picture");
  // Asked before decoding, so the message blames the build and not the file.
  if ((kind == PictureKind::Png || kind == PictureKind::Webp) && !HaveLibraryDecoders()) {
    throw InputPictureError(path +
                            ": this build reads BMP pictures only (it has no libpng or libwebp; to read PNG and "
                            "WebP, " MINIVIEW_IMAGE_LIBS_HINT ")");
  }
  if (kind == PictureKind::Gif && !HaveGifDecoder()) {
    throw InputPictureError(path +
                            ": this build reads no GIF (it has no giflib); save it as PNG, or build where "
                            "the Debian package libgif-dev is installed");
  }
  if (kind == PictureKind::Jpeg && !HaveJpegDecoder()) {
    throw InputPictureError(path +
                            ": this build reads no JPEG (it has no libjpeg-turbo); save it as PNG, or "
                            "build where the Debian package libjpeg62-turbo-dev is installed");
  }
  try {
    if (kind == PictureKind::Png) {
      // Takes back the bytes read to tell the kind, so that the decoder starts at the PNG
      // signature.
      std::rewind(file.get());
      return DecodePngFile(file.get());
    }
    // The other kinds are decoded from memory, so this handle is closed and the file is read whole
    // by its path.
    file.reset();
    std::vector<std::uint8_t> bytes;
    try {
      bytes = platform::ReadFileBytes(path);
    } catch (const std::bad_alloc&) {
      // Passed on to the outer handler, which reports a lack of memory; the next handler would
      // call the file unreadable.
      throw;
    } catch (const std::exception&) {
      throw InputPictureError("cannot read " + path + ": " + base::WhyNotReadable(path));
    }
    if (kind == PictureKind::Bmp) RequireWholeBmp(path, bytes, shortPictures);
    if (kind == PictureKind::Jpeg) return DecodeJpeg(bytes);
    if (kind == PictureKind::Gif) return DecodeGif(bytes);
    return kind == PictureKind::Webp ? DecodeWebp(bytes) : DecodeBmp(bytes);
  } catch (const InputPictureError&) {
    // This error names the file already. It is a std::exception too, so without this handler the
    // last one would wrap it and name the file twice.
    throw;
  } catch (const std::bad_alloc&) {
    throw InputPictureError(path + ": not enough memory to read it");
  } catch (const std::exception& failure) {
    // Puts the path and kind before the decoder's words, as in "a.bmp: cannot read it as BMP: not
    // enough memory to read it".
    throw InputPictureError(path + ": cannot read it as " + std::string(KindName(kind)) + ": " + failure.what());
  }
}

}  // namespace skin_tool
