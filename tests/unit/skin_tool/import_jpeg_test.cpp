// import of JPEG (through libjpeg-turbo): a photo as scene or screen written
// pixel for pixel as the library decodes it, a JPEG skin or sprite warned of
// (it has no transparency), a damaged one refused in the library's words. The
// fixtures are encoded here with the library's own writer.
#include <gtest/gtest.h>

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "command.h"
#include "command_run.h"
#include "core_support.h"
#include "gfx/bmp_reader.h"
#include "platform/file_bytes.h"

namespace {

constexpr int kWidth = 37;  // odd, so rows are padded in the BMP
// A row of 37 RGB pixels is 111 bytes, so a 24-bit BMP row gets one byte of padding; a height
// unlike the width also shows up swapped axes.
constexpr int kHeight = 21;

// Encodes a smooth colour ramp at the given quality. No channel wraps at this size: red ends at 36
// * 6 = 216, green at 20 * 11 = 220 and blue falls from 200 to 128.
std::vector<std::uint8_t> EncodeJpeg(int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager has to be in place before the create call, which can already report errors
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, the library allocates one itself and grows it as needed; buffer and size
  // are final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality comes after, because
  // the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(x * 6);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(y * 11);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(200 - x * 2);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // Destroying the compressor does not release the memory destination's buffer, so it is freed
  // here, after its bytes have been copied.
  std::free(buffer);
  return bytes;
}

// What the library makes of the bytes, as 0x00RRGGBB a pixel.
std::vector<gfx::Colour> DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header picks a default output colour space, so RGB is asked for after it and
  // before decompression starts, which fixes output_width and the row layout.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<gfx::Colour> pixels;
  std::vector<std::uint8_t> row(info.output_width * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    // Each call advances output_scanline, which is what ends the loop.
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      pixels.push_back(gfx::MakeColour(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]));
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

using JpegImport = commandtest::CommandRun;

JpegImport Import(const std::vector<std::string>& args) { return commandtest::RunCommand("import", args); }

TEST(ImportOfJpeg, APhotoIsWrittenAsTheLibraryDecodesIt) {
  for (const char* option : {"--scene", "--screen"}) {
    coretest::TempDir work;
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(85);
    work.Write("photo.jpg", jpeg);
    const JpegImport run = Import({work.Path() + "set", option, work.Path() + "photo.jpg"});
    // Only a refusal as wrong use is ruled out here; the proof of the import is the picture read
    // back below.
    ASSERT_NE(run.status, skin_tool::kExitUsage) << run.error;
    EXPECT_EQ(run.out.find("photo.jpg: warning"), std::string::npos) << run.out;
    const std::string name = std::string(option) == "--scene" ? "teste2.bmp" : "teste1.bmp";
    const gfx::Bitmap written = gfx::ReadBmp(platform::ReadFileBytes(work.Path() + "set/" + name));
    ASSERT_EQ(written.Width(), kWidth);
    ASSERT_EQ(written.Height(), kHeight);
    // JPEG is lossy, so the ramp fed to the encoder is no exact reference; the same bytes decoded
    // by the library are. They lie row by row: x 5, y 2 is at 2 * 37 + 5 = 79.
    const std::vector<gfx::Colour> want = DecodeJpeg(jpeg);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(written.PixelAt(x, y), want[static_cast<std::size_t>(y) * kWidth + x])
            << option << " at " << x << "," << y;
      }
    }
  }
}

TEST(ImportOfJpeg, ASkinOrSpriteHasNoTransparencyAndIsWarnedOf) {
  for (const auto& [option, part] : {std::pair{"--skin", "skin"}, std::pair{"--sprite", "sprite"}}) {
    coretest::TempDir work;
    work.Write("body.jpg", EncodeJpeg(90));
    const JpegImport run = Import({work.Path() + "set", option, work.Path() + "body.jpg"});
    ASSERT_NE(run.status, skin_tool::kExitUsage) << run.error;
    // The warning goes to standard output and does not stop the import, unlike a refusal, whose
    // message arrives in run.error.
    EXPECT_NE(run.out.find(work.Path() + "body.jpg: warning: a JPEG has no transparency: the " + part +
                           " will be a plain rectangle"),
              std::string::npos)
        << run.out;
  }
}

TEST(ImportOfJpeg, ADamagedOneIsRefusedAndNothingIsWritten) {
  coretest::TempDir work;
  std::vector<std::uint8_t> jpeg = EncodeJpeg(85);
  jpeg.resize(20);  // the markers break off inside the header
  work.Write("cut.jpg", jpeg);
  const JpegImport run = Import({work.Path() + "set", "--scene", work.Path() + "cut.jpg"});
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_NE(run.error.find("cut.jpg: cannot read it as JPEG: "), std::string::npos) << run.error;
  // The refusal has to come before the set's folder is made, or an empty folder would be left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(work.Path() + "set"));
}

}  // namespace
