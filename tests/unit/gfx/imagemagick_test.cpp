// A second opinion: BMP files written by ImageMagick in every kind it writes,
// read by our reader and by ImageMagick, must give the same pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "gfx/bmp_reader.h"
#include "image_magick.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 23;  // odd, so rows need padding at every bit count
constexpr int kHeight = 9;

// At most 256 colours, so that a palette kind keeps them all, with runs for
// the run-length writer.
gfx::Colour SourceColour(int x, int y) {
  if (y < 3) return gfx::MakeColour(40 * (x / 5), 255 - 60 * y, 128);
  return gfx::MakeColour(x * 11, y * 29, (x * y * 7) & 0xFF);
}

struct Kind {
  std::string name;
  std::vector<std::string> options;
  std::string coder;  // the output's coder prefix
  std::uint32_t headerSize;
  int bits;
  std::uint32_t compression;
  // Bits of each channel that must agree: ImageMagick widens narrow channels
  // by scaling or shifting, we by bit replication, so only the stored bits count.
  int bits_compared;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

const Kind kKinds[] = {
    {"Rgb24", {"-type", "truecolor"}, "bmp3", 40, 24, 0, 8},
    {"Indexed8", {"-type", "palette", "-compress", "None"}, "bmp3", 40, 8, 0, 8},
    {"Indexed4", {"-colors", "16", "-type", "palette"}, "bmp3", 40, 4, 0, 8},
    {"Indexed1", {"-colors", "2", "-type", "palette"}, "bmp3", 40, 1, 0, 8},
    {"Monochrome", {"-monochrome"}, "bmp3", 40, 1, 0, 8},
    {"Rle8", {"-type", "palette", "-compress", "RLE"}, "bmp3", 40, 8, 1, 8},
    {"Rle8V5Header", {"-type", "palette", "-compress", "RLE"}, "bmp", 124, 8, 1, 8},
    {"CoreRgb24", {"-type", "truecolor"}, "bmp2", 12, 24, 0, 8},
    {"CoreIndexed8", {"-type", "palette", "-compress", "None"}, "bmp2", 12, 8, 0, 8},
    {"CoreIndexed4", {"-colors", "16", "-type", "palette"}, "bmp2", 12, 4, 0, 8},
    {"V5Rgb24", {"-type", "truecolor"}, "bmp", 124, 24, 0, 8},
    {"V5Indexed8", {"-type", "palette", "-compress", "None"}, "bmp", 124, 8, 0, 8},
    {"V5Argb32", {"-alpha", "set"}, "bmp", 124, 32, 3, 8},
    {"Rgb565", {"-define", "bmp:subtype=RGB565"}, "bmp", 124, 16, 3, 5},
    {"Rgb555", {"-define", "bmp:subtype=RGB555"}, "bmp", 124, 16, 3, 5},
    {"Argb1555", {"-alpha", "set", "-define", "bmp:subtype=ARGB1555"}, "bmp", 124, 16, 3, 5},
    {"Argb4444", {"-alpha", "set", "-define", "bmp:subtype=ARGB4444"}, "bmp", 124, 16, 3, 4},
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

class ImageMagickWrites : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    // Never available in the Windows build, which runs under Wine.
    if (!bmptest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not available";
    dir_ = fs::temp_directory_path() / ("miniview-bmp-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    std::ofstream ppm(dir_ / "source.ppm", std::ios::binary);
    ppm << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const gfx::Colour c = SourceColour(x, y);
        ppm.put(static_cast<char>(gfx::RedOf(c)));
        ppm.put(static_cast<char>(gfx::GreenOf(c)));
        ppm.put(static_cast<char>(gfx::BlueOf(c)));
      }
    }
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_P(ImageMagickWrites, ReaderAgrees) {
  const Kind& k = GetParam();
  const std::string bmp = (dir_ / "out.bmp").string();
  std::vector<std::string> args{(dir_ / "source.ppm").string()};
  args.insert(args.end(), k.options.begin(), k.options.end());
  args.push_back(k.coder + ":" + bmp);
  ASSERT_TRUE(bmptest::RunConvert(args));

  std::ifstream in(bmp, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 54u);
  // The file is of the kind this case is meant to cover.
  ASSERT_EQ(U32(bytes, 14), k.headerSize);
  if (k.headerSize == 12) {
    ASSERT_EQ(bytes[24], k.bits);
  } else {
    ASSERT_EQ(bytes[28], k.bits);
    ASSERT_EQ(U32(bytes, 30), k.compression);
  }

  const gfx::Bitmap ours = gfx::ReadBmp(bytes);
  const auto theirs = bmptest::ReadWithImageMagick(bmp);
  ASSERT_TRUE(theirs);
  ASSERT_EQ(ours.Width(), theirs->width);
  ASSERT_EQ(ours.Height(), theirs->height);
  int wrong = 0;
  for (int y = 0; y < ours.Height(); ++y) {
    for (int x = 0; x < ours.Width(); ++x) {
      const std::uint8_t* px = &theirs->rgba[(static_cast<std::size_t>(y) * theirs->width + x) * 4];
      const gfx::Colour c = ours.PixelAt(x, y);
      const unsigned shift = 8u - static_cast<unsigned>(k.bits_compared);
      const bool close = (gfx::RedOf(c) >> shift) == (unsigned{px[0]} >> shift) &&
                         (gfx::GreenOf(c) >> shift) == (unsigned{px[1]} >> shift) &&
                         (gfx::BlueOf(c) >> shift) == (unsigned{px[2]} >> shift);
      if (!close && ++wrong <= 3) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << c << ", ImageMagick " << int{px[0]}
                      << " " << int{px[1]} << " " << int{px[2]};
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(SecondOpinion, ImageMagickWrites, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return i.param.name; });

}  // namespace
