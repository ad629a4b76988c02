// import of PNG (through libpng) and WebP (through libwebp): every colour type
// and depth that matters, palette and tRNS, 16 bits, lossy WebP with alpha,
// each written file compared pixel for pixel with what the rules say. The
// fixtures are encoded here with the libraries' own writers.
#include <gtest/gtest.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "command.h"
#include "command_run.h"
#include "core_support.h"
#include "import_support.h"

namespace importtest {
namespace {

// Encodes through libpng's simplified API in two passes, one to learn the size and one to write.
// For a colour-mapped format, pixels holds one index byte per pixel and colourMap the entries;
// otherwise the last two arguments keep their defaults.
std::vector<std::uint8_t> WritePng(png_uint_32 format, int width, int height, const void* pixels,
                                   const void* colourMap = nullptr, int colourMapEntries = 0) {
  png_image image{};
  // The simplified API refuses an image whose version is not set; the fields left at zero are
  // meant to be zero.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colourMapEntries);
  png_alloc_size_t size = 0;
  // With no memory given, the call only stores the needed size. Of the two zeros, the first keeps
  // the samples from being converted to 8 bits and the second says that rows follow one another
  // without gaps.
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap), 0) << image.message;
  std::vector<std::uint8_t> bytes(size);
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colourMap), 0) << image.message;
  // The second call sets size to the bytes really written, so the vector is cut to that.
  bytes.resize(size);
  return bytes;
}

// Shared by the RGBA PNG and lossy WebP cases. The PNG is lossless, so there this picture is
// itself the expected source.
const RgbaPicture kSkin = SmoothedBody(40, 30, {230, 230, 220});

std::vector<std::uint8_t> RgbaPng() { return WritePng(PNG_FORMAT_RGBA, kSkin.width, kSkin.height, kSkin.rgba.data()); }

// A palette of six entries, two of them partly or fully transparent (tRNS).
const std::vector<std::uint8_t> kTable = {0,   0,  0,  0,   255, 0,   255, 255, 20, 200, 90, 255,
                                          200, 30, 30, 128, 250, 250, 0,   255, 10, 10,  10, 40};
constexpr int kPaletteWidth = 13;  // odd, so rows are not whole bytes at low depths
constexpr int kPaletteHeight = 7;

// As x * 3 is 0 or 3 modulo 6, a row alternates between two entries three apart: row 0 reads 0, 3,
// 0, 3. Entry 1, the opaque magenta, falls on 7 pixels of row 1 and 6 of row 4, the 13 that the
// skin case expects, the first at 0,1.
std::vector<std::uint8_t> PaletteIndices() {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < kPaletteHeight; ++y) {
    for (int x = 0; x < kPaletteWidth; ++x) indices.push_back(static_cast<std::uint8_t>((x * 3 + y) % 6));
  }
  return indices;
}

// The colour map is given as RGBA, so libpng splits it into a palette and a tRNS chunk. Six
// entries need 4 bits an index, which makes a row 52 bits, six and a half bytes.
std::vector<std::uint8_t> PalettePng() {
  const std::vector<std::uint8_t> indices = PaletteIndices();
  return WritePng(PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, kPaletteWidth, kPaletteHeight, indices.data(),
                  kTable.data(), 6);
}

// Looks up the same indices in the same table without going through PNG. Entries 0, 3 and 5 are
// not opaque and cover 20, 19 and 13 pixels, the 52 in the expected warnings.
RgbaPicture PaletteSource() {
  RgbaPicture p{kPaletteWidth, kPaletteHeight, {}};
  for (const std::uint8_t i : PaletteIndices()) {
    // Each entry is four bytes, so index 3 copies bytes 12 to 15: 200, 30, 30, 128.
    p.rgba.insert(p.rgba.end(), kTable.begin() + i * 4, kTable.begin() + i * 4 + 4);
  }
  return p;
}

// Grey and alpha of 16 bits each: values of k * 257 + 100 read back as k.
constexpr int kGreyWidth = 9;
constexpr int kGreyHeight = 5;

