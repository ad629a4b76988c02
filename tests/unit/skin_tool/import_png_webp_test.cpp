// import of PNG (through libpng) and WebP (through libwebp): every colour type
// and depth that matters, palette and tRNS, 16 bits, lossy WebP with alpha,
// each written file compared pixel for pixel with what the rules say. The
// fixtures are encoded here with the libraries' own writers.
#include <gtest/gtest.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <string>
#include <vector>

#include "import_support.h"

namespace importtest {
namespace {

std::vector<std::uint8_t> WritePng(png_uint_32 format, int width, int height, const void* pixels,
                                   const void* colourMap = nullptr, int colourMapEntries = 0) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colourMapEntries);
  png_alloc_size_t size = 0;
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap), 0) << image.message;
  std::vector<std::uint8_t> bytes(size);
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colourMap), 0) << image.message;
  bytes.resize(size);
  return bytes;
}

const RgbaPicture kSkin = SmoothedBody(40, 30, {230, 230, 220});

std::vector<std::uint8_t> RgbaPng() { return WritePng(PNG_FORMAT_RGBA, kSkin.width, kSkin.height, kSkin.rgba.data()); }

// A palette of six entries, two of them partly or fully transparent (tRNS).
const std::vector<std::uint8_t> kTable = {0, 0, 0, 0,       255, 0, 255, 255, 20, 200, 90, 255,
                                          200, 30, 30, 128, 250, 250, 0, 255, 10, 10, 10, 40};
constexpr int kPaletteWidth = 13;  // odd, so rows are not whole bytes at low depths
constexpr int kPaletteHeight = 7;

std::vector<std::uint8_t> PaletteIndices() {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < kPaletteHeight; ++y) {
    for (int x = 0; x < kPaletteWidth; ++x) indices.push_back(static_cast<std::uint8_t>((x * 3 + y) % 6));
  }
  return indices;
}

std::vector<std::uint8_t> PalettePng() {
  const std::vector<std::uint8_t> indices = PaletteIndices();
  return WritePng(PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, kPaletteWidth, kPaletteHeight, indices.data(),
                  kTable.data(), 6);
}

RgbaPicture PaletteSource() {
  RgbaPicture p{kPaletteWidth, kPaletteHeight, {}};
  for (const std::uint8_t i : PaletteIndices()) {
    p.rgba.insert(p.rgba.end(), kTable.begin() + i * 4, kTable.begin() + i * 4 + 4);
  }
  return p;
}

// Grey and alpha of 16 bits each: values of k * 257 + 100 read back as k.
constexpr int kGreyWidth = 9;
constexpr int kGreyHeight = 5;

std::vector<std::uint16_t> Grey16() {
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < kGreyHeight; ++y) {
    for (int x = 0; x < kGreyWidth; ++x) {
      samples.push_back(static_cast<std::uint16_t>(((x * 29 + y * 7) % 256) * 257 + 100));
      samples.push_back(static_cast<std::uint16_t>(((x * 60) % 256) * 257 + 100));
    }
  }
  return samples;
}

// Written with libpng's full writer: its simplified one takes 16-bit samples
// as premultiplied linear light.
std::vector<std::uint8_t> Grey16Png() {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, kGreyWidth, kGreyHeight, 16, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::vector<std::uint16_t> samples = Grey16();
  std::vector<std::uint8_t> row;
  for (int y = 0; y < kGreyHeight; ++y) {
    row.clear();
    for (int i = 0; i < kGreyWidth * 2; ++i) {
      const std::uint16_t v = samples[static_cast<std::size_t>(y * kGreyWidth * 2 + i)];
      row.push_back(static_cast<std::uint8_t>(v >> 8));  // big-endian
      row.push_back(static_cast<std::uint8_t>(v));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

RgbaPicture Grey16Source() {
  RgbaPicture p{kGreyWidth, kGreyHeight, {}};
  const std::vector<std::uint16_t> samples = Grey16();
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    const auto grey = static_cast<std::uint8_t>(samples[i] / 257);
    p.rgba.insert(p.rgba.end(), {grey, grey, grey, static_cast<std::uint8_t>(samples[i + 1] / 257)});
  }
  return p;
}

std::vector<std::uint8_t> LossyWebp() {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGBA(kSkin.rgba.data(), kSkin.width, kSkin.height, kSkin.width * 4, 70, &out);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// Lossy: the source is what libwebp itself decodes.
RgbaPicture WebpSource(const std::vector<std::uint8_t>& file) {
  int width = 0;
  int height = 0;
  std::uint8_t* pixels = WebPDecodeRGBA(file.data(), file.size(), &width, &height);
  RgbaPicture p{width, height, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
  WebPFree(pixels);
  return p;
}

RgbaPicture Fixed(const RgbaPicture& p) { return p; }

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    PngWebp, ImportKinds,
    ::testing::Values(
        ImportCase{"rgba_png_smoothed_skin", "--skin", RgbaPng, [](const auto&) { return Fixed(kSkin); }},
        ImportCase{"rgba_png_sprite_threshold_0", "--sprite", RgbaPng, [](const auto&) { return Fixed(kSkin); }, 0},
        ImportCase{"rgba_png_skin_threshold_255", "--skin", RgbaPng, [](const auto&) { return Fixed(kSkin); }, 255},
        ImportCase{"palette_trns_png_skin", "--skin", PalettePng, [](const auto&) { return PaletteSource(); }, 128,
                   "note: 13 pixels of exact magenta 255,0,255 are opaque and would cut holes: written as 255,0,254 (at 0,1)"},
        ImportCase{"palette_trns_png_screen_keeps_its_table", "--screen", PalettePng,
                   [](const auto&) { return PaletteSource(); }, 128, "warning: 52 pixels are not opaque, but the screen has no transparency", 6},
        ImportCase{"palette_png_scene_is_24_bit", "--scene", PalettePng, [](const auto&) { return PaletteSource(); },
                   128, "warning: 52 pixels are not opaque, but the scene has no transparency"},
        ImportCase{"grey_alpha_16_bit_png_sprite", "--sprite", Grey16Png, [](const auto&) { return Grey16Source(); }},
        ImportCase{"grey_alpha_16_bit_png_scene", "--scene", Grey16Png, [](const auto&) { return Grey16Source(); },
                   128, "warning: 45 pixels are not opaque"},
        ImportCase{"lossy_webp_with_alpha_skin", "--skin", LossyWebp, WebpSource}),
    CaseName);

}  // namespace importtest
