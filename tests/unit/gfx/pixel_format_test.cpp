// Reading every pixel format as display colours and storing display colours
// back into each format.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "case_names.h"
#include "gfx_test_util.h"

namespace gfx {
namespace {

// Five bits a channel; bit 15 belongs to none of them.
constexpr ChannelMasks k555{0x7C00, 0x03E0, 0x001F};
// Green has six bits here, so it keeps steps of 4 where red and blue keep steps of 8.
constexpr ChannelMasks k565{0xF800, 0x07E0, 0x001F};
// Ten bits a channel, more than a display colour holds, which exercises narrowing on reading and
// widening on storing.
constexpr ChannelMasks k101010{0x3FF00000, 0x000FFC00, 0x000003FF};
// The top eight bits lie in no mask, so a pixel's fourth byte does not affect its colour.
constexpr ChannelMasks kDisplayMasks{0xFF0000, 0x00FF00, 0x0000FF};

// --- reading ----------------------------------------------------------------

struct ReadCase {
  std::string name;
  PixelFormat format;
  // Used by the indexed formats; the others pass an empty table.
  std::vector<Colour> palette;
  // Used by the masked formats. A channel whose mask is 0 reads as 0.
  ChannelMasks masks;
  std::vector<std::uint8_t> rowBytes;  // the start of row 0
  int x;
  Colour expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PixelRead : public ::testing::TestWithParam<ReadCase> {};

// Puts raw bytes into a row, bypassing SetPixel, so that reading is tested without relying on
// storing.
TEST_P(PixelRead, GivesTheDisplayColour) {
  const ReadCase& c = GetParam();
  Bitmap b(8, 2, c.format, c.palette, c.masks);
  // Keeps the copy below inside row 0. Bytes past the given ones stay zero.
  ASSERT_GE(b.Stride(), c.rowBytes.size());
  std::copy(c.rowBytes.begin(), c.rowBytes.end(), b.RowToWrite(0));
  EXPECT_EQ(b.PixelAt(c.x, 0), c.expected);
  // The whole-picture conversion agrees with the per-pixel one.
  EXPECT_EQ(b.ToDisplay().PixelAt(c.x, 0), c.expected);
}

const std::vector<Colour> kTwo{0xFF0000, 0x0000FF};
const std::vector<Colour> kThree{0x112233, 0x445566, 0x778899};

// Widening repeats a channel's bits from the top. A five-bit 1 becomes 00001000, or 8; a six-bit
// 100000 becomes 10000010, or 0x82. With mask 0x5 the span is three bits, the pixel 0x07 gives
// 101, and repeating that yields 10110110, or 0xB6. Ten-bit channels drop their low two bits, so a
// value of 3 reads black.
INSTANTIATE_TEST_SUITE_P(
    Formats, PixelRead,
    ::testing::Values(
        // Indexed pixels are packed from the most significant bits.
        ReadCase{"Indexed1First", PixelFormat::Indexed1, kTwo, {}, {0b10100000}, 0, 0x0000FF},
        ReadCase{"Indexed1Second", PixelFormat::Indexed1, kTwo, {}, {0b10100000}, 1, 0xFF0000},
        ReadCase{"Indexed1Third", PixelFormat::Indexed1, kTwo, {}, {0b10100000}, 2, 0x0000FF},
        ReadCase{"Indexed1PastTable", PixelFormat::Indexed1, {0x123456}, {}, {0x80}, 0, kBlack},
        ReadCase{"Indexed4High", PixelFormat::Indexed4, kThree, {}, {0x21}, 0, 0x778899},
        ReadCase{"Indexed4Low", PixelFormat::Indexed4, kThree, {}, {0x21}, 1, 0x445566},
        ReadCase{"Indexed4PastTable", PixelFormat::Indexed4, kThree, {}, {0xF0}, 0, kBlack},
        ReadCase{"Indexed8", PixelFormat::Indexed8, kThree, {}, {0, 2, 1}, 1, 0x778899},
        ReadCase{"Indexed8PastTable", PixelFormat::Indexed8, kThree, {}, {0, 3}, 1, kBlack},
        ReadCase{"Indexed8EmptyTable", PixelFormat::Indexed8, {}, {}, {7}, 0, kBlack},
        // 16 bits: narrow channels widen by repeating their bits.
        ReadCase{"Masked555Magenta", PixelFormat::Masked16, {}, k555, {0x1F, 0x7C}, 0, kKeyColour},
        ReadCase{"Masked555One", PixelFormat::Masked16, {}, k555, {0x21, 0x04}, 0, 0x080808},
        ReadCase{"Masked555White", PixelFormat::Masked16, {}, k555, {0xFF, 0x7F}, 0, kWhite},
        ReadCase{"Masked555TopBitIgnored", PixelFormat::Masked16, {}, k555, {0x00, 0x80}, 0, kBlack},
        ReadCase{"Masked565Magenta", PixelFormat::Masked16, {}, k565, {0x1F, 0xF8}, 0, kKeyColour},
        ReadCase{"Masked565GreenTopBit", PixelFormat::Masked16, {}, k565, {0x00, 0x04}, 0, 0x008200},
        ReadCase{"Masked16ZeroMasks", PixelFormat::Masked16, {}, {}, {0xFF, 0xFF}, 0, kBlack},
        ReadCase{"Masked16ZeroGreen", PixelFormat::Masked16, {}, {0x7C00, 0, 0x1F}, {0xFF, 0xFF}, 0, 0xFF00FF},
        ReadCase{"Masked16OneBitChannels", PixelFormat::Masked16, {}, {0x4, 0x2, 0x1}, {0x05, 0}, 0, 0xFF00FF},
        // A mask with a gap reads its span; the gap bits read 0.
        ReadCase{"Masked16NonContiguous", PixelFormat::Masked16, {}, {0x5, 0, 0}, {0x07, 0}, 0, 0xB60000},
        ReadCase{
            "Masked16MaskAbove16Bits", PixelFormat::Masked16, {}, {0xFF0000, 0xFF00, 0xFF}, {0x12, 0x34}, 0, 0x003412},
        ReadCase{"Rgb24", PixelFormat::Rgb24, {}, {}, {0, 0, 0, 0x11, 0x22, 0x33}, 1, 0x332211},
        // Wide channels keep their top 8 bits.
        ReadCase{"Masked32TenBits", PixelFormat::Masked32, {}, k101010, {0xFF, 0x03, 0xF0, 0x3F}, 0, 0xFF00FF},
        ReadCase{"Masked32TenBitsLow", PixelFormat::Masked32, {}, k101010, {0x03, 0, 0, 0}, 0, kBlack},
        ReadCase{
            "Masked32DisplayMasks", PixelFormat::Masked32, {}, kDisplayMasks, {0x01, 0x02, 0x03, 0xFF}, 0, 0x030201},
        ReadCase{"Masked32WholeWordMask", PixelFormat::Masked32, {}, {0x80000001u, 0, 0}, {0, 0, 0, 0x80}, 0, 0x800000},
        ReadCase{"Masked32ZeroMasks", PixelFormat::Masked32, {}, {}, {0xFF, 0xFF, 0xFF, 0xFF}, 0, kBlack},
        // The fourth byte of a display pixel is not part of its colour.
        ReadCase{"DisplayIgnoresFourthByte", PixelFormat::Display, {}, {}, {0x01, 0x02, 0x03, 0xFF}, 0, 0x030201}),
    [](const auto& info) { return info.param.name; });

TEST(PixelKeyColour, SixteenBitMagentaIsTheKeyColourInBothLayouts) {
  for (ChannelMasks masks : {k555, k565}) {
    Bitmap b(2, 1, PixelFormat::Masked16, {}, masks);
    b.SetPixel(0, 0, kKeyColour);
    // In five bits 248 and 250 both become 31, and 3 becomes 0 in five bits as well as in six.
    b.SetPixel(1, 0, MakeColour(248, 3, 250));  // truncates to 16-bit magenta too
    EXPECT_TRUE(b.IsKeyColour(0, 0));
    EXPECT_TRUE(b.IsKeyColour(1, 0));
    // A full five-bit channel widens to 255, not 248; otherwise 16-bit magenta would miss the key
    // colour after conversion.
    EXPECT_EQ(b.ToDisplay().PixelAt(0, 0), kKeyColour);
  }
}

TEST(PixelKeyColour, OnlyExactMagentaInTrueColour) {
  // The second and third pixels are one level off magenta in a single channel: true colour allows
  // no tolerance.
  const Bitmap b = testing::DisplayFrom(4, 1, {kKeyColour, MakeColour(254, 0, 255), MakeColour(255, 1, 255), kBlack});
  EXPECT_TRUE(b.IsKeyColour(0, 0));
  EXPECT_FALSE(b.IsKeyColour(1, 0));
  EXPECT_FALSE(b.IsKeyColour(2, 0));
  EXPECT_FALSE(b.IsKeyColour(3, 0));
}

TEST(PixelKeyColour, IndexedPixelsCountByTheirTableEntry) {
  // Entries 0 and 2 are both magenta; entry 1 is near magenta.
  Bitmap b(3, 1, PixelFormat::Indexed8, {kKeyColour, MakeColour(254, 0, 255), kKeyColour});
  // Indices are written raw because SetPixel takes the lowest of equal entries and would never
  // store index 2.
  b.RowToWrite(0)[0] = 0;
  b.RowToWrite(0)[1] = 1;
  b.RowToWrite(0)[2] = 2;
  EXPECT_TRUE(b.IsKeyColour(0, 0));
  EXPECT_FALSE(b.IsKeyColour(1, 0));
  EXPECT_TRUE(b.IsKeyColour(2, 0));
}

// --- storing ----------------------------------------------------------------

std::uint32_t Raw16(const Bitmap& b, int x) {
  // Puts the low byte first and reads row 0 only.
  return static_cast<std::uint32_t>(b.Row(0)[2 * x]) | (static_cast<std::uint32_t>(b.Row(0)[2 * x + 1]) << 8);
}
std::uint32_t Raw32(const Bitmap& b, int x) {
  const std::uint8_t* p = b.Row(0) + 4 * x;
  // The last byte is made unsigned before the shift: as an int, a value of 0x80 or more would run
  // into the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

TEST(PixelStore, MaskedFormatsTruncateToTheChannelWidths) {
  struct Case {
    ChannelMasks masks;
    Colour colour;
    std::uint32_t raw;
  };
  // The expected words follow from dropping low bits. 0x0F shifted right by three is 1 in each
  // channel, giving 0x0400 + 0x20 + 1 = 0x0421. In 565, 0x04 leaves 1 in green but 0 in red and
  // blue, hence 0x0020.
  const Case cases16[] = {
      {k555, kKeyColour, 0x7C1F},       {k555, 0x0F0F0F, 0x0421},  // 0x0F keeps its top five bits: 1
      {k555, 0x070707, 0x0000},         {k565, 0x00FF00, 0x07E0},
      {k565, 0x040404, 0x0020},                                      // six green bits keep one more bit
      {{0, 0x03E0, 0}, kWhite, 0x03E0}, {{0x5, 0, 0}, kWhite, 0x5},  // gap bits are never written
  };
  for (const Case& c : cases16) {
    // A new zeroed bitmap for each case lets the whole word be compared, bits outside the masks
    // included.
    Bitmap b(1, 1, PixelFormat::Masked16, {}, c.masks);
    b.SetPixel(0, 0, c.colour);
    EXPECT_EQ(Raw16(b, 0), c.raw) << std::hex << c.colour;
  }
  // Storing into a wider channel shifts and leaves the new low bits 0: 0xFF becomes 0x3FC in ten
  // bits, not 0x3FF. Reading drops those bits again, so the colour survives.
  const Case cases32[] = {
      {k101010, 0x0000FF, 0x3FC},
      {k101010, kKeyColour, 0x3FC003FC},
      {kDisplayMasks, 0x123456, 0x123456},
  };
  for (const Case& c : cases32) {
    Bitmap b(1, 1, PixelFormat::Masked32, {}, c.masks);
    b.SetPixel(0, 0, c.colour);
    EXPECT_EQ(Raw32(b, 0), c.raw) << std::hex << c.colour;
  }
}

TEST(PixelStore, TrueColourFormatsKeepTheColourExactly) {
  Bitmap rgb(2, 1, PixelFormat::Rgb24);
  rgb.SetPixel(1, 0, 0x332211);
  // Pixel 1 starts at byte 3, with blue first and red last.
  EXPECT_EQ(rgb.Row(0)[3], 0x11);
  EXPECT_EQ(rgb.Row(0)[4], 0x22);
  EXPECT_EQ(rgb.Row(0)[5], 0x33);
  EXPECT_EQ(rgb.PixelAt(1, 0), 0x332211u);

  Bitmap display(1, 1);
  display.SetPixel(0, 0, 0xFF123456);  // bits above the colour are dropped
  EXPECT_EQ(Raw32(display, 0), 0x123456u);
}

struct NearestCase {
  std::string name;
  PixelFormat format;
  std::vector<Colour> palette;
  Colour colour;
  // The index expected in the stored pixel, not a colour, so that a choice between equal entries
  // is visible.
  unsigned index;
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class PixelNearestEntry : public ::testing::TestWithParam<NearestCase> {};

TEST_P(PixelNearestEntry, StoresTheNearestReachableIndex) {
  const NearestCase& c = GetParam();
  Bitmap b(1, 1, c.format, c.palette);
  b.SetPixel(0, 0, c.colour);
  // Pixel 0 sits in the top bits of its byte, so the index is shifted down by four for 4-bit
  // pixels and by seven for 1-bit ones.
  const unsigned stored = c.format == PixelFormat::Indexed8   ? b.Row(0)[0]
                          : c.format == PixelFormat::Indexed4 ? b.Row(0)[0] >> 4
                                                              : b.Row(0)[0] >> 7;
  EXPECT_EQ(stored, c.index);

  // A canvas copy into the bitmap reaches the same entry.
  Bitmap viaCanvas(1, 1, c.format, c.palette);
  viaCanvas.Draw(0, 0, testing::DisplayFrom(1, 1, {c.colour}));
  // This compares colours, so it would not notice a different index of the same colour; the index
  // itself is checked above.
  EXPECT_EQ(viaCanvas.PixelAt(0, 0), b.PixelAt(0, 0));
}

// Distances are sums of squares. For "SquaredNotSummed", 0x060000 is 36 from black and 0x030303
// only 27, although its plain sum, 9, exceeds 6. In the band case both entries are 16 away in each
// channel, 768 in all, so index 0 must win. In "Indexed1UnreachableEntry" the exact red sits at
// index 2, which one bit cannot hold; black at 65025 then beats white at 130050.
INSTANTIATE_TEST_SUITE_P(
    Tables, PixelNearestEntry,
    ::testing::Values(NearestCase{"Exact", PixelFormat::Indexed8, {kBlack, 0x808080, kWhite}, 0x808080, 1},
                      NearestCase{"Closest", PixelFormat::Indexed8, {kBlack, 0x808080, kWhite}, 0xF0E0F0, 2},
                      // Equal distances: the lowest index wins, whichever order the table has.
                      NearestCase{"TieLowerFirst", PixelFormat::Indexed8, {kWhite, 0x020000, kBlack}, 0x010000, 1},
                      NearestCase{"TieLowerSecond", PixelFormat::Indexed8, {kWhite, kBlack, 0x020000}, 0x010000, 1},
                      // Ties between an entry that differs only in red and one that differs
                      // only in green, on either side.
                      NearestCase{"TieFartherRedAbove",
                                  PixelFormat::Indexed8,
                                  {MakeColour(12, 0, 0), MakeColour(10, 2, 0)},
                                  MakeColour(10, 0, 0),
                                  0},
                      NearestCase{"TieFartherRedBelow",
                                  PixelFormat::Indexed8,
                                  {MakeColour(8, 0, 0), MakeColour(10, 2, 0)},
                                  MakeColour(10, 0, 0),
                                  0},
                      // An entry outside a band of 32 levels that ties, at the band's
                      // corner, with the entry inside it.
                      NearestCase{"TieAtTheCornerOfABand",
                                  PixelFormat::Indexed8,
                                  {MakeColour(47, 47, 47), MakeColour(15, 15, 15)},
                                  MakeColour(31, 31, 31),
                                  0},
                      NearestCase{"DuplicateEntries", PixelFormat::Indexed8, {kWhite, 0xFF0000, 0xFF0000}, 0xFF0000, 1},
                      NearestCase{"SquaredNotSummed", PixelFormat::Indexed8, {0x060000, 0x030303}, kBlack, 1},
                      NearestCase{"EmptyTable", PixelFormat::Indexed8, {}, kWhite, 0},
                      // Entries an index of the depth cannot reach are not candidates.
                      NearestCase{
                          "Indexed1UnreachableEntry", PixelFormat::Indexed1, {kBlack, kWhite, 0xFF0000}, 0xFF0000, 0},
                      NearestCase{"Indexed1", PixelFormat::Indexed1, {kBlack, kWhite}, 0xC0C0C0, 1},
                      NearestCase{"Indexed4",
                                  PixelFormat::Indexed4,
                                  {kBlack, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                   0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, kKeyColour, 0x00FFFF, kWhite},
                                  0xF010F0,
                                  13}),
    [](const auto& info) { return info.param.name; });

TEST(PixelStore, PackedIndicesLeaveNeighboursAlone) {
  Bitmap one(9, 1, PixelFormat::Indexed1, {kBlack, kWhite});
  // Sets pixels 0, 2, 4, 6 and 8. The ninth pixel opens a second byte at its top bit, hence
  // 0b10000000 there.
  for (int x = 0; x < 9; x += 2) one.SetPixel(x, 0, kWhite);
  EXPECT_EQ(one.Row(0)[0], 0b10101010);
  EXPECT_EQ(one.Row(0)[1], 0b10000000);

  Bitmap four(3, 1, PixelFormat::Indexed4, {kBlack, 0x111111, 0x222222, 0x333333});
  four.SetPixel(0, 0, 0x333333);
  four.SetPixel(2, 0, 0x222222);
  // Set last, between two neighbours already stored: the low half of byte 0 has to change without
  // losing the 3 in the high half.
  four.SetPixel(1, 0, 0x111111);
  EXPECT_EQ(four.Row(0)[0], 0x31);
  EXPECT_EQ(four.Row(0)[1], 0x20);
}

TEST(PixelStore, OutsideThePictureIsIgnoredAndReadsBlack) {
  Bitmap b(2, 2);
  b.FillRect({0, 0, 2, 2}, kWhite);
  b.SetPixel(-1, 0, kBlack);
  b.SetPixel(0, 2, kBlack);
  EXPECT_EQ(testing::PixelsOf(b), std::vector<Colour>(4, kWhite));
  // Every pixel is white, so black shows that reads outside are neither clamped to the edge nor
  // wrapped into another row.
  EXPECT_EQ(b.PixelAt(2, 0), kBlack);
  EXPECT_EQ(b.PixelAt(0, -1), kBlack);
}

// The frame tick reduces every frame to the screen's table, through a cache
// of earlier answers: every pixel must still get exactly the nearest entry,
// also with thousands of colours, equal entries and clustered tables.
TEST(DisplayToIndexed, EveryPixelGetsTheNearestEntry) {
  std::mt19937 random(7);
  std::vector<Colour> spread, clustered;
  for (int i = 0; i < 256; ++i) spread.push_back(random() & 0xFFFFFF);
  // The lower index has to win: a pixel of this colour must store 10, never 200.
  spread[200] = spread[10];  // a tie between equal entries
  // 8 reds, 4 greens and 8 blues make 256 different entries packed closely together, so near
  // misses differ by very little.
  for (int i = 0; i < 256; ++i) clustered.push_back(MakeColour(120 + i % 8, 60 + (i / 8) % 4, 200 + i / 32));
  for (const std::vector<Colour>* palette : {&spread, &clustered}) {
    const int w = 131, h = 97;  // more colours than the cache's first table holds
    // Wherever x * y is a multiple of 3 the frame takes entry 10, so the duplicated colour turns
    // up all over the picture among random ones.
    Bitmap frame(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) frame.SetPixel(x, y, (x * y) % 3 == 0 ? (*palette)[10] : random() & 0xFFFFFF);
    Bitmap screen(w, h, PixelFormat::Indexed8, *palette);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the cache
      screen.Draw(0, 0, frame);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(screen.Row(y)[x], testing::NearestByDefinition(*palette, frame.PixelAt(x, y))) << x << "," << y;
    }
  }
}

// Colours at the edges of every 32-level band of each channel, and between
// them, against tables of several shapes: the search must give the nearest
// entry for every one of them.
TEST(DisplayToIndexed, NearestEntryAtBandEdgesForManyTables) {
  std::mt19937 random(11);
  std::vector<std::vector<Colour>> tables;
  // Only two entries, far apart, so most colours lie in a band that holds no entry at all.
  tables.push_back({kBlack, kWhite});
  std::vector<Colour> greys, edges, few, randomTable;
  for (unsigned v = 0; v < 256; ++v) greys.push_back(MakeColour(v, v, v));
  for (unsigned v : {0u, 31u, 32u, 63u, 64u, 127u, 128u, 224u, 255u})
    for (unsigned w : {0u, 32u, 255u}) edges.push_back(MakeColour(v, w, 255 - v));
  for (int i = 0; i < 5; ++i) few.push_back(random() & 0xFFFFFF);
  // Index 5 repeats index 1, which must be the one stored.
  few.push_back(few[1]);  // equal entries
  for (int i = 0; i < 256; ++i) randomTable.push_back(random() & 0xFFFFFF);
  tables.insert(tables.end(), {greys, edges, few, randomTable});

  std::vector<unsigned> levels;
  // Each band gives its first two levels, its middle pair and its last two: for band 1 these are
  // 32, 33, 47, 48, 62 and 63. That makes 48 levels a channel and 48 cubed = 110592 colours.
  for (unsigned band = 0; band < 8; ++band)
    for (unsigned offset : {0u, 1u, 15u, 16u, 30u, 31u}) levels.push_back(band * 32 + offset);
  std::vector<Colour> colours;
  for (unsigned r : levels)
    for (unsigned g : levels)
      for (unsigned b : levels) colours.push_back(MakeColour(r, g, b));

  for (const std::vector<Colour>& table : tables) {
    const int w = 48;
    // Divides without a remainder, 110592 / 48 = 2304, so every colour gets a pixel.
    const int h = static_cast<int>(colours.size()) / w;
    Bitmap frame(w, h);
    Bitmap screen(w, h, PixelFormat::Indexed8, table);
    for (int i = 0; i < w * h; ++i) frame.SetPixel(i % w, i / w, colours[static_cast<std::size_t>(i)]);
    screen.Draw(0, 0, frame);
    for (int i = 0; i < w * h; ++i)
      ASSERT_EQ(screen.Row(i / w)[i % w], testing::NearestByDefinition(table, colours[static_cast<std::size_t>(i)]))
          << "table of " << table.size() << ", colour " << std::hex << colours[static_cast<std::size_t>(i)];
  }
}

// The answers are kept in blocks of 8 x 8 x 8 colours: the first and last
// levels of every block along each channel, in every combination with random
// levels, and random colours, each against the search over the whole table,
// for tables of many shapes and for all three indexed depths.
TEST(DisplayToIndexed, NearestEntryOnEveryBlockBoundary) {
  std::mt19937 random(23);
  std::vector<std::vector<Colour>> tables;
  std::vector<Colour> randomTable, clustered, lattice, twins;
  for (int i = 0; i < 256; ++i) randomTable.push_back(random() & 0xFFFFFF);
  // 16 reds, 4 greens and 4 blues make 256 different entries inside a few neighbouring blocks.
  for (int i = 0; i < 256; ++i) clustered.push_back(MakeColour(100 + i % 16, 30 + (i / 16) % 4, 160 + i / 64));
  // Entries on block edges, so that distances tie on both sides of an edge.
  for (unsigned r = 0; r < 256; r += 36)
    for (unsigned g = 0; g < 256; g += 51)
      for (unsigned b = 7; b < 256; b += 64) lattice.push_back(MakeColour(r, g, b));
  // Red and green are multiples of 8, the first level of a block, and blue is 255 less a multiple
  // of 8, the last level of one. Entry 1, for example, is (8, 8, 247).
  for (int i = 0; i < 40; ++i) twins.push_back(MakeColour(8 * (i % 5), 8 * (i % 3), 255 - 8 * (i % 7)));
  // The last two tables are the extremes: a single entry that every colour must get, and no entry
  // at all.
  tables = {randomTable, clustered, lattice, twins, {kBlack}, {}};

  std::vector<Colour> colours;
  for (unsigned block = 0; block < 32; ++block)
    for (unsigned edge : {0u, 7u}) {
      // Gives the first and last level of a block: block 3 yields 24 and 31.
      const unsigned v = block * 8 + edge;
      const unsigned a = random() & 0xFF, b = random() & 0xFF;
      // The edge level goes through red, green and blue in turn while the other two channels are
      // random, then through all three at once.
      colours.push_back(MakeColour(v, a, b));
      colours.push_back(MakeColour(a, v, b));
      colours.push_back(MakeColour(a, b, v));
      colours.push_back(MakeColour(v, v, v));
      // The XOR jumps to the opposite edge of the same block: 24 becomes 31 and 31 becomes 24.
      colours.push_back(MakeColour(v, 255 - v, v ^ 0x07));
    }
  for (int i = 0; i < 4000; ++i) colours.push_back(random() & 0xFFFFFF);

  for (const std::vector<Colour>& table : tables) {
    for (PixelFormat format : {PixelFormat::Indexed8, PixelFormat::Indexed4, PixelFormat::Indexed1}) {
      // The number of entries an index of this depth can name: 256, 16 or 2.
      const std::size_t reachable = std::size_t{1} << BitsPerPixel(format);
      // The search by definition must see only reachable entries, or it could expect one that the
      // pixel cannot store. The screen below still gets the full table.
      const std::vector<Colour> usable(table.begin(), table.begin() + std::min(reachable, table.size()));
      const int w = 64;
      // Rounds up. The 320 edge colours and 4000 random ones make 4320, which takes 68 rows; the
      // last 32 pixels stay black and are not compared.
      const int h = static_cast<int>((colours.size() + w - 1) / w);
      Bitmap frame(w, h);
      for (std::size_t i = 0; i < colours.size(); ++i)
        frame.SetPixel(static_cast<int>(i % w), static_cast<int>(i / w), colours[i]);
      Bitmap screen(w, h, format, table);
      screen.Draw(0, 0, frame);
      for (std::size_t i = 0; i < colours.size(); ++i) {
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        // An empty table stores index 0, which reads black.
        const Colour expected = usable.empty() ? kBlack : usable[testing::NearestByDefinition(usable, colours[i])];
        // Compares colours, which works for all three depths but cannot tell equal entries apart.
        ASSERT_EQ(screen.PixelAt(x, y), expected) << "table of " << table.size() << ", depth " << BitsPerPixel(format)
                                                  << ", colour " << std::hex << colours[i];
        // Only at eight bits is a row byte the index itself, so here the exact index is checked as
        // well. An empty table is left out because it has no nearest entry.
        if (format == PixelFormat::Indexed8 && !usable.empty()) {
          ASSERT_EQ(screen.Row(y)[x], testing::NearestByDefinition(usable, colours[i])) << std::hex << colours[i];
        }
      }
    }
  }
}

TEST(BitmapRows, RowsArePaddedToFourBytes) {
  struct Case {
    PixelFormat format;
    int width;
    std::size_t stride;
  };
  // Strides are the pixel bits rounded up to 32: 33 one-bit pixels need 33 bits and take 8 bytes,
  // while five 24-bit pixels need 15 bytes and take 16.
  const Case cases[] = {
      {PixelFormat::Indexed1, 1, 4}, {PixelFormat::Indexed1, 33, 8}, {PixelFormat::Indexed4, 9, 8},
      {PixelFormat::Indexed8, 5, 8}, {PixelFormat::Masked16, 3, 8},  {PixelFormat::Rgb24, 3, 12},
      {PixelFormat::Rgb24, 5, 16},   {PixelFormat::Masked32, 3, 12}, {PixelFormat::Display, 7, 28},
  };
  for (const Case& c : cases) {
    const Bitmap b(c.width, 2, c.format);
    EXPECT_EQ(b.Stride(), c.stride) << BitsPerPixel(c.format) << " bpp, width " << c.width;
    // The difference is positive: row 1 follows row 0 directly in memory.
    EXPECT_EQ(b.Row(1) - b.Row(0), static_cast<std::ptrdiff_t>(c.stride));
  }
}

TEST(BitmapRows, NewBitmapsAreZeroAndNegativeSizesAreEmpty) {
  const Bitmap b(3, 2, PixelFormat::Indexed8, {0x123456, kWhite});
  // Zeroed pixels are index 0, so the new picture shows the first table entry rather than black.
  EXPECT_EQ(testing::PixelsOf(b), std::vector<Colour>(6, 0x123456u));
  // One negative side is enough to make the picture empty, and the width reads back as 0, not -4.
  const Bitmap negative(-4, 5);
  EXPECT_TRUE(negative.Empty());
  EXPECT_EQ(negative.Width(), 0);
  EXPECT_TRUE(Bitmap().Empty());
}

// Runs of 24-bit pixels of any length and start, read and written.
TEST(BitmapRows, TwentyFourBitRunsKeepEveryByte) {
  Bitmap rgb(11, 1, PixelFormat::Rgb24);
  // The values run from 1 to 225, all different and none zero, so a swapped byte shows and a zero
  // below can only mean an untouched one.
  for (int i = 0; i < 33; ++i) rgb.RowToWrite(0)[i] = static_cast<std::uint8_t>(7 * i + 1);
  const Bitmap display = rgb.ToDisplay();
  for (int x = 0; x < 11; ++x) {
    const std::uint8_t* p = rgb.Row(0) + 3 * x;
    EXPECT_EQ(display.PixelAt(x, 0), MakeColour(p[2], p[1], p[0])) << x;
  }
  // With three bytes a pixel the runs start at bytes 0, 3, 6 and 9, which covers every offset
  // within a four-byte word.
  for (int start = 0; start < 4; ++start) {
    Bitmap copy(11, 1, PixelFormat::Rgb24);
    copy.CopyRect({start, 0, 11 - start, 1}, display, {start, 0, 11 - start, 1});
    // Bytes before the run must still be zero; those from its start on must equal the original.
    for (int i = 0; i < 33; ++i) EXPECT_EQ(copy.Row(0)[i], i < 3 * start ? 0 : rgb.Row(0)[i]) << start << ": " << i;
  }
}

TEST(BitmapRows, ToDisplayConvertsEveryPixel) {
  Bitmap b(5, 3, PixelFormat::Masked16, {}, k565);
  // All of these survive 565 unchanged, so they can be compared exactly. 0x84 keeps 16 in five
  // bits, which widens to 128 + 4 = 0x84 again.
  const Colour colours[] = {kKeyColour, kWhite, kBlack, 0x00FF00, 0x840000};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, colours[(x + y) % 5]);
  const Bitmap d = b.ToDisplay();
  ASSERT_EQ(d.Format(), PixelFormat::Display);
  ASSERT_EQ(d.Width(), 5);
  ASSERT_EQ(d.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d.PixelAt(x, y), colours[(x + y) % 5]);
}

// --- rows and single pixels ----------------------------------------------------
//
// A run of pixels is read and written by the row kernels, one pixel by
// PixelAt and SetPixel; both must pack every format the same way, at any
// place in a row (the packed indices at every bit offset).

struct PackingCase {
  std::string name;
  PixelFormat format;
  // Empty for formats without a table, just as the masks stay empty for formats that do not use
  // them.
  std::vector<Colour> palette;
  ChannelMasks masks;
};

void PrintTo(const PackingCase& c, std::ostream* os) { *os << c.name; }

class PixelPacking : public ::testing::TestWithParam<PackingCase> {};

TEST_P(PixelPacking, RowsReadEveryStoredValueAsSinglePixelsDo) {
  const PackingCase& c = GetParam();
  // Not a multiple of 8, so packed rows end in the middle of a byte, and the row padding comes
  // into play at several depths.
  const int w = 45;
  Bitmap picture(w, 3, c.format, c.palette, c.masks);
  std::mt19937 random(7);
  // Any bytes at all: indices past the table, the fourth byte, bits outside
  // the masks.
  for (int y = 0; y < 3; ++y)
    for (std::size_t i = 0; i < picture.Stride(); ++i) picture.RowToWrite(y)[i] = static_cast<std::uint8_t>(random());
  // Every run stops two pixels before the end of the row, so 1-bit runs also end inside a byte, at
  // pixel 42. The odd starts make 4-bit runs begin in the low half of a byte.
  for (const int start : {0, 1, 3, 5}) {
    // Filled with a colour other than black, so that a pixel the copy skipped is not taken for an
    // index past the table, which reads black.
    Bitmap rows = testing::DisplayFrom(w, 3, std::vector<Colour>(3 * w, 0x0A0B0C));
    rows.CopyRect({start, 0, w - start - 2, 3}, picture, {start, 0, w - start - 2, 3});
    for (int y = 0; y < 3; ++y)
      for (int x = start; x < w - 2; ++x) ASSERT_EQ(rows.PixelAt(x, y), picture.PixelAt(x, y)) << start << " @" << x;
  }
}

TEST_P(PixelPacking, RowsStoreTheBytesSinglePixelsStore) {
  const PackingCase& c = GetParam();
  const int w = 45;
  std::mt19937 random(8);
  std::vector<Colour> colours(3 * w);
  for (Colour& colour : colours) colour = random() & 0xFFFFFFu;
  // Some colours of the table itself, which the nearest entry must find.
  for (std::size_t i = 0; i < c.palette.size() && i < colours.size(); i += 2) colours[i] = c.palette[i];
  const Bitmap source = testing::DisplayFrom(w, 3, colours);
  for (const int start : {0, 1, 3, 5}) {
    const int count = w - start - 2;
    // Both pictures start zeroed and get the same run by different routes, so any differing byte
    // comes from the way it was packed.
    Bitmap rows(w, 3, c.format, c.palette, c.masks);
    rows.CopyRect({start, 0, count, 3}, source, {start, 0, count, 3});
    Bitmap pixels(w, 3, c.format, c.palette, c.masks);
    for (int y = 0; y < 3; ++y)
      for (int x = start; x < start + count; ++x) pixels.SetPixel(x, y, source.PixelAt(x, y));
    // Goes over the whole stride, so pixels outside the run and the padding have to agree too; a
    // row kernel that writes past its run fails here.
    for (int y = 0; y < 3; ++y)
      for (std::size_t i = 0; i < rows.Stride(); ++i) ASSERT_EQ(rows.Row(y)[i], pixels.Row(y)[i]) << start << " @" << i;
  }
}

std::vector<Colour> TableOf(std::size_t n) {
  std::vector<Colour> table;
  // The multiplier is odd, so its products stay different after the cut to 24 bits and the table
  // holds no duplicates. Entry 0 is black.
  for (std::size_t i = 0; i < n; ++i) table.push_back(static_cast<Colour>((i * 0x2F1D37u) & 0xFFFFFFu));
  return table;
}

// The short tables make random bytes name entries that do not exist: with 40 entries, indices 40
// to 255 are past the end. "Masked16GapsAndZero" joins masks with gaps and a missing blue channel,
// and "Masked32Wide" has channels of 12, 12 and 8 bits that fill the whole word.
INSTANTIATE_TEST_SUITE_P(
    Formats, PixelPacking,
    ::testing::Values(PackingCase{"Indexed1", PixelFormat::Indexed1, kTwo, {}},
                      PackingCase{"Indexed1ShortTable", PixelFormat::Indexed1, {0x123456}, {}},
                      PackingCase{"Indexed4", PixelFormat::Indexed4, TableOf(16), {}},
                      PackingCase{"Indexed4ShortTable", PixelFormat::Indexed4, kThree, {}},
                      PackingCase{"Indexed8", PixelFormat::Indexed8, TableOf(256), {}},
                      PackingCase{"Indexed8ShortTable", PixelFormat::Indexed8, TableOf(40), {}},
                      PackingCase{"Masked16_555", PixelFormat::Masked16, {}, k555},
                      PackingCase{"Masked16_565", PixelFormat::Masked16, {}, k565},
                      PackingCase{"Masked16GapsAndZero", PixelFormat::Masked16, {}, {0xA000, 0x0F0F, 0}},
                      PackingCase{"Rgb24", PixelFormat::Rgb24, {}, {}},
                      PackingCase{"Masked32_101010", PixelFormat::Masked32, {}, k101010},
                      PackingCase{"Masked32Wide", PixelFormat::Masked32, {}, {0xFFF00000, 0x000FFF00, 0x000000FF}},
                      PackingCase{"Masked32DisplayMasks", PixelFormat::Masked32, {}, kDisplayMasks},
                      PackingCase{"Display", PixelFormat::Display, {}, {}}),
    casenames::ByName());

}  // namespace
}  // namespace gfx
