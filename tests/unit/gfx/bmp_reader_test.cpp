// The reader's rules, on small files written byte by byte.
#include "gfx/bmp_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "bmp_file.h"

namespace {

using bmpfile::Bytes;
using bmpfile::PaddedRows;
using bmpfile::BmpFile;
using gfx::Colour;
using gfx::PixelFormat;

// Builds small BMP files in memory with BmpFile, reads them with gfx::ReadBmp and checks the
// picture or the failure that results. Files that read are rows of GoodCases, which GoodFile
// compares by format, size and display colours. Files that fail are rows of BadCases, which
// BadFile compares by message through FailureOf. Separate tests cover what colours alone do not
// show: the kept table and masks, the stored fourth byte, empty pictures, a file cut at each
// length, and a failed allocation. That last test installs a hook outside its own scope and has to
// clear it again before it ends.
constexpr Colour kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;
constexpr Colour kBlack = gfx::kBlack, kWhite = gfx::kWhite;

// The picture's pixels, top row first, as display colours.
std::vector<Colour> PixelsOf(const gfx::Bitmap& b) {
  // Goes through PixelAt, so indexed, masked and true-colour pictures all end up as comparable
  // colours. Pixel (x, y) lands at y * Width + x, which is the order the expected lists are
  // written in.
  std::vector<Colour> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.PixelAt(x, y));
  return out;
}

// Success comes back as a fixed text, so one string comparison covers both outcomes. An exception
// of another type is not caught here and fails the calling test.
std::string FailureOf(const Bytes& bytes) {
  try {
    gfx::ReadBmp(bytes);
  } catch (const base::Failure& f) {
    return f.what();
  }
  return "(read without failure)";
}

// --- pictures that read ---------------------------------------------------