// The added 100 tells proper scaling from taking the high byte: 203 * 257 + 100 = 52271 gives 203
// when divided by 257, but its high byte is 204. A k of 255 would overflow 16 bits; these formulas
// reach at most 253 for grey and 240 for alpha, so none of the 45 pixels is opaque.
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

RgbaPicture Grey16Source() {
  RgbaPicture p{kGreyWidth, kGreyHeight, {}};
  const std::vector<std::uint16_t> samples = Grey16();
  // Samples come in pairs, grey then alpha, hence the step of two.
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    const auto grey = static_cast<std::uint8_t>(samples[i] / 257);
    p.rgba.insert(p.rgba.end(), {grey, grey, grey, static_cast<std::uint8_t>(samples[i + 1] / 257)});
  }
  return p;
}

// Any colour type and depth through libpng's full writer: rows of packed
// samples as PNG stores them (big-endian, high bits first), a palette and a
// tRNS chunk when given, Adam7 interlacing when asked.
struct PngLayout {
  // The makers below fill this struct by position, so the order of the fields is part of its use:
  // moving or inserting one changes what their braces mean.
  int colourType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  int width = 0;
  int height = 0;
  // One entry per picture row, already packed: width times channels times depth in bits, rounded
  // up to whole bytes.
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> paletteAlpha;   // tRNS for a palette
  std::optional<png_color_16> transparent;  // tRNS for grey or RGB
  bool interlaced = false;
};

