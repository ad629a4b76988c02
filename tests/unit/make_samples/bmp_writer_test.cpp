// The generator's BMP writer, checked by decoding its output with the
// program's reader: row order, row padding and the colour table.
#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "gfx/bmp_reader.h"

namespace {

samples::Image Pattern(int w, int h) {
  samples::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.Set(x, y,
              {static_cast<std::uint8_t>(x * 51), static_cast<std::uint8_t>(y * 51),
               static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0)});
  return img;
}

gfx::Colour ToColour(samples::Rgb c) { return gfx::MakeColour(c.r, c.g, c.b); }

// Widths 1 to 5 cover every amount of row padding, for both bit depths.
class BmpWriterRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(BmpWriterRoundTrip, TwentyFourBitReadsBackPixelForPixel) {
  const samples::Image img = Pattern(GetParam(), 3);
  const std::vector<std::uint8_t> bytes = samples::EncodeBmp24(img);
  const gfx::Bitmap bmp = gfx::ReadBmp(bytes);
  ASSERT_EQ(bmp.Width(), img.Width());
  ASSERT_EQ(bmp.Height(), img.Height());
  EXPECT_EQ(bmp.Format(), gfx::PixelFormat::Rgb24);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) EXPECT_EQ(bmp.PixelAt(x, y), ToColour(img.At(x, y))) << x << "," << y;
}

TEST_P(BmpWriterRoundTrip, EightBitTakesTheNearestTableColour) {
  const samples::Image img = Pattern(GetParam(), 3);
  // Every pattern colour lies on the cube, so nothing changes on the way.
  const std::vector<std::uint8_t> bytes = samples::EncodeBmp8(img, samples::CubePalette());
  const gfx::Bitmap bmp = gfx::ReadBmp(bytes);
  ASSERT_EQ(bmp.Width(), img.Width());
  ASSERT_EQ(bmp.Height(), img.Height());
  EXPECT_EQ(bmp.Format(), gfx::PixelFormat::Indexed8);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) EXPECT_EQ(bmp.PixelAt(x, y), ToColour(img.At(x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Widths, BmpWriterRoundTrip, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Width" + std::to_string(info.param);
                         });

TEST(BmpWriter, EightBitReducesOffTableColours) {
  samples::Image img(2, 1);
  img.Set(0, 0, {250, 10, 5});     // nearest cube colour: 255, 0, 0
  img.Set(1, 0, {100, 100, 100});  // a grey between the cube's steps stays grey
  const gfx::Bitmap bmp = gfx::ReadBmp(samples::EncodeBmp8(img, samples::CubePalette()));
  EXPECT_EQ(bmp.PixelAt(0, 0), gfx::MakeColour(255, 0, 0));
  const gfx::Colour grey = bmp.PixelAt(1, 0);
  EXPECT_EQ(gfx::RedOf(grey), gfx::GreenOf(grey));
  EXPECT_EQ(gfx::GreenOf(grey), gfx::BlueOf(grey));
  EXPECT_NEAR(static_cast<int>(gfx::RedOf(grey)), 100, 4);
}

TEST(BmpWriter, CubePaletteFitsAnEightBitTable) {
  const auto palette = samples::CubePalette();
  EXPECT_LE(palette.size(), 256u);
  EXPECT_GE(palette.size(), 216u);
}

}  // namespace
