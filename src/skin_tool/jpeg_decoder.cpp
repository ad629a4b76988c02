// JPEG through libjpeg-turbo, for the builds that have it
// (no_jpeg_decoder.cpp stands in elsewhere). A JPEG has no transparency:
// every pixel is opaque.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <stdexcept>
#include <string>

#include "input_picture.h"

namespace skin_tool {
namespace {

// Everything the decode changes lives here, on the heap, so that the
// library's longjmp out of a failure leaves nothing half-done on the stack.
struct JpegRead {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf failed{};
  std::string error;
  bool created = false;
  InputPicture out;

  ~JpegRead() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

void JpegError(j_common_ptr common) {
  JpegRead* read = static_cast<JpegRead*>(common->client_data);
  char message[JMSG_LENGTH_MAX] = {};
  (*common->err->format_message)(common, message);
  read->error = message;
  std::longjmp(read->failed, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// False with r.error set when the library gives up. Only r changes after setjmp.
bool ReadJpeg(JpegRead& r, std::span<const std::uint8_t> bytes) {
  r.info.err = jpeg_std_error(&r.errors);
  r.errors.error_exit = JpegError;
  r.errors.emit_message = JpegQuiet;
  r.info.client_data = &r;
  if (setjmp(r.failed)) return false;
  jpeg_create_decompress(&r.info);
  r.created = true;
  jpeg_mem_src(&r.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&r.info, TRUE);
  try {
    RequireDecodableSize(r.info.image_width, r.info.image_height);
  } catch (const std::exception& failure) {
    r.error = failure.what();
    return false;
  }
  r.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&r.info);
  r.out.width = static_cast<int>(r.info.output_width);
  r.out.height = static_cast<int>(r.info.output_height);
  const std::size_t stride = static_cast<std::size_t>(r.out.width) * 4;
  r.out.rgba.resize(stride * static_cast<std::size_t>(r.out.height));
  while (r.info.output_scanline < r.info.output_height) {
    JSAMPROW row = r.out.rgba.data() + stride * r.info.output_scanline;
    jpeg_read_scanlines(&r.info, &row, 1);
  }
  jpeg_finish_decompress(&r.info);
  return true;
}

}  // namespace

bool HaveJpegDecoder() { return true; }

InputPicture DecodeJpeg(std::span<const std::uint8_t> bytes) {
  auto read = std::make_unique<JpegRead>();
  if (!ReadJpeg(*read, bytes)) throw std::runtime_error(read->error);
  read->out.withoutTransparency = true;
  return std::move(read->out);
}

}  // namespace skin_tool
