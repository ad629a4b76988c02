// Run-length compressed pictures: every kind of command, and data that tries
// to leave the row or the picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "gfx/bmp_reader.h"

namespace {

using bmpfile::Bytes;
using gfx::Colour;

// Decodes run-length data through gfx::ReadBmp and compares each pixel with the expected colour.
// The Rle test wraps the raw commands of an RleCase in a file with one fixed four-colour table, so
// a case needs only its bits, size, data and result. RleWriter works the other way round: it has
// the shared writer encode a generated pattern and checks it against the same pattern stored
// uncompressed.
constexpr Colour R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

struct RleCase {
  std::string name;
  int bits;
  int width, height;
  // Goes into the file unchanged, so a case may stop in the middle of a command or leave out the
  // end marker.
  Bytes data;
  std::vector<Colour> pixels;  // top row first
};
void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

// Commands are byte pairs. A count above 0 repeats the value; after a 0, 0 ends the line, 1 ends
// the bitmap, 2 moves right and up by the next two bytes, and 3 or more copies that many pixels.
// Rows start at the bottom: in Rle8DeltaSkipsAreBlack, {0, 2, 2, 1} moves to column 2 of the top
// row, where {1, 3} puts one white pixel.
std::vector<RleCase> Cases() {
  return {
      // 8 bits. Table: 0 red, 1 green, 2 blue, 3 white (entry 0 is not black).
      {"Rle8RunsAndEndOfLine", 8, 4, 2, {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, {W, W, W, W, G, G, B, B}},
      {"Rle8AbsoluteOddIsPadded", 8, 4, 2, {0, 3, 1, 2, 3, 0xEE, 1, 0, 0, 1}, {K, K, K, K, G, B, W, R}},
      {"Rle8DeltaSkipsAreBlack", 8, 4, 2, {0, 2, 2, 1, 1, 3, 0, 1}, {K, K, W, K, K, K, K, K}},
      {"Rle8RunClippedAtRowEnd", 8, 4, 2, {6, 1, 0, 0, 1, 2, 0, 1}, {B, K, K, K, G, G, G, G}},
      {"Rle8RunDoesNotWrap", 8, 4, 2, {6, 1, 1, 2, 0, 1}, {K, K, K, K, G, G, G, G}},
      {"Rle8AbsoluteClippedAtRowEnd", 8, 4, 2, {0, 6, 1, 1, 1, 1, 2, 2, 0, 0, 1, 3}, {W, K, K, K, G, G, G, G}},
      {"Rle8DeltaPastPicture", 8, 4, 2, {0, 2, 0, 5, 4, 1, 0, 1}, {K, K, K, K, K, K, K, K}},
      {"Rle8DeltaPastRowEnd", 8, 4, 2, {0, 2, 200, 0, 1, 1, 0, 0, 1, 2}, {B, K, K, K, K, K, K, K}},
      {"Rle8ManyDeltasAcross", 8, 4, 2, {0, 2, 255, 0, 0, 2, 255, 0, 0, 2, 255, 1, 1, 1}, {K, K, K, K, K, K, K, K}},
      {"Rle8AbsolutePastDataEnd", 8, 4, 1, {0, 5, 1, 2}, {G, B, K, K}},
      {"Rle8DeltaCutShort", 8, 4, 1, {1, 1, 0, 2, 1}, {G, K, K, K}},
      {"Rle8NoEndOfBitmap", 8, 4, 2, {1, 1}, {K, K, K, K, G, K, K, K}},
      {"Rle8LinesPastTop", 8, 1, 2, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 3}, {B, G}},
      {"Rle8IndexPastTable", 8, 3, 1, {2, 200, 1, 3}, {K, K, W}},
      {"Rle8EndOfBitmapStops", 8, 2, 1, {1, 1, 0, 1, 1, 2}, {G, K}},
      // 4 bits: runs alternate the two nibbles; absolute runs are padded to 16 bits.
      {"Rle4RunAlternates", 4, 5, 1, {5, 0x12, 0, 1}, {G, B, G, B, G}},
      {"Rle4AbsoluteOddBytesPadded",
       4,
       5,
       2,
       {0, 5, 0x01, 0x23, 0x10, 0xEE, 0, 0, 1, 0x30, 0, 1},
       {W, K, K, K, K, R, G, B, W, G}},
      {"Rle4AbsoluteEvenBytes", 4, 3, 1, {0, 3, 0x12, 0x30, 1, 0x00}, {G, B, W}},
      {"Rle4DeltaAndClip", 4, 3, 2, {0, 2, 1, 1, 7, 0x33, 0, 1}, {K, W, W, K, K, K}},
      {"Rle4IndexPastTable", 4, 2, 1, {2, 0xF3}, {K, W}},
  };
}

class Rle : public testing::TestWithParam<RleCase> {};

TEST_P(Rle, DecodesToDisplayFormat) {
  const RleCase& c = GetParam();
  bmpfile::BmpFile f;
  f.bits = static_cast<std::uint16_t>(c.bits);
  f.compression = c.bits == 8 ? 1 : 2;
  f.width = c.width;
  f.height = c.height;
  // Four entries only, so the indices 200 and 0xF used above are past the table and read black.
  f.table = {R, G, B, W};
  f.pixels = c.data;
  const gfx::Bitmap b = gfx::ReadBmp(f.Build());
  // Not an indexed format: skipped pixels must be black, and this table has no black entry to
  // point them at.
  EXPECT_EQ(b.Format(), gfx::PixelFormat::Display);
  ASSERT_EQ(b.Width(), c.width);
  ASSERT_EQ(b.Height(), c.height);
  std::vector<Colour> got;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) got.push_back(b.PixelAt(x, y));
  EXPECT_EQ(got, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Commands, Rle, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RleCase>& i) { return i.param.name; });

// The benchmarks' compressed pictures come from the shared writer: what it
// encodes (runs, short and odd absolute runs, rows of one and two pixels)
// reads back as the same picture uncompressed.
TEST(RleWriter, EncodesWhatTheReaderReadsBack) {
  const std::vector<Colour> table{R, G, B, W};
  const auto index = [](int x, int y) {
    // Bands of five columns cycle through three kinds: constant 1, changing at each pixel,
    // constant 3. Row 0 starts 1 1 1 1 1, then 1 2 3 0 1, then 3 3 3 3 3, which gives the writer
    // both runs and mixed stretches.
    const int band = (x / 5 + y) % 3;
    return static_cast<std::uint8_t>(band == 0 ? 1 : (band == 1 ? (x + y) % 4 : 3));
  };
  // Widths 1 to 3 end inside the first band and 7 inside the second; 300 goes through the
  // 15-column cycle twenty times.
  for (const int width : {1, 2, 3, 7, 300}) {
    const gfx::Bitmap plain = gfx::ReadBmp(bmpfile::Indexed8(width, 4, table, index));
    const gfx::Bitmap rle = gfx::ReadBmp(bmpfile::Indexed8(width, 4, table, index, true));
    ASSERT_EQ(rle.Width(), width);
    ASSERT_EQ(rle.Height(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(rle.PixelAt(x, y), plain.PixelAt(x, y)) << width << ": " << x << "," << y;
  }
}

}  // namespace