struct GoodCase {
  // Becomes part of the test's name, so it must be unique in its table and use characters that
  // GoogleTest accepts there.
  std::string name;
  BmpFile file;
  PixelFormat format;
  // The size the bitmap should report: positive even where the file stores a negative height.
  int width, height;
  std::vector<Colour> pixels;  // top row first
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, a
// failure would show the struct's raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// Each block has a BmpFile of its own, so no setting leaks into the next case. A field that a
// block leaves alone keeps BmpFile's default.
std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  {
    BmpFile f;  // rows are stored bottom-up: the first row in the file is the bottom one
    f.bits = 24;
    f.width = 2;
    f.height = 2;
    // A pixel's bytes run blue, green, red, so {0, 0, 255} is red. The six bytes of each row take
    // eight in the file, because BMP rows are padded to a multiple of four.
    f.pixels = PaddedRows({{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}});
    cases.push_back({"Rgb24BottomUp", f, PixelFormat::Rgb24, 2, 2, {kBlue, kWhite, kRed, kGreen}});
  }
  {
    BmpFile f;
    f.bits = 24;
    f.width = 2;
    // The same bytes as in the case before, with only the sign changed: the first stored row, red
    // and green, is now the top one, and the bitmap's height is still 2.
    f.height = -2;
    f.pixels = PaddedRows({{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}});
    cases.push_back({"NegativeHeightIsTopDown", f, PixelFormat::Rgb24, 2, 2, {kRed, kGreen, kBlue, kWhite}});
  }
  {
    BmpFile f;
    f.bits = 1;
    f.width = 10;
    f.height = 1;
    f.table = {kRed, kBlue};
    // The highest bit is the leftmost pixel. Bits 0, 2 and 9 from the left are set, so those
    // pixels take entry 1, blue; the last six bits of the second byte lie past the width.
    f.pixels = PaddedRows({{0b10100000, 0b01000000}});
    cases.push_back(
        {"Indexed1", f, PixelFormat::Indexed1, 10, 1, {kBlue, kRed, kBlue, kRed, kRed, kRed, kRed, kRed, kRed, kBlue}});
  }
  {
    BmpFile f;
    f.bits = 4;
    f.width = 3;
    f.height = 1;
    f.table = {kBlack, kRed, kGreen};
    // The high nibble comes first: 0x21 gives entries 2 and 1, then the high half of 0x00 gives
    // entry 0. The last nibble belongs to no pixel.
    f.pixels = PaddedRows({{0x21, 0x00}});
    cases.push_back({"Indexed4", f, PixelFormat::Indexed4, 3, 1, {kGreen, kRed, kBlack}});
  }
  {
    BmpFile f;
    f.bits = 8;
    f.width = 3;
    f.height = 1;
    f.table = {kBlack, kRed, kGreen};
    f.pixels = PaddedRows({{2, 1, 0}});
    cases.push_back({"Indexed8", f, PixelFormat::Indexed8, 3, 1, {kGreen, kRed, kBlack}});
  }
  {
    BmpFile f;  // a header count of 0 means the full table for the bit count
    f.bits = 1;
    f.width = 2;
    f.height = 1;
    f.table = {kGreen, kBlue};
    f.coloursUsed = 0;
    f.pixels = PaddedRows({{0b01000000}});
    cases.push_back({"DefaultTableSize", f, PixelFormat::Indexed1, 2, 1, {kGreen, kBlue}});
  }
  {
    BmpFile f;  // indices past a short table read black
    f.bits = 8;
    f.width = 3;
    f.height = 1;
    f.table = {kRed, kWhite};
    // With two entries, 2 is the first index past the table and 255 the largest that a byte can
    // hold.
    f.pixels = PaddedRows({{1, 2, 255}});
    cases.push_back({"IndexPastTableIsBlack", f, PixelFormat::Indexed8, 3, 1, {kWhite, kBlack, kBlack}});
  }
  {
    BmpFile f;  // the old core header: 16-bit sizes, 3-byte entries, full table
    f.headerSize = 12;
    f.bits = 8;
    f.width = 2;
    f.height = 1;
    f.table.assign(256, kGrey);
    f.table[7] = kGreen;
    // With 3-byte entries the last one starts 765 bytes into the table. A reader stepping by four
    // would look for it at 1020, past the table's 768 bytes, so this entry checks the step.
    f.table[255] = kBlue;
    f.pixels = PaddedRows({{255, 7}});
    cases.push_back({"CoreHeader", f, PixelFormat::Indexed8, 2, 1, {kBlue, kGreen}});
  }
  {
    BmpFile f;  // the core header's sizes are unsigned
    f.headerSize = 12;
    f.bits = 24;
    f.width = 1;
    // 32769, which as a signed 16-bit number would be -32767 and turn into a top-down picture of
    // another height. The rows are all red, so the case rests on the height and not on row order.
    f.height = 0x8001;
    f.pixels = PaddedRows(std::vector<Bytes>(0x8001, Bytes{0, 0, 255}));
    GoodCase c{"CoreHeaderUnsignedSizes", f, PixelFormat::Rgb24, 1, 0x8001, {}};
    c.pixels.assign(0x8001, kRed);
    cases.push_back(c);
  }
  {
    BmpFile f;  // a plain 16-bit file is 5-5-5
    f.bits = 16;
    f.width = 3;
    f.height = 1;
    // The little-endian words are 0x7C00, 0x03E0 and 0x801F. The top bit of the last one lies in
    // no channel and must not change the blue.
    f.pixels = PaddedRows({{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x80}});
    cases.push_back({"Plain16Is555", f, PixelFormat::Masked16, 3, 1, {kRed, kGreen, kBlue}});
  }
  {
    BmpFile f;  // bit fields after a 40-byte header
    f.bits = 16;
    f.compression = 3;
    f.width = 3;
    f.height = 1;
    f.masks = {0xF800, 0x07E0, 0x001F};
    // The last word is 0x0010, a blue of 16 out of 31. Widened to eight bits that is 16 * 255 /
    // 31, about 131.6, hence 0x84 (132) in the expected colour.
    f.pixels = PaddedRows({{0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00}});
    cases.push_back({"BitFields16After40", f, PixelFormat::Masked16, 3, 1, {kRed, kGreen, 0x000084}});
  }
  {
    BmpFile f;  // bit fields inside a larger header
    f.headerSize = 56;
    f.bits = 32;
    f.compression = 3;
    f.width = 2;
    f.height = 1;
    f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // The first word is 0x44332211. The red mask takes its lowest byte, 0x11, so the channel order
    // is the reverse of a plain 32-bit file; 0x44 lies outside all three masks.
    f.pixels = PaddedRows({{0x11, 0x22, 0x33, 0x44, 0xFF, 0, 0, 0}});
    cases.push_back({"BitFields32Inside56", f, PixelFormat::Masked32, 2, 1, {0x112233, kRed}});
  }
  {
    BmpFile f;  // a zero mask reads 0 in its channel
    f.bits = 32;
    f.compression = 3;
    f.width = 1;
    f.height = 1;
    f.masks = {0x00FF0000, 0x0000FF00, 0};
    // All three colour bytes are set, so blue would come out as 255 if the zero mask were passed
    // over in favour of a default layout.
    f.pixels = PaddedRows({{0xFF, 0xFF, 0xFF, 0}});
    cases.push_back({"ZeroMaskReadsZero", f, PixelFormat::Masked32, 1, 1, {0xFFFF00}});
  }
  {
    BmpFile f;  // the unused fourth byte does not reach the display format
    f.bits = 32;
    f.width = 2;
    f.height = 1;
    // The second pixel is the key colour with 0x80 in its fourth byte. If that byte stayed in the
    // value, an exact comparison with the key colour would fail.
    f.pixels = PaddedRows({{1, 2, 3, 0xFF, 0xFF, 0, 0xFF, 0x80}});
    cases.push_back({"Plain32IsDisplay", f, PixelFormat::Display, 2, 1, {0x030201, gfx::kKeyColour}});
  }
  {
    BmpFile f;  // a table on a true-colour file is read past, not used
    f.bits = 24;
    f.width = 1;
    f.height = 1;
    f.table = {kRed, kGreen, kBlue};
    f.pixels = PaddedRows({{0x10, 0x20, 0x30}});
    cases.push_back({"TrueColourWithTable", f, PixelFormat::Rgb24, 1, 1, {0x302010}});
  }
  {
    BmpFile f;  // more entries than the bit count can index
    f.bits = 1;
    f.width = 2;
    f.height = 1;
    // All 300 entries have to be stepped over to find the pixels, although a 1-bit index reaches
    // only the first two.
    f.table.assign(300, kRed);
    f.table[1] = kGreen;
    f.pixels = PaddedRows({{0b01000000}});
    cases.push_back({"OversizeTable", f, PixelFormat::Indexed1, 2, 1, {kRed, kGreen}});
  }
  {
    BmpFile f;  // a gap before the pixels, found through the file header's offset
    f.bits = 8;
    f.width = 1;
    f.height = 1;
    f.table = {kRed, kGreen};
    // If the reader took the pixels from directly behind the table, it would meet a zero byte here
    // and give red, entry 0, instead of green.
    f.gap = Bytes(16, 0);
    f.pixels = PaddedRows({{1}});
    cases.push_back({"OffsetAfterGap", f, PixelFormat::Indexed8, 1, 1, {kGreen}});
  }
  {
    BmpFile f;  // an offset inside the table is not trusted: the pixels follow it
    f.bits = 8;
    f.width = 1;
    f.height = 1;
    f.table = {kRed, kGreen};
    // 14 + 40, the table's first byte. That is the blue byte of the red entry, 0, so trusting the
    // offset would give index 0 and a red pixel; green shows that the real pixel byte was used.
    f.pixelOffset = 54;
    f.pixels = PaddedRows({{1}});
    cases.push_back({"OffsetInsideTableIgnored", f, PixelFormat::Indexed8, 1, 1, {kGreen}});
  }
  {
    BmpFile f;  // an offset inside the masks is not trusted either: the pixels follow them
    f.bits = 16;
    f.compression = 3;
    f.width = 1;
    f.height = 1;
    f.masks = {0xF800, 0x07E0, 0x001F};
    f.pixelOffset = 14 + 40;  // the red mask, which would read as a red pixel
    f.pixels = PaddedRows({{0xE0, 0x07}});
    cases.push_back({"OffsetInsideMasksIgnored", f, PixelFormat::Masked16, 1, 1, {kGreen}});
  }
  {
    BmpFile f;
    f.bits = 24;
    f.width = 1;
    f.height = 1;
    f.pixelOffset = 0;
    f.pixels = PaddedRows({{0, 0, 255}});
    cases.push_back({"OffsetZeroIgnored", f, PixelFormat::Rgb24, 1, 1, {kRed}});
  }
  {
    BmpFile f;
    f.bits = 24;
    f.width = 1;
    f.height = 1;
    // So close to the top of 32 bits that adding 16 or more wraps round to a small number. A
    // bounds check on such a sum would wrongly accept the offset.
    f.pixelOffset = 0xFFFFFFF0;
    f.pixels = PaddedRows({{0, 0, 255}});
    cases.push_back({"OffsetPastFileIgnored", f, PixelFormat::Rgb24, 1, 1, {kRed}});
  }
  {
    BmpFile f;  // bytes after the last row change nothing
    f.bits = 24;
    f.width = 1;
    f.height = 1;
    f.pixels = PaddedRows({{0, 0, 255}, {1, 2, 3}, {4, 5, 6}});
    cases.push_back({"TrailingBytesIgnored", f, PixelFormat::Rgb24, 1, 1, {kRed}});
  }
  {
    BmpFile f;  // rows missing at the end (the top rows of a bottom-up file) stay black
    f.bits = 24;
    f.width = 2;
    f.height = 3;
    f.pixels = PaddedRows({{255, 0, 0, 255, 0, 0}});
    // Three bytes hold one green pixel, so the middle row is green then black. The complete row
    // below it stays blue, and the top row, with no bytes at all, is black.
    f.pixels.insert(f.pixels.end(), {0, 255, 0});  // half of the second row
    cases.push_back({"MissingRowsBlack", f, PixelFormat::Rgb24, 2, 3, {kBlack, kBlack, kGreen, kBlack, kBlue, kBlue}});
  }
  {
    BmpFile f;  // top-down: the missing rows are the bottom ones
    f.bits = 24;
    f.width = 1;
    f.height = -2;
    f.pixels = PaddedRows({{255, 255, 255}});
    cases.push_back({"MissingRowsTopDown", f, PixelFormat::Rgb24, 1, 2, {kWhite, kBlack}});
  }
  {
    BmpFile f;  // indexed: missing rows take the table's black, wherever it is
    f.bits = 4;
    f.width = 3;
    f.height = 2;
    // Entry 0 is white, so rows left as zero bytes would show white. The top row is black only if
    // it is filled with the index of a black entry.
    f.table = {kWhite, kRed, kBlack, kBlack};
    f.pixels = PaddedRows({{0x01, 0x00}});
    cases.push_back({"MissingIndexedRowsUseBlackEntry",
                     f,
                     PixelFormat::Indexed4,
                     3,
                     2,
                     {kBlack, kBlack, kBlack, kWhite, kRed, kWhite}});
  }
  {
    BmpFile f;  // no black in a full table: the darkest entry
    f.bits = 1;
    f.width = 2;
    f.height = 2;
    // Both 1-bit indices are taken, so none is left over to read black; grey, entry 1, is the
    // closest there is.
    f.table = {kWhite, kGrey};
    f.pixels = PaddedRows({{0b01000000}});
    cases.push_back(
        {"MissingIndexedRowsUseDarkestEntry", f, PixelFormat::Indexed1, 2, 2, {kGrey, kGrey, kWhite, kGrey}});
  }
  {
    BmpFile f;  // a short table without black: an index past it, which reads black
    f.bits = 8;
    f.width = 1;
    f.height = 2;
    // Indices 1 to 255 are past this table and read black, so the missing row can be truly black
    // although the only entry is white.
    f.table = {kWhite};
    f.pixels = PaddedRows({{0}});
    cases.push_back({"MissingIndexedRowsShortTable", f, PixelFormat::Indexed8, 1, 2, {kBlack, kWhite}});
  }
  return cases;
}