// Writes the layout as it stands, with no conversion. The calls follow the order libpng needs:
// output function, header, palette, transparency, rows, then the writing itself.
std::vector<std::uint8_t> WriteFullPng(const PngLayout& layout) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The vector travels as libpng's I/O pointer, and each piece of output is appended to it.
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), layout.depth,
               layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  // There may be fewer alphas than palette entries; the entries beyond them count as opaque.
  // Palette2Bit gives one alpha for four colours.
  if (!layout.paletteAlpha.empty()) {
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  }
  if (layout.transparent) {
    // libpng takes a pointer to non-const here, so a copy is passed and the layout stays
    // untouched.
    png_color_16 colour = *layout.transparent;
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  std::vector<png_bytep> rows;
  // libpng wants mutable row pointers and keeps only the pointers, so these copies must live until
  // png_write_png has returned. The loop below takes each row by reference for the same reason: a
  // pointer into a loop copy would dangle.
  std::vector<std::vector<std::uint8_t>> copies = layout.rows;
  for (auto& row : copies) rows.push_back(row.data());
  png_set_rows(png, info, rows.data());
  // The identity transform leaves samples as they are, so the rows must already be big-endian and
  // packed. For an interlaced picture they are still full rows; libpng picks the pixels of each
  // pass.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// A sample of `depth` bits at index i of a packed row.
void PutSample(std::vector<std::uint8_t>& row, int i, int depth, unsigned value) {
  if (depth == 16) {
    row[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(value >> 8);
    row[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>(value);
    return;
  }
  // For depths that divide 8. At depth 2, sample 5 is the second of byte 1: four samples a byte,
  // shift 8 - 2 * 2 = 4. The value is ORed in, so the row must start as zeros and the value must
  // fit the depth.
  const int perByte = 8 / depth;
  const int shift = 8 - depth * (i % perByte + 1);
  row[static_cast<std::size_t>(i / perByte)] |= static_cast<std::uint8_t>(value << shift);
}

// Written with libpng's full writer: its simplified one takes 16-bit samples
// as premultiplied linear light.
std::vector<std::uint8_t> Grey16Png() {
  PngLayout layout{PNG_COLOR_TYPE_GRAY_ALPHA, 16, kGreyWidth, kGreyHeight, {}, {}, {}, std::nullopt, false};
  const std::vector<std::uint16_t> samples = Grey16();
  for (int y = 0; y < kGreyHeight; ++y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(kGreyWidth) * 4);
    // Here i counts samples, not pixels: 18 to a row, grey and alpha in turn, each two bytes,
    // which fills the 36 bytes of the row.
    for (int i = 0; i < kGreyWidth * 2; ++i) {
      PutSample(row, i, 16, samples[static_cast<std::size_t>(y * kGreyWidth * 2 + i)]);
    }
    layout.rows.push_back(std::move(row));
  }
  return WriteFullPng(layout);
}

constexpr int kSmallWidth = 11;
constexpr int kSmallHeight = 6;

// A 2-bit palette of four entries, the first fully transparent.
PngLayout Palette2Bit() {
  PngLayout layout{PNG_COLOR_TYPE_PALETTE, 2, kSmallWidth, kSmallHeight, {}, {}, {}, {}, false};
  layout.palette = {{0, 0, 0}, {240, 240, 230}, {30, 60, 200}, {255, 0, 255}};
  layout.paletteAlpha = {0};
  for (int y = 0; y < kSmallHeight; ++y) {
    // Eleven pixels of 2 bits are 22 bits, rounded up to 3 bytes; the last two bits are padding
    // and stay zero.
    std::vector<std::uint8_t> row((kSmallWidth * 2 + 7) / 8, 0);
    // Over the 11 by 6 pixels, index 0 (transparent) and index 3 (opaque magenta) each occur 16
    // times, the counts in the expected warning and note.
    for (int x = 0; x < kSmallWidth; ++x) PutSample(row, x, 2, static_cast<unsigned>((x + y) % 4));
    layout.rows.push_back(row);
  }
  return layout;
}

RgbaPicture Palette2BitSource() {
  const PngLayout layout = Palette2Bit();
  RgbaPicture p{kSmallWidth, kSmallHeight, {}};
  for (int y = 0; y < kSmallHeight; ++y) {
    for (int x = 0; x < kSmallWidth; ++x) {
      const int i = (x + y) % 4;
      const png_color c = layout.palette[static_cast<std::size_t>(i)];
      // Only entry 0 has an alpha in the file, so the other three are expected opaque.
      p.rgba.insert(p.rgba.end(), {c.red, c.green, c.blue, static_cast<std::uint8_t>(i == 0 ? 0 : 255)});
    }
  }
  return p;
}

// 4-bit grey, level 5 transparent by tRNS: libpng widens 4 bits by 17.
PngLayout Grey4BitTrns() {
  PngLayout layout{PNG_COLOR_TYPE_GRAY, 4, kSmallWidth, kSmallHeight, {}, {}, {}, {}, false};
  png_color_16 transparent{};
  // The transparent grey is given at the file's own depth, so this is level 5 of 15 and not the 85
  // it becomes once widened.
  transparent.gray = 5;
  layout.transparent = transparent;
  for (int y = 0; y < kSmallHeight; ++y) {
    // Eleven pixels of 4 bits are 44 bits, so 6 bytes with half a byte of padding.
    std::vector<std::uint8_t> row((kSmallWidth * 4 + 7) / 8, 0);
    for (int x = 0; x < kSmallWidth; ++x) PutSample(row, x, 4, static_cast<unsigned>((x * 3 + y) % 16));
    layout.rows.push_back(row);
  }
  return layout;
}

RgbaPicture Grey4BitTrnsSource() {
  RgbaPicture p{kSmallWidth, kSmallHeight, {}};
  for (int y = 0; y < kSmallHeight; ++y) {
    for (int x = 0; x < kSmallWidth; ++x) {
      const unsigned level = static_cast<unsigned>((x * 3 + y) % 16);
      // Multiplying by 17 repeats the four bits and maps 15 to 255 exactly; level 5 becomes 85.
      const auto grey = static_cast<std::uint8_t>(level * 17);
      p.rgba.insert(p.rgba.end(), {grey, grey, grey, static_cast<std::uint8_t>(level == 5 ? 0 : 255)});
    }
  }
  return p;
}

// 16-bit RGB, interlaced: values k * 257 + 100 read back as k.
PngLayout Rgb16Interlaced() {
  PngLayout layout{PNG_COLOR_TYPE_RGB, 16, kSmallWidth, kSmallHeight, {}, {}, {}, {}, true};
  for (int y = 0; y < kSmallHeight; ++y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(kSmallWidth) * 6, 0);
    for (int x = 0; x < kSmallWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Each k is a multiple of ten taken modulo 256 and therefore even, so it is never 255, the
        // one value whose 16-bit sample would overflow. The last sample, at x 10, y 5, c 2, is 490
        // % 256 = 234.
        PutSample(row, x * 3 + c, 16, static_cast<unsigned>(((x * 20 + y * 30 + c * 70) % 256) * 257 + 100));
      }
    }
    layout.rows.push_back(row);
  }
  return layout;
}

