// The public BMP test suite: good files against their reference pictures,
// questionable ones read or refused, bad ones refused or read without harm.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "gfx/bmp_reader.h"
#include "image_magick.h"

namespace {

// Runs gfx::ReadBmp over the files of a BMP suite on disk, loaded by SuiteFile from below this
// directory. SuiteReference compares pictures pixel by pixel with PNG references that ImageMagick
// decodes, and is skipped where that tool is not available. SuiteRefused expects an exact failure
// message, and SuiteBadRle only that damaged run-length data still gives a picture of the right
// size and format. Two single tests look closer at indices past the table and at a file that ends
// early.
const std::string kSuite = std::string(MINIVIEW_TESTDATA_DIR) + "/bmpsuite/";

std::optional<std::vector<std::uint8_t>> SuiteFile(const std::string& name) {
  // Binary mode matters: text mode may translate line-end bytes on some platforms and so change
  // the picture's data.
  std::ifstream in(kSuite + name, std::ios::binary);
  // Only a file that cannot be opened gives nullopt; an empty one gives an empty vector, which
  // ReadBmp would take for an empty picture.
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files are part of the checkout (tests/data): one that is missing fails.
#define LOAD_OR_FAIL(var, name)                                \
  const auto var = SuiteFile(name);                            \
  if (!var) {                                                  \
    FAIL() << "test suite file not found: " << kSuite << name; \
  }

struct Reference {
  const char* file;
  // Name without folder or extension, which the test adds. Several files share one reference
  // because they store the same picture in different ways.
  const char* png;
  // For example, 3 of 31 is 24.7 and rounds to 25, while repeating its top bits gives 24. Formats
  // with whole 8-bit channels need no such slack.
  int tolerance;  // per channel: 5- and 6-bit channels widen in more than one right way
};
void PrintTo(const Reference& c, std::ostream* os) { *os << c.file; }

// The good files (all of them) and the questionable ones of kinds we read.
const Reference kReferences[] = {
    {"g/pal1.bmp", "pal1", 0},
    {"g/pal1bg.bmp", "pal1bg", 0},
    {"g/pal1wb.bmp", "pal1", 0},
    {"g/pal4.bmp", "pal4", 0},
    {"g/pal4gs.bmp", "pal4gs", 0},
    {"g/pal4rle.bmp", "pal4", 0},
    {"g/pal8-0.bmp", "pal8", 0},
    {"g/pal8.bmp", "pal8", 0},
    {"g/pal8gs.bmp", "pal8gs", 0},
    {"g/pal8os2.bmp", "pal8", 0},
    {"g/pal8rle.bmp", "pal8", 0},
    {"g/pal8topdown.bmp", "pal8", 0},
    {"g/pal8v4.bmp", "pal8", 0},
    {"g/pal8v5.bmp", "pal8", 0},
    {"g/pal8w124.bmp", "pal8w124", 0},
    {"g/pal8w125.bmp", "pal8w125", 0},
    {"g/pal8w126.bmp", "pal8w126", 0},
    {"g/rgb16.bmp", "rgb16", 1},
    {"g/rgb16bfdef.bmp", "rgb16", 1},
    {"g/rgb16-565.bmp", "rgb16-565", 1},
    {"g/rgb16-565pal.bmp", "rgb16-565", 1},
    {"g/rgb24.bmp", "rgb24", 0},
    {"g/rgb24pal.bmp", "rgb24", 0},
    {"g/rgb32.bmp", "rgb24", 0},
    {"g/rgb32bf.bmp", "rgb24", 0},
    {"g/rgb32bfdef.bmp", "rgb24", 0},
    // Run-length pictures leave skipped pixels black (the "-b" renderings).
    {"q/pal4rlecut.bmp", "pal4rlecut-b", 0},
    {"q/pal4rletrns.bmp", "pal4rletrns-b", 0},
    {"q/pal8rlecut.bmp", "pal8rlecut-b", 0},
    {"q/pal8rletrns.bmp", "pal8rletrns-b", 0},
    {"q/pal1p1.bmp", "pal1p1", 0},
    {"q/pal8offs.bmp", "pal8", 0},  // pixels found through the file header's offset
    {"q/pal8oversizepal.bmp", "pal8", 0},
    {"q/pal8os2-hs.bmp", "pal8", 0},
    {"q/pal8os2-sz.bmp", "pal8", 0},
    {"q/pal8os2v2.bmp", "pal8", 0},
    {"q/pal8os2v2-sz.bmp", "pal8", 0},
    {"q/pal8os2v2-40sz.bmp", "pal8", 0},
    {"q/rgb16-231.bmp", "rgb16-231", 1},
    {"q/rgb16-3103.bmp", "rgb16-3103", 1},
    {"q/rgb16faketrns.bmp", "rgb16faketrns", 1},
    {"q/rgb24largepal.bmp", "rgb24", 0},
    {"q/rgb32-111110.bmp", "rgb24", 1},
    {"q/rgb32-7187.bmp", "rgb32-7187", 1},
    {"q/rgb32-xbgr.bmp", "rgb24", 0},
    {"q/rgb32fakealpha.bmp", "rgb24", 0},
    {"q/rgb32h52.bmp", "rgb24", 0},
    {"q/rgba16-1924.bmp", "rgba16-1924", 1},
    {"q/rgba16-4444.bmp", "rgba16-4444", 1},
    {"q/rgba16-5551.bmp", "rgba16-5551", 1},
    {"q/rgba32-1.bmp", "rgba32", 0},
    {"q/rgba32-2.bmp", "rgba32", 0},
    {"q/rgba32-1010102.bmp", "rgba32-1010102", 1},
    {"q/rgba32-61754.bmp", "rgba32-61754", 1},
    {"q/rgba32-81284.bmp", "rgba32-81284", 1},
    {"q/rgba32h56.bmp", "rgba32", 0},
    {"b/rgb16-880.bmp", "rgb16-880", 0},  // a zero blue mask: blue reads 0
    {"b/badbitssize.bmp", "pal1", 0},
    {"b/baddens1.bmp", "pal1", 0},
    {"b/baddens2.bmp", "pal1", 0},
    {"b/badfilesize.bmp", "pal1", 0},
    {"b/badheadersize.bmp", "pal1", 0},
};

class SuiteReference : public testing::TestWithParam<Reference> {};

TEST_P(SuiteReference, MatchesReferencePicture) {
  const Reference& r = GetParam();
  // A missing tool skips the test, but a missing suite file fails it.
  if (!bmptest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not available";
  LOAD_OR_FAIL(bytes, r.file);
  const gfx::Bitmap ours = gfx::ReadBmp(*bytes);
  const auto ref = bmptest::ReadWithImageMagick(kSuite + "reference/" + r.png + ".png");
  ASSERT_TRUE(ref);
  ASSERT_EQ(ours.Width(), ref->width);
  ASSERT_EQ(ours.Height(), ref->height);
  int wrong = 0;
  for (int y = 0; y < ref->height; ++y) {
    for (int x = 0; x < ref->width; ++x) {
      // The reference is stored row by row, four bytes a pixel. The cast comes first so that the
      // offset is computed as size_t and not as int.
      const std::uint8_t* px = &ref->rgba[(static_cast<std::size_t>(y) * ref->width + x) * 4];
      if (px[3] == 0) continue;  // colour only: a fully transparent pixel has none to compare
      const gfx::Colour c = ours.PixelAt(x, y);
      // The casts keep the subtraction signed; with unsigned channels, 254 - 255 would wrap to a
      // huge number instead of giving -1.
      const bool close = std::abs(static_cast<int>(gfx::RedOf(c)) - px[0]) <= r.tolerance &&
                         std::abs(static_cast<int>(gfx::GreenOf(c)) - px[1]) <= r.tolerance &&
                         std::abs(static_cast<int>(gfx::BlueOf(c)) - px[2]) <= r.tolerance;
      // The count goes up for each wrong pixel but only the first three are printed, so a wholly
      // wrong picture does not flood the log. The final check then reports the total.
      if (!close && ++wrong <= 3) {
        // The int conversions print the bytes as numbers and not as characters. std::hex stays in
        // force for the rest of the line, so the reference channels appear in hexadecimal too.
        ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << c << ", reference " << int{px[0]} << " "
                      << int{px[1]} << " " << int{px[2]};
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Test names may not hold slashes, dots or dashes, so "g/pal8-0.bmp" becomes "g_pal8_0_bmp". Two
// files that differ only in such characters would get the same name and clash.
std::string FileTestName(const std::string& file) {
  std::string name;
  // std::isalnum is undefined for negative values, which a plain char can have; hence the cast.
  for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteReference, testing::ValuesIn(kReferences),
                         [](const testing::TestParamInfo<Reference>& i) { return FileTestName(i.param.file); });

struct Refused {
  const char* file;
  // The exact text, which also tells the reasons apart: a file that is not valid, one that ends
  // too soon, or a picture that is too large.
  const char* message;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.file; }

const Refused kRefused[] = {
    // Kinds we do not read.
    {"q/pal2.bmp", base::kBitmapNotValid},
    {"q/pal2color.bmp", base::kBitmapNotValid},
    {"q/rgba64.bmp", base::kBitmapNotValid},
    {"q/rgb24jpeg.bmp", base::kBitmapNotValid},
    {"q/rgb24png.bmp", base::kBitmapNotValid},
    {"q/rgb24rle24.bmp", base::kBitmapNotValid},
    {"q/pal1huffmsb.bmp", base::kBitmapNotValid},
    {"q/pal8os2v2-16.bmp", base::kBitmapNotValid},
    {"q/rgba32abf.bmp", base::kBitmapNotValid},
    // Broken files.
    {"b/badbitcount.bmp", base::kBitmapNotValid},
    {"b/badplanes.bmp", base::kBitmapNotValid},
    {"b/badwidth.bmp", base::kBitmapNotValid},
    {"b/rletopdown.bmp", base::kBitmapNotValid},
    {"b/badpalettesize.bmp", base::kStreamReadError},
    {"b/reallybig.bmp", base::kOutOfMemory},
};

class SuiteRefused : public testing::TestWithParam<Refused> {};

TEST_P(SuiteRefused, FailsWithMessage) {
  LOAD_OR_FAIL(bytes, GetParam().file);
  try {
    gfx::ReadBmp(*bytes);
    // FAIL records the failure and returns without throwing base::Failure, so the handler below
    // does not see it.
    FAIL() << "read without failure";
  } catch (const base::Failure& f) {
    EXPECT_STREQ(f.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteRefused, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<Refused>& i) { return FileTestName(i.param.file); });

// Run-length data that runs past the row or the picture reads without harm.
class SuiteBadRle : public testing::TestWithParam<const char*> {};

// The pixels are not compared. What counts is that ReadBmp returns without throwing, with the full
// size from the header and decoded to the display format.
TEST_P(SuiteBadRle, ReadsClipped) {
  LOAD_OR_FAIL(bytes, GetParam());
  const gfx::Bitmap b = gfx::ReadBmp(*bytes);
  EXPECT_EQ(b.Width(), 127);
  EXPECT_EQ(b.Height(), 64);
  EXPECT_EQ(b.Format(), gfx::PixelFormat::Display);
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteBadRle,
                         testing::Values("b/badrle.bmp", "b/badrlebis.bmp", "b/badrleter.bmp", "b/badrle4.bmp",
                                         "b/badrle4bis.bmp", "b/badrle4ter.bmp"),
                         [](const testing::TestParamInfo<const char*>& i) { return FileTestName(i.param); });

TEST(BmpSuite, IndicesPastTableAreBlack) {
  if (!bmptest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not available";
  LOAD_OR_FAIL(bytes, "b/pal8badindex.bmp");
  const gfx::Bitmap b = gfx::ReadBmp(*bytes);
  // So 0 to 100 are the valid indices, and the 101 in the loop below depends on this number.
  ASSERT_EQ(b.Palette().size(), 101u);
  int pastTable = 0;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      // An 8-bit row holds one index per byte, so the raw row shows which pixels point past the
      // table; their colour is then checked through PixelAt.
      if (b.Row(y)[x] < 101) continue;
      ++pastTable;
      EXPECT_EQ(b.PixelAt(x, y), gfx::kBlack) << x << "," << y;
    }
  }
  // Without this the test would also pass if the picture had no such index and the loop had
  // checked nothing.
  EXPECT_GT(pastTable, 0);
}

TEST(BmpSuite, ShortFileKeepsRowsItHas) {
  if (!bmptest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not available";
  LOAD_OR_FAIL(bytes, "b/shortfile.bmp");
  // The reference is the complete picture, which the short file should match wherever it still has
  // data.
  const auto ref = bmptest::ReadWithImageMagick(kSuite + "reference/pal1.png");
  ASSERT_TRUE(ref);
  const gfx::Bitmap b = gfx::ReadBmp(*bytes);
  ASSERT_EQ(b.Width(), 127);
  ASSERT_EQ(b.Height(), 64);
  // 211 bytes of 16-byte rows: the bottom 13 rows and 3 bytes (24 pixels) of the 14th.
  for (int y = 0; y < 64; ++y) {
    // The file is bottom-up, so the 13 whole rows are the lowest: 64 - 13 = 51 is the first of
    // them. Row 50 has its first 24 pixels, and the rows above it have none.
    const int have = y >= 51 ? 127 : y == 50 ? 24 : 0;
    for (int x = 0; x < 127; ++x) {
      const std::uint8_t* px = &ref->rgba[(static_cast<std::size_t>(y) * 127 + x) * 4];
      const gfx::Colour expected = x < have ? gfx::MakeColour(px[0], px[1], px[2]) : gfx::kBlack;
      // Stops at the first mismatch, since one shifted row would otherwise report thousands of
      // pixels.
      ASSERT_EQ(b.PixelAt(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