class GoodFile : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodFile, ReadsExpectedPixels) {
  const GoodCase& c = GetParam();
  const gfx::Bitmap b = gfx::ReadBmp(c.file.Build());
  EXPECT_EQ(b.Format(), c.format);
  // A wrong size ends the test here, since pixel lists of different shapes say little. A wrong
  // format above does not stop it.
  ASSERT_EQ(b.Width(), c.width);
  ASSERT_EQ(b.Height(), c.height);
  EXPECT_EQ(PixelsOf(b), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Rules, GoodFile, testing::ValuesIn(GoodCases()),
                         [](const testing::TestParamInfo<GoodCase>& i) { return i.param.name; });

TEST(BmpReader, KeepsTableAndMasks) {
  BmpFile f;
  f.bits = 8;
  f.width = 1;
  f.height = 1;
  // The table keeps all 300 entries, not just the 256 that eight bits can index.
  f.table.assign(300, kBlue);
  f.pixels = PaddedRows({{0}});
  EXPECT_EQ(gfx::ReadBmp(f.Build()).Palette().size(), 300u);

  BmpFile plain16;
  plain16.bits = 16;
  plain16.pixels = PaddedRows({{0, 0}});
  // The file carries no masks of its own; the bitmap still reports the 5-5-5 ones it is read with.
  EXPECT_EQ(gfx::ReadBmp(plain16.Build()).Masks(), (gfx::ChannelMasks{0x7C00, 0x03E0, 0x001F}));

  BmpFile fields;
  fields.bits = 32;
  fields.compression = 3;
  fields.masks = {0xFF, 0xFF00, 0};
  fields.pixels = PaddedRows({{0, 0, 0, 0}});
  EXPECT_EQ(gfx::ReadBmp(fields.Build()).Masks(), (gfx::ChannelMasks{0xFF, 0xFF00, 0}));
}

TEST(BmpReader, Plain32StoresZeroFourthByte) {
  BmpFile f;
  f.bits = 32;
  f.width = 1;
  f.height = 1;
  f.pixels = {1, 2, 3, 0xAB};
  const gfx::Bitmap b = gfx::ReadBmp(f.Build());
  // Looks at the stored byte itself, because a colour from PixelAt need not show what the fourth
  // byte holds.
  EXPECT_EQ(b.Row(0)[3], 0);
  EXPECT_TRUE(b.FourthBytesClear()) << "so that frames copy it as plain bytes";
  // With bit fields, even of the display's masks, the fourth byte is kept as
  // the file has it, and the picture does not promise it is 0.
  f.compression = 3;
  f.masks = {0xFF0000, 0xFF00, 0xFF};
  const gfx::Bitmap fields = gfx::ReadBmp(f.Build());
  EXPECT_EQ(fields.Row(0)[3], 0xAB);
  EXPECT_FALSE(fields.FourthBytesClear());
}

TEST(BmpReader, EmptyPictures) {
  // No bytes at all is an empty picture and not a cut file, while a single byte already fails (see
  // OneByte below).
  EXPECT_TRUE(gfx::ReadBmp(Bytes{}).Empty());
  BmpFile noWidth;
  noWidth.width = 0;
  noWidth.height = 5;
  EXPECT_TRUE(gfx::ReadBmp(noWidth.Build()).Empty());
  BmpFile noHeight;
  // This width fails as out of memory when the height is 1 (see RowOverflow below). With no rows
  // the picture is simply empty, so emptiness has to be settled before the size limit.
  noHeight.width = 0x7FFFFFFF;
  noHeight.height = 0;
  noHeight.bits = 32;
  EXPECT_TRUE(gfx::ReadBmp(noHeight.Build()).Empty());
}

// --- files that fail -------------------------------------------------------

struct BadCase {
  std::string name;
  // Finished bytes rather than a BmpFile, because many cases damage or cut the file after it is
  // built.
  Bytes bytes;
  const char* message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The undamaged base for cases that change bytes at fixed offsets: the two letters at 0, the
// header size at 14, and the end of the headers at 54.
Bytes Valid24() {
  BmpFile f;
  f.pixels = PaddedRows({{1, 2, 3}});
  return f.Build();
}

// Takes the file by value, so a case can keep changing its own copy and push several variants one
// after another.
Bytes With(BmpFile f, Bytes pixels = PaddedRows({{0, 0, 0, 0}})) {
  f.pixels = std::move(pixels);
  return f.Build();
}

// The size must not exceed the file's, or resize would add zero bytes instead of cutting.
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

std::vector<BadCase> BadCases() {
  const char* invalid = base::kBitmapNotValid;
  const char* readError = base::kStreamReadError;
  const char* oom = base::kOutOfMemory;
  std::vector<BadCase> cases;
  Bytes notBm = Valid24();
  notBm[0] = 'X';
  cases.push_back({"NoBM", notBm, invalid});
  Bytes mb = Valid24();
  std::swap(mb[0], mb[1]);
  cases.push_back({"MBInsteadOfBM", mb, invalid});
  // Too short to judge by its letters, so it counts as a cut file and not as an invalid one.
  cases.push_back({"OneByte", Bytes{'B'}, readError});
  cases.push_back({"ThirteenBytes", Cut(Valid24(), 13), readError});
  cases.push_back({"FileHeaderOnly", Cut(Valid24(), 14), readError});
  cases.push_back({"CutInHeaderSize", Cut(Valid24(), 16), readError});
  cases.push_back({"CutInInfoHeader", Cut(Valid24(), 30), readError});
  // One byte short of the 54 that the file header and a 40-byte header take together.
  cases.push_back({"CutAtEndOfInfoHeader", Cut(Valid24(), 53), readError});
  {
    BmpFile f;
    f.headerSize = 124;
    cases.push_back({"CutInLargeHeader", Cut(With(f), 100), readError});
    f.headerSize = 12;
    cases.push_back({"CutInCoreHeader", Cut(With(f), 20), readError});
  }
  for (std::uint32_t size : {0u, 11u, 13u, 16u, 39u}) {
    Bytes b = Valid24();
    // Changing the low byte is enough, because the stored size of 40 leaves the other three at
    // zero. The values lie around 12, the core header, and below 40; each is refused as invalid,
    // not as a cut file.
    b[14] = static_cast<std::uint8_t>(size);
    cases.push_back({"HeaderSize" + std::to_string(size), b, invalid});
  }
  {
    Bytes b = Valid24();
    b[14] = b[15] = b[16] = b[17] = 0xFF;  // a header larger than any file
    cases.push_back({"HugeHeaderSize", b, readError});
  }
  for (std::uint16_t planes : {0, 2, 30000}) {
    BmpFile f;
    f.planes = planes;
    cases.push_back({"Planes" + std::to_string(planes), With(f), invalid});
  }
  for (std::uint16_t bits : {0, 2, 3, 7, 15, 48, 64, 30000}) {
    BmpFile f;
    f.bits = bits;
    cases.push_back({"Bits" + std::to_string(bits), With(f), invalid});
  }
  {
    BmpFile f;
    f.headerSize = 12;
    f.bits = 2;
    // The full table for two bits, so the bit count is what gets refused and not a table that is
    // too short.
    f.table.assign(4, kGrey);
    cases.push_back({"CoreHeaderBits2", With(f), invalid});
  }
  struct Kind {
    const char* name;
    std::uint16_t bits;
    std::uint32_t compression;
  };
  // Each pair joins a compression to a bit count it does not go with, or names a kind that is not
  // read at all. Kind 1 goes with 8 bits, 2 with 4, and 3 with 16 or 32.
  for (const Kind& k : {Kind{"Rle8At4Bits", 4, 1}, Kind{"Rle4At8Bits", 8, 2}, Kind{"Rle8At24Bits", 24, 1},
                        Kind{"BitFieldsAt8Bits", 8, 3}, Kind{"BitFieldsAt24Bits", 24, 3}, Kind{"Jpeg", 24, 4},
                        Kind{"Png", 24, 5}, Kind{"AlphaBitFields", 32, 6}, Kind{"Compression99", 24, 99}}) {
    BmpFile f;
    f.bits = k.bits;
    f.compression = k.compression;
    // Tables and masks are supplied in full, so the pairing is the only thing wrong with the file.
    if (k.bits <= 8) f.table.assign(std::size_t{1} << k.bits, kGrey);
    if (k.compression == 3 || k.compression == 6) f.masks = {0xFF0000, 0xFF00, 0xFF};
    cases.push_back({k.name, With(f), invalid});
  }
  {
    BmpFile f;
    f.width = -1;
    cases.push_back({"NegativeWidth", With(f), invalid});
    f.width = INT_MIN;
    cases.push_back({"MostNegativeWidth", With(f), invalid});
  }
  {
    BmpFile f;
    f.bits = 8;
    f.compression = 1;
    f.height = -1;
    f.table = {kRed};
    // A run of one pixel and an end-of-bitmap command: valid data, which leaves the negative
    // height as the only reason to refuse.
    cases.push_back({"TopDownRle8", With(f, {1, 0, 0, 1}), invalid});
    f.bits = 4;
    f.compression = 2;
    cases.push_back({"TopDownRle4", With(f, {1, 0, 0, 1}), invalid});
  }
  {
    BmpFile f;
    f.bits = 16;
    f.compression = 3;
    f.masks = {0xF800, 0x07E0, 0x001F};
    const Bytes b = With(f, {});
    // The masks take bytes 54 to 65, so this cut falls in the middle of the second one.
    cases.push_back({"CutInMasks", Cut(b, 60), readError});
    cases.push_back({"NoMasks", Cut(b, 54), readError});
  }
  {
    BmpFile f;
    f.bits = 8;
    f.table.assign(10, kRed);
    const Bytes b = With(f, {});
    // Nine whole entries and half of the tenth.
    cases.push_back({"CutInTable", Cut(b, 54 + 9 * 4 + 2), readError});
    BmpFile dflt;
    dflt.bits = 8;
    dflt.table.assign(255, kRed);
    dflt.coloursUsed = 0;
    // A count of 0 asks for 256 entries and the file has 255. The pixels are left empty because
    // their bytes could otherwise pass for the missing entry.
    cases.push_back({"DefaultTableTooShort", With(dflt, {}), readError});
    BmpFile core;
    core.headerSize = 12;
    core.bits = 4;
    core.table.assign(15, kRed);
    cases.push_back({"CoreTableTooShort", With(core, {}), readError});
  }
  // Times four bytes, 0x40000001 is 0x100000004, which in 32 bits wraps to 4: exactly the one
  // entry this file has. The size has to be worked out in something wider, or the count would
  // pass.
  for (std::uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x40000001u}) {
    // Far larger than the file: refused before the table is allocated.
    BmpFile f;
    f.bits = 8;
    f.table = {kRed};
    f.coloursUsed = count;
    cases.push_back({"TableCount" + std::to_string(count), With(f), readError});
  }
  {
    // Sizes whose row or buffer size would overflow: refused before allocating.
    BmpFile f;
    f.bits = 32;
    f.width = 0x7FFFFFFF;
    f.height = 0x7FFFFFFF;
    // At four bytes a pixel this comes to just under 2^64 bytes, far beyond a signed 64-bit size.
    cases.push_back({"HugeBoth", With(f), oom});
    // Its magnitude, 2^31, does not fit in an int, so the sign cannot simply be flipped. The
    // answer is still out of memory, not an invalid file.
    f.height = INT_MIN;
    cases.push_back({"HugeTopDown", With(f), oom});
    f.width = 0x7FFFFFFF;
    f.height = 1;
    cases.push_back({"RowOverflow", With(f), oom});
    f.width = 1 << 14;
    // 2^14 times 2^14 is exactly 2^28 and still allowed, so the one extra row decides it.
    f.height = (1 << 14) + 1;  // just past 2^28 pixels
    cases.push_back({"JustPastLimit", With(f), oom});
    f.width = 3000000;
    f.height = 2000000;
    f.bits = 8;
    f.compression = 1;
    f.table = {kRed};
    // Compressed data can be tiny for a picture of any size, so it is the 6 * 10^12 decoded pixels
    // that must be refused and not the length of the file.
    cases.push_back({"HugeRle", With(f), oom});
  }
  return cases;
}

class BadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadFile, FailsWithMessage) { EXPECT_EQ(FailureOf(GetParam().bytes), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(Rules, BadFile, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& i) { return i.param.name; });

TEST(BmpReader, EveryPrefixOfAValidFileIsSafe) {
  // Whatever the cut, a file either reads or fails with one of the messages.
  BmpFile f;
  f.headerSize = 124;
  f.bits = 16;
  f.compression = 3;
  f.width = 3;
  f.height = 2;
  f.masks = {0xF800, 0x07E0, 0x001F};
  f.pixels = PaddedRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  const Bytes whole = f.Build();
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    const std::string m = FailureOf(Cut(whole, n));
    // The masks lie inside the 124-byte header, so from byte 138 on nothing but pixels can be
    // missing, and missing pixels are black. Of the shorter cuts, only the empty file reads.
    if (n == 0 || n >= 14 + 124) {
      EXPECT_EQ(m, "(read without failure)") << n;
    } else {
      EXPECT_EQ(m, base::kStreamReadError) << n;
    }
  }
}

TEST(BmpReader, FailedAllocationIsOutOfMemory) {
  // 2^28 pixels is allowed, but a failing allocation still gives the message
  // (and nothing of that size is allocated).
  BmpFile f;
  f.bits = 32;
  f.width = 1 << 14;
  f.height = 1 << 14;
  f.pixels = PaddedRows({{1, 2, 3, 0}});
  std::size_t asked = 0;
  // Returning true makes the allocation count as failed. The hook holds a reference to a local
  // variable, so it must be gone before this test returns.
  gfx::SetAllocationFailureHookForTesting([&asked](std::size_t bytes) {
    asked = bytes;
    return true;
  });
  const std::string m = FailureOf(f.Build());
  gfx::SetAllocationFailureHookForTesting({});
  EXPECT_EQ(m, base::kOutOfMemory);
  // 2^28 pixels of four bytes are 2^30 bytes. Had the picture been refused by the size limit, the
  // hook would not have run and this would still be 0.
  EXPECT_GE(asked, std::size_t{1} << 30);
}

}  // namespace