RgbaPicture Rgb16InterlacedSource() {
  RgbaPicture p{kSmallWidth, kSmallHeight, {}};
  for (int y = 0; y < kSmallHeight; ++y) {
    for (int x = 0; x < kSmallWidth; ++x) {
      for (int c = 0; c < 3; ++c) p.rgba.push_back(static_cast<std::uint8_t>((x * 20 + y * 30 + c * 70) % 256));
      // The file has neither an alpha channel nor a tRNS chunk, so every pixel is expected opaque.
      p.rgba.push_back(255);
    }
  }
  return p;
}

// Encodes kSkin at quality 70 with a stride of four bytes a pixel. libwebp allocates the output,
// so it is copied and then released with WebPFree.
std::vector<std::uint8_t> LossyWebp() {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGBA(kSkin.rgba.data(), kSkin.width, kSkin.height, kSkin.width * 4, 70, &out);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// Lossy: the source is what libwebp itself decodes.
RgbaPicture WebpSource(const std::vector<std::uint8_t>& file) {
  // Works from the very file under test, because lossy coding changes the colours and kSkin would
  // not match them.
  int width = 0;
  int height = 0;
  std::uint8_t* pixels = WebPDecodeRGBA(file.data(), file.size(), &width, &height);
  RgbaPicture p{width, height,
                std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
  WebPFree(pixels);
  return p;
}

// The commonest palette PNG: all 256 entries used, every one opaque.
PngLayout Palette256() {
  // No paletteAlpha is given, so the file has no tRNS chunk and nothing in it is transparent.
  PngLayout layout{PNG_COLOR_TYPE_PALETTE, 8, kSmallWidth, kSmallHeight, {}, {}, {}, {}, false};
  for (int i = 0; i < 256; ++i)
    layout.palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)});
  for (int y = 0; y < kSmallHeight; ++y) {
    std::vector<std::uint8_t> row(kSmallWidth);
    // The index wraps at 256: at x 10, y 5 it is 230 + 205 = 435, stored as 179.
    for (int x = 0; x < kSmallWidth; ++x) row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 23 + y * 41);
    layout.rows.push_back(row);
  }
  return layout;
}

RgbaPicture Palette256Source() {
  const PngLayout layout = Palette256();
  RgbaPicture p{kSmallWidth, kSmallHeight, {}};
  for (int y = 0; y < kSmallHeight; ++y) {
    for (int x = 0; x < kSmallWidth; ++x) {
      // At 8 bits a sample the packed row holds plain indices, so its bytes can be used directly.
      const png_color c = layout.palette[layout.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]];
      p.rgba.insert(p.rgba.end(), {c.red, c.green, c.blue, 255});
    }
  }
  return p;
}

// Eight pixels whose written colours were worked out by hand (below): alpha
// either side of the threshold, rounding that differs from cutting off, exact
// magenta.
const RgbaPicture kHandWorked{4, 2, {255, 255, 255, 128, 1,   200, 100, 128, 200, 200, 200, 200, 10, 20, 30, 0,
                                     90,  60,  30,  255, 255, 0,   255, 255, 7,   8,   9,   127, 40, 50, 60, 255}};

