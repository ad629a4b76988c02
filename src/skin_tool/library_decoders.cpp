// PNG through libpng, WebP through libwebp: the decoders of the builds that
// have the libraries (no_library_decoders.cpp stands in elsewhere).
#include <png.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "input_picture.h"

namespace skin_tool {
namespace {

// Everything a PNG read changes lives here, on the heap, so that libpng's
// longjmp out of a failure leaves nothing of the read half-done on the stack.
struct PngRead {
  std::span<const std::uint8_t> bytes;  // read from memory,
  std::size_t at = 0;
  std::FILE* file = nullptr;  // or from a file, as libpng asks
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string error;
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> packed;  // a palette picture's indices, one byte each
  InputPicture out;
  bool animated = false;  // an APNG: its acTL chunk came before the picture

  ~PngRead() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

void PngError(png_structp png, png_const_charp message) {
  static_cast<PngRead*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The chunks libpng does not know come here; an animated PNG's control chunk
// is one of them.
int PngUnknownChunk(png_structp png, png_unknown_chunkp chunk) {
  if (std::memcmp(chunk->name, "acTL", 4) == 0) static_cast<PngRead*>(png_get_user_chunk_ptr(png))->animated = true;
  return 1;  // handled: nothing more to do with it
}

void PngReadBytes(png_structp png, png_bytep data, png_size_t length) {
  PngRead& read = *static_cast<PngRead*>(png_get_io_ptr(png));
  if (read.file != nullptr) {
    if (std::fread(data, 1, length, read.file) != length) png_error(png, "the file ends early");
    return;
  }
  if (read.bytes.size() - read.at < length) png_error(png, "the file ends early");
  std::memcpy(data, read.bytes.data() + read.at, length);
  read.at += length;
}

// The rows of a palette picture as indices, its table with tRNS's alpha.
void ReadPaletteRows(PngRead& r, int width, int height) {
  png_set_packing(r.png);  // 1, 2 and 4 bits to one byte a pixel
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  png_colorp palette = nullptr;
  int entries = 0;
  png_get_PLTE(r.png, r.info, &palette, &entries);
  png_bytep alpha = nullptr;
  int alphas = 0;
  png_color_16p unusedColour = nullptr;
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_get_tRNS(r.png, r.info, &alpha, &alphas, &unusedColour);
  for (int i = 0; i < entries; ++i) {
    r.out.table.push_back(
        {palette[i].red, palette[i].green, palette[i].blue, static_cast<std::uint8_t>(i < alphas ? alpha[i] : 255)});
  }
  const std::size_t w = static_cast<std::size_t>(width);
  r.out.indices.resize(w * static_cast<std::size_t>(height));
  r.rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) r.rows[static_cast<std::size_t>(y)] = r.out.indices.data() + w * y;
  png_read_image(r.png, r.rows.data());
  r.out.rgba.resize(r.out.indices.size() * 4);
  for (std::size_t i = 0; i < r.out.indices.size(); ++i) {
    const std::uint8_t index = r.out.indices[i];
    // An index past the table is black, as libpng itself makes it.
    const Rgba c = index < r.out.table.size() ? r.out.table[index] : Rgba{0, 0, 0, 255};
    std::memcpy(r.out.rgba.data() + i * 4, c.data(), 4);
  }
}

// Every other colour type and depth as 8-bit RGBA.
void ReadRgbaRows(PngRead& r, int width, int height, int colourType) {
  const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
  png_set_expand(r.png);    // grey below 8 bits to 8, tRNS to an alpha channel
  png_set_scale_16(r.png);  // 16 bits to 8, rounded
  png_set_gray_to_rgb(r.png);
  if (!hasAlpha) png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  const std::size_t w = static_cast<std::size_t>(width);
  if (png_get_rowbytes(r.png, r.info) != w * 4) png_error(r.png, "unexpected row layout");
  r.out.rgba.resize(w * static_cast<std::size_t>(height) * 4);
  r.rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) r.rows[static_cast<std::size_t>(y)] = r.out.rgba.data() + w * 4 * y;
  png_read_image(r.png, r.rows.data());
}

// False with r.error set when libpng gives up. Only r changes after setjmp.
bool ReadPng(PngRead& r) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PngError, PngWarning);
  if (r.png == nullptr) {
    r.error = "out of memory";
    return false;
  }
  r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) {
    r.error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, PngReadBytes);
  png_set_read_user_chunk_fn(r.png, &r, PngUnknownChunk);
  png_read_info(r.png, r.info);
  // Refused as an animated WebP is: which frame was meant is not guessed.
  if (r.animated) {
    r.error = "an animated PNG; import takes a still picture";
    return false;
  }
  r.out.width = static_cast<int>(png_get_image_width(r.png, r.info));
  r.out.height = static_cast<int>(png_get_image_height(r.png, r.info));
  try {
    RequireDecodableSize(png_get_image_width(r.png, r.info), png_get_image_height(r.png, r.info));
  } catch (const std::exception& failure) {
    r.error = failure.what();
    return false;
  }
  const int colourType = png_get_color_type(r.png, r.info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    ReadPaletteRows(r, r.out.width, r.out.height);
  } else {
    ReadRgbaRows(r, r.out.width, r.out.height, colourType);
  }
  png_read_end(r.png, nullptr);
  return true;
}

}  // namespace

bool HaveLibraryDecoders() { return true; }

InputPicture DecodePng(std::span<const std::uint8_t> bytes) {
  auto read = std::make_unique<PngRead>();
  read->bytes = bytes;
  if (!ReadPng(*read)) throw std::runtime_error(read->error);
  return std::move(read->out);
}

InputPicture DecodePngFile(std::FILE* file) {
  auto read = std::make_unique<PngRead>();
  read->file = file;
  if (!ReadPng(*read)) throw std::runtime_error(read->error);
  return std::move(read->out);
}

InputPicture DecodeWebp(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
    throw std::runtime_error("not a WebP picture libwebp reads");
  }
  if (features.has_animation) throw std::runtime_error("an animated WebP; import takes a still picture");
  RequireDecodableSize(features.width, features.height);
  InputPicture out;
  out.width = features.width;
  out.height = features.height;
  const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
  out.rgba.resize(stride * static_cast<std::size_t>(out.height));
  if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), out.rgba.data(), out.rgba.size(), static_cast<int>(stride)) ==
      nullptr) {
    throw std::runtime_error("libwebp cannot decode it");
  }
  return out;
}

}  // namespace skin_tool