// Checks the Expected function itself against fixed numbers. The import cases take their expected
// colours from these rules, so a mistake there could otherwise hide the same mistake in the
// import.
TEST(ImportRules, TheExpectedColoursAreTheOnesWorkedOutByHand) {
  // Over black, each channel v * alpha / 255 rounded to the nearest:
  // 255 * 128 / 255 = 128, 1 * 128 / 255 = 0.50 -> 1, 200 * 200 / 255 =
  // 156.9 -> 157, 7 * 127 / 255 = 3.49 -> 3, 8 * 127 / 255 = 3.98 -> 4.
  const std::vector<gfx::Colour> opaque{gfx::MakeColour(128, 128, 128), gfx::MakeColour(1, 100, 50),
                                        gfx::MakeColour(157, 157, 157), gfx::kBlack,
                                        gfx::MakeColour(90, 60, 30),    gfx::kKeyColour,
                                        gfx::MakeColour(3, 4, 4),       gfx::MakeColour(40, 50, 60)};
  // Keyed at threshold 128: alpha 128 keeps its colour, 127 is cut away;
  // exact magenta that is kept becomes 255,0,254.
  const std::vector<gfx::Colour> keyed{gfx::kWhite,     gfx::MakeColour(1, 200, 100), gfx::MakeColour(200, 200, 200),
                                       gfx::kKeyColour, gfx::MakeColour(90, 60, 30),  gfx::MakeColour(255, 0, 254),
                                       gfx::kKeyColour, gfx::MakeColour(40, 50, 60)};
  // Index i walks the 4 by 2 picture row by row: 5 is the magenta pixel at 1,1, which stays as it
  // is in the opaque role and is moved off magenta in the keyed one.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Expected(kHandWorked.At(i % 4, i / 4), Role::Opaque, 128), opaque[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(Expected(kHandWorked.At(i % 4, i / 4), Role::Keyed, 128), keyed[static_cast<std::size_t>(i)]) << i;
  }
}

std::vector<std::uint8_t> HandWorkedPng() {
  return WritePng(PNG_FORMAT_RGBA, kHandWorked.width, kHandWorked.height, kHandWorked.rgba.data());
}

RgbaPicture Fixed(const RgbaPicture& p) { return p; }

}  // namespace

// Each case pairs an encoder with a source of expected pixels. The source receives the encoded
// file, but only WebpSource looks at it; the lambdas ignore it. The pixel counts in the messages
// follow from the index formulas and sizes above, so changing a fixture means working them out
// again. The closing 6, 4 and 256 are the palette sizes of their pictures.
INSTANTIATE_TEST_SUITE_P(
    PngWebp, ImportKinds,
    ::testing::Values(
        ImportCase{"RgbaPngSmoothedSkin", "--skin", RgbaPng, [](const auto&) { return Fixed(kSkin); }},
        ImportCase{"RgbaPngSpriteThreshold0", "--sprite", RgbaPng, [](const auto&) { return Fixed(kSkin); }, 0},
        ImportCase{"RgbaPngSkinThreshold255", "--skin", RgbaPng, [](const auto&) { return Fixed(kSkin); }, 255},
        ImportCase{
            "PaletteTrnsPngSkin", "--skin", PalettePng, [](const auto&) { return PaletteSource(); }, 128,
            "note: 13 pixels of exact magenta 255,0,255 are opaque and would cut holes: written as 255,0,254 (at 0,1)"},
        ImportCase{"PaletteTrnsPngScreenKeepsItsTable", "--screen", PalettePng,
                   [](const auto&) { return PaletteSource(); }, 128,
                   "warning: 52 pixels are not opaque, but the screen has no transparency", 6},
        ImportCase{"PalettePngSceneIs24Bit", "--scene", PalettePng, [](const auto&) { return PaletteSource(); }, 128,
                   "warning: 52 pixels are not opaque, but the scene has no transparency"},
        ImportCase{"GreyAlpha16BitPngSprite", "--sprite", Grey16Png, [](const auto&) { return Grey16Source(); }},
        ImportCase{"GreyAlpha16BitPngScene", "--scene", Grey16Png, [](const auto&) { return Grey16Source(); }, 128,
                   "warning: 45 pixels are not opaque"},
        ImportCase{"LossyWebpWithAlphaSkin", "--skin", LossyWebp, WebpSource},
        ImportCase{"Palette2BitTrnsPngSkin", "--skin", [] { return WriteFullPng(Palette2Bit()); },
                   [](const auto&) { return Palette2BitSource(); }, 128, "note: 16 pixels of exact magenta"},
        ImportCase{"Palette2BitPngScreenKeepsItsTable", "--screen", [] { return WriteFullPng(Palette2Bit()); },
                   [](const auto&) { return Palette2BitSource(); }, 128, "warning: 16 pixels are not opaque", 4},
        ImportCase{"Grey4BitTrnsPngSprite", "--sprite", [] { return WriteFullPng(Grey4BitTrns()); },
                   [](const auto&) { return Grey4BitTrnsSource(); }},
        ImportCase{"Rgb16BitInterlacedPngScene", "--scene", [] { return WriteFullPng(Rgb16Interlaced()); },
                   [](const auto&) { return Rgb16InterlacedSource(); }},
        ImportCase{"Palette256PngScreenKeepsItsTable", "--screen", [] { return WriteFullPng(Palette256()); },
                   [](const auto&) { return Palette256Source(); }, 128, "", 256},
        ImportCase{"HandWorkedPixelsScene", "--scene", HandWorkedPng, [](const auto&) { return kHandWorked; }, 128,
                   "warning: 5 pixels are not opaque"},
        ImportCase{
            "HandWorkedPixelsSprite", "--sprite", HandWorkedPng, [](const auto&) { return kHandWorked; }, 128,
            "note: 1 pixel of exact magenta 255,0,255 is opaque and would cut holes: written as 255,0,254 (at 1,1)"}),
    casenames::ByName());

}  // namespace importtest

namespace importtest {
namespace {

// The CRC-32 that PNG uses, one bit at a time. Subtracting the low bit from zero gives a mask of
// all ones or all zeros, so the polynomial is mixed in only when the bit shifted out is 1.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The PNG with a chunk of the given type and data put right after its header
// chunk (8 bytes of signature, then IHDR's 25).
std::vector<std::uint8_t> WithChunkAfterHeader(std::vector<std::uint8_t> png, const char* type,
                                               const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk;
  const auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // The length counts the data alone, not the type or the checksum: 8 for the acTL chunk, which
  // takes 20 bytes in all.
  be32(static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, so the first four bytes are left out. A
  // wrong sum could get the chunk dropped or the file rejected for the wrong reason.
  be32(Crc32(chunk.data() + 4, chunk.size() - 4));
  // Offset 33 is 8 + 25, so png must hold at least its signature and header chunk. The new chunk
  // lands before the picture data, where acTL has to stand.
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

using ImportRun = commandtest::CommandRun;

// The folder belongs to the caller, which can then look at what the import left in it.
ImportRun RunImportOf(const std::vector<std::uint8_t>& bytes, const coretest::TempDir& work) {
  work.Write("in.png", bytes);
  return commandtest::RunCommand("import", {work.Path() + "set", "--skin", work.Path() + "in.png"});
}

// An APNG's default picture is only its first frame: refused as an animated
// WebP is, and nothing is written.
TEST(ImportOfAnimations, AnAnimatedPngIsRefusedLikeAnAnimatedWebp) {
  coretest::TempDir work;
  // acTL: 2 frames, played for ever.
  const ImportRun run = RunImportOf(WithChunkAfterHeader(RgbaPng(), "acTL", {0, 0, 0, 2, 0, 0, 0, 0}), work);
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_NE(run.error.find("in.png: cannot read it as PNG: an animated PNG; import takes a still picture"),
            std::string::npos)
      << run.error;
  EXPECT_FALSE(std::filesystem::exists(work.Path() + "set"));
}

TEST(ImportOfAnimations, AStillPngWithAChunkOfItsOwnIsRead) {
  coretest::TempDir work;
  // The lower-case first letter marks the chunk as ancillary, so a reader that does not know it
  // may skip it. This is the counterpart of the case above: an added chunk alone is no ground for
  // refusal, and the file built by WithChunkAfterHeader is readable.
  const ImportRun run = RunImportOf(WithChunkAfterHeader(RgbaPng(), "prVt", {1, 2, 3}), work);
  EXPECT_NE(run.status, skin_tool::kExitUsage) << run.error;
  EXPECT_TRUE(std::filesystem::exists(work.Path() + "set/teste0.bmp"));
}

}  // namespace
}  // namespace importtest
