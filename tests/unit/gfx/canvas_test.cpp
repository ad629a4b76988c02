// Canvas operations: copy modes, clipping, fill and brush copy, on the display
// format and on targets of other formats.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/pixel_codec.h"
#include "gfx_test_util.h"
#include "case_names.h"

namespace gfx {
namespace {

using testing::DisplayFrom;
using testing::PixelsOf;

// Background colour for targets whose untouched pixels must be recognisable. Its three channels
// differ, and no colour made by ClipSource equals it, so a pixel that still holds it was not
// written by the copy.
constexpr Colour kMarker = 0x0A0B0C;
constexpr ChannelMasks k565{0xF800, 0x07E0, 0x001F};

// --- copy modes ---------------------------------------------------------------

struct ModeCase {
  // Also the last part of the generated test's name, so it has to be unique in the suite and made
  // of letters and digits.
  const char* name;
  CopyMode mode;
  // Colours are 0xRRGGBB. The target row is filled with target, and expected is the copied pixel
  // as PixelAt reads it back.
  Colour target, source, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. Hex lets a failure be read channel by channel.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name << std::hex << ": target " << c.target << " source " << c.source;
}

class CanvasCopyModes : public ::testing::TestWithParam<ModeCase> {};

// The target has two pixels and the copy covers the right one, so the left one shows whether the
// rectangle is respected.
TEST_P(CanvasCopyModes, CombineDisplayPixelsBitByBit) {
  const ModeCase& c = GetParam();
  Bitmap target = DisplayFrom(2, 1, {c.target, c.target});
  const Bitmap source = DisplayFrom(1, 1, {c.source});
  target.CopyRect({1, 0, 1, 1}, source, {0, 0, 1, 1}, c.mode);
  EXPECT_EQ(target.PixelAt(1, 0), c.expected);
  EXPECT_EQ(target.PixelAt(0, 0), c.target);  // outside the rectangle
  // Byte 7 is 4 * 1 + 3, the fourth byte of the pixel just written. Inverting all 32 bits of the
  // pixel would leave 0xFF here.
  EXPECT_EQ(target.Row(0)[7], 0) << "the fourth byte of a display pixel stays 0";
}

// Worked per byte: F0 & 3C = 30, F0F000 | 0F000F = FFF00F, and 123456 ^ FFFFFF = EDCBA9. White
// under SrcAnd and black under SrcPaint leave the target as it was, which is what drawing a sprite
// through a mask relies on. The last case has a white source, so a result that depended on the
// source would differ from the plain inverse of FF00FF.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasCopyModes,
    ::testing::Values(ModeCase{"SrcCopy", CopyMode::SrcCopy, 0x123456, 0xABCDEF, 0xABCDEF},
                      ModeCase{"SrcAnd", CopyMode::SrcAnd, 0xF0F0F0, 0x3C3C3C, 0x303030},
                      ModeCase{"SrcAndWhiteKeeps", CopyMode::SrcAnd, 0x123456, kWhite, 0x123456},
                      ModeCase{"SrcPaint", CopyMode::SrcPaint, 0xF0F000, 0x0F000F, 0xFFF00F},
                      ModeCase{"SrcPaintBlackKeeps", CopyMode::SrcPaint, 0x123456, kBlack, 0x123456},
                      ModeCase{"DstInvert", CopyMode::DstInvert, 0x123456, 0x000000, 0xEDCBA9},
                      ModeCase{"DstInvertIgnoresSource", CopyMode::DstInvert, kKeyColour, kWhite, 0x00FF00}),
    casenames::ByName());

TEST(CanvasCopyModes, SourceFourthBytesNeverReachTheTarget) {
  Bitmap source(1, 1);
  // Raw writes go past the colour interface, which takes three channels. Byte 0 is blue and byte 3
  // is the one that holds no colour.
  source.RowToWrite(0)[0] = 0x11;
  source.RowToWrite(0)[3] = 0xFF;  // a 32-bit picture may carry alpha here
  for (CopyMode mode : {CopyMode::SrcCopy, CopyMode::SrcAnd, CopyMode::SrcPaint}) {
    Bitmap target = DisplayFrom(1, 1, {kWhite});
    target.Draw(0, 0, source, mode);
    // The target's own fourth byte starts at 0, so copying or OR-ing whole 32-bit pixels would
    // turn it into 0xFF. DstInvert is not in the list because it takes nothing from the source.
    EXPECT_EQ(target.Row(0)[3], 0);
  }
}

TEST(CanvasCopyModes, DstInvertIgnoresTheSourceEntirely) {
  Bitmap target = DisplayFrom(3, 1, {kBlack, kWhite, 0x123456});
  // The source rectangle lies at 50,50 of a picture without pixels. Clipping against the source
  // would leave nothing to invert, so in this mode the target's bounds alone may limit the copy.
  target.CopyRect({0, 0, 3, 1}, Bitmap(), {50, 50, 3, 1}, CopyMode::DstInvert);  // no source pixels at all
  EXPECT_EQ(PixelsOf(target), (std::vector<Colour>{kWhite, kBlack, 0xEDCBA9}));
  // Drawing a picture onto its own canvas inverts it in place.
  target.Draw(0, 0, target, CopyMode::DstInvert);
  // Inverting twice gives the starting colours back: 0x123456 became 0xEDCBA9 and returns.
  EXPECT_EQ(PixelsOf(target), (std::vector<Colour>{kBlack, kWhite, 0x123456}));
}

// Targets of other formats combine as display colours and store the result in
// their own format.
TEST(CanvasCopyModes, OtherTargetFormatsStoreTheCombinedColour) {
  Bitmap sixteen(1, 1, PixelFormat::Masked16, {}, k565);
  sixteen.SetPixel(0, 0, kKeyColour);
  sixteen.Draw(0, 0, DisplayFrom(1, 1, {0xF0F0F0}), CopyMode::SrcAnd);
  // Red and blue: FF & F0 = F0, which keeps its top five bits as 30. Widening repeats the high
  // bits at the bottom, (30 << 3) | (30 >> 2) = 247 = F7. Green was 0 in the target and stays 0.
  EXPECT_EQ(sixteen.PixelAt(0, 0), 0xF700F7u);  // 0xF000F0 truncated to five bits and widened

  Bitmap tenBits(2, 1, PixelFormat::Masked32, {}, {0x3FF00000, 0x000FFC00, 0x000003FF});
  tenBits.Draw(0, 0, DisplayFrom(2, 1, {0x0000FF, 0x800001}));
  // Puts the four stored bytes together with the lowest first, so the channel positions can be
  // checked without going through PixelAt. The top byte is cast before the shift because 24 places
  // could otherwise reach the sign bit of an int.
  const auto raw = [&](int x) {
    const std::uint8_t* p = tenBits.Row(0) + 4 * x;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  };
  // FF << 2 = 3FC. The two low bits stay 0 and are not filled with copies of the high bits, unlike
  // the widening that PixelAt shows for 16-bit pixels.
  EXPECT_EQ(raw(0), 0x3FCu);  // eight bits go to the top of a ten-bit channel
  // Red 80 << 2 = 200, placed at bit 20, gives 20000000, and blue 01 << 2 = 4.
  EXPECT_EQ(raw(1), 0x20000004u);

  Bitmap indexed(2, 1, PixelFormat::Indexed8, {kBlack, kWhite, 0x808080});
  indexed.SetPixel(1, 0, 0x808080);
  // The inversion has to act on the colours and not on the stored indices: index 0 with its bits
  // flipped would be 255, far outside this three-entry table. Pixel 0 was never set and so holds
  // index 0, black.
  indexed.CopyRect({0, 0, 2, 1}, indexed, {0, 0, 2, 1}, CopyMode::DstInvert);
  EXPECT_EQ(indexed.Row(0)[0], 1);  // black inverts to white
  EXPECT_EQ(indexed.Row(0)[1], 2);  // 0x7F7F7F is nearest to 0x808080

  Bitmap rgb(1, 1, PixelFormat::Rgb24);
  rgb.SetPixel(0, 0, 0x0F0F0F);
  Bitmap source(1, 1, PixelFormat::Indexed1, {kBlack, 0xF00000});
  // In a 1-bit row the highest bit is the leftmost pixel, so 0x80 selects entry 1, F00000. OR-ed
  // with 0F0F0F this gives FF0F0F.
  source.RowToWrite(0)[0] = 0x80;
  rgb.Draw(0, 0, source, CopyMode::SrcPaint);
  EXPECT_EQ(rgb.PixelAt(0, 0), 0xFF0F0Fu);
}

TEST(CanvasCopyModes, CopyFromItselfReadsThePixelsBeforeTheCopy) {
  Bitmap row = DisplayFrom(5, 1, {1, 2, 3, 4, 5});
  // Source and target overlap, shifted right by one. Copying in place from left to right would
  // read pixels already overwritten and spread the first colour along the row as 1, 1, 1, 1, 1.
  row.CopyRect({1, 0, 4, 1}, row, {0, 0, 4, 1});
  EXPECT_EQ(PixelsOf(row), (std::vector<Colour>{1, 1, 2, 3, 4}));
  // Now the shift goes left and the pixels are combined. Working in place from right to left would
  // go wrong here: x = 3 becomes 3 | 4 = 7, and x = 2 would then give 2 | 7 instead of 2 | 3.
  // Together with the copy above, this rules out one fixed direction.
  row.CopyRect({0, 0, 4, 1}, row, {1, 0, 4, 1}, CopyMode::SrcPaint);
  EXPECT_EQ(PixelsOf(row), (std::vector<Colour>{1 | 1, 1 | 2, 2 | 3, 3 | 4, 4}));

  Bitmap column = DisplayFrom(1, 4, {1, 2, 3, 4});
  // The same overlap between rows: going from the top down in place would carry the first row into
  // all the others.
  column.CopyRect({0, 1, 1, 3}, column, {0, 0, 1, 3});
  EXPECT_EQ(PixelsOf(column), (std::vector<Colour>{1, 1, 2, 3}));

  // Two pixels share a byte at 4 bits, so a shift by one pixel is a shift by half a byte and
  // cannot be done as a move of whole bytes.
  Bitmap indexed(4, 1, PixelFormat::Indexed4, {kBlack, 0x111111, 0x222222, 0x333333});
  for (int x = 0; x < 4; ++x) indexed.SetPixel(x, 0, 0x111111u * static_cast<Colour>(x));
  indexed.CopyRect({1, 0, 3, 1}, indexed, {0, 0, 3, 1});
  EXPECT_EQ(PixelsOf(indexed), (std::vector<Colour>{kBlack, kBlack, 0x111111, 0x222222}));
}

// --- clipping -------------------------------------------------------------------

struct ClipCase {
  // Shown on failure through PrintTo and used as the test name, so it must be unique and free of
  // spaces and punctuation.
  std::string name;
  Rect dst;
  // A point is enough because the tests give the source rectangle the width and height of dst.
  // Copies are not scaled here.
  Point src;
};

// What a copy must give: pixels inside the rectangle and the target that have
// a source pixel get it; every other target pixel keeps its colour.
std::vector<Colour> ReferenceCopy(const Bitmap& target, const Bitmap& source, const Rect& dst, Point src) {
  // Starts from the target's present colours, so pixels skipped by the loops below keep them.
  std::vector<Colour> out = PixelsOf(target);
  for (int ty = 0; ty < target.Height(); ++ty) {
    for (int tx = 0; tx < target.Width(); ++tx) {
      // ox and oy are the pixel's offset inside the rectangle. They need 64 bits: with dst.top at
      // INT_MIN, 0 - dst.top is 2147483648, one more than an int holds.
      const std::int64_t ox = std::int64_t{tx} - dst.left, oy = std::int64_t{ty} - dst.top;
      // A zero or negative size needs no test of its own, since an offset of 0 or more is then
      // already past the width or height.
      if (ox < 0 || oy < 0 || ox >= dst.width || oy >= dst.height) continue;
      const std::int64_t sx = src.x + ox, sy = src.y + oy;
      if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
      // Pixels are numbered row by row, the order PixelsOf gives. The casts back to int lose
      // nothing because sx and sy were just checked against the source's size.
      out[static_cast<std::size_t>(ty * target.Width() + tx)] =
          source.PixelAt(static_cast<int>(sx), static_cast<int>(sy));
    }
  }
  return out;
}

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

// Red encodes the column and green the row, so (2, 0) is 0x301040 and a copy that is off by one
// shows which pixel it took. None of the nine is the key colour, which lets the brush and keyed
// copies be held to the same reference as a plain copy.
Bitmap ClipSource() {
  Bitmap s(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) s.SetPixel(x, y, MakeColour(0x10 * (x + 1), 0x10 * (y + 1), 0x40));
  return s;
}

class CanvasClipping : public ::testing::TestWithParam<ClipCase> {
 protected:
  // The target is larger than the 3 by 3 source in both directions, so a copy can run out of
  // source pixels while there is still target left.
  Bitmap Target(PixelFormat format) const {
    Bitmap t(5, 4, format);
    t.FillRect({0, 0, 5, 4}, kMarker);
    return t;
  }
};

TEST_P(CanvasClipping, CopyRectWritesOnlyPixelsWithASourcePixel) {
  const ClipCase& c = GetParam();
  const Bitmap source = ClipSource();
  for (PixelFormat format : {PixelFormat::Display, PixelFormat::Rgb24}) {
    Bitmap target = Target(format);
    // Taken before the copy, because the reference starts from the target's colours as they are
    // now.
    const std::vector<Colour> expected = ReferenceCopy(target, source, c.dst, c.src);
    target.CopyRect(c.dst, source, {c.src.x, c.src.y, c.dst.width, c.dst.height});
    EXPECT_EQ(PixelsOf(target), expected) << "target format " << BitsPerPixel(format);
  }
}

TEST_P(CanvasClipping, BrushCopyClipsTheSameWay) {
  const ClipCase& c = GetParam();
  const Bitmap source = ClipSource();
  Bitmap target = Target(PixelFormat::Display);
  const std::vector<Colour> expected = ReferenceCopy(target, source, c.dst, c.src);
  // The source holds no key pixel, so white must not appear anywhere. White in the result would
  // mean the brush was painted where there is no source pixel.
  target.BrushCopy(c.dst, source, {c.src.x, c.src.y, c.dst.width, c.dst.height}, kKeyColour, kWhite);
  EXPECT_EQ(PixelsOf(target), expected);
}

TEST_P(CanvasClipping, KeyedCopyClipsTheSameWay) {
  const ClipCase& c = GetParam();
  const Bitmap source = ClipSource();
  for (PixelFormat format : {PixelFormat::Display, PixelFormat::Rgb24}) {
    Bitmap target = Target(format);
    const std::vector<Colour> expected = ReferenceCopy(target, source, c.dst, c.src);
    // No source pixel equals the key, so a marker left inside the reference area is a clipping
    // error and not transparency.
    target.KeyedCopy(c.dst, source, {c.src.x, c.src.y, c.dst.width, c.dst.height}, kKeyColour);
    EXPECT_EQ(PixelsOf(target), expected) << "target format " << BitsPerPixel(format);
  }
}

// Cutting one side has to move the other. NegativeTargetOrigin loses two columns and a row, so
// target (0, 0) gets source (2, 1). NegativeSourceOrigin has no source for its first column and
// first two rows, so source (0, 0) lands on target (2, 3). In ExtremeOrigins left + width is
// INT_MAX + INT_MAX, which overflows if edges are computed as int.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasClipping,
    ::testing::Values(ClipCase{"Inside", {1, 1, 2, 2}, {1, 0}}, ClipCase{"WholeSource", {2, 1, 3, 3}, {0, 0}},
                      ClipCase{"NegativeTargetOrigin", {-2, -1, 3, 3}, {0, 0}},
                      ClipCase{"NegativeSourceOrigin", {1, 1, 3, 3}, {-1, -2}},
                      ClipCase{"BothNegative", {-1, -1, 4, 4}, {-1, -1}},
                      ClipCase{"PastSourceRightAndBottom", {0, 0, 5, 4}, {1, 2}},
                      ClipCase{"PastTargetRightAndBottom", {3, 2, 3, 3}, {0, 0}},
                      ClipCase{"WhollyOutsideSource", {0, 0, 2, 2}, {3, 0}},
                      ClipCase{"WhollyOutsideSourceNegative", {0, 0, 2, 2}, {-2, -5}},
                      ClipCase{"WhollyOutsideTarget", {5, 0, 2, 2}, {0, 0}},
                      ClipCase{"WhollyAboveTarget", {0, -3, 3, 3}, {0, 0}}, ClipCase{"ZeroWidth", {0, 0, 0, 3}, {0, 0}},
                      ClipCase{"ZeroHeight", {0, 0, 3, 0}, {0, 0}}, ClipCase{"NegativeWidth", {2, 0, -2, 3}, {0, 0}},
                      ClipCase{"NegativeHeight", {0, 2, 3, -1}, {0, 0}},
                      ClipCase{"HugeSize", {-1, -1, INT_MAX, INT_MAX}, {0, 0}},
                      ClipCase{"ExtremeOrigins", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}},
                      ClipCase{"ExtremeSourceOrigin", {0, 0, 3, 3}, {INT_MIN, INT_MIN}}),
    [](const auto& info) { return info.param.name; });

// Empty comes in several shapes: no size given, zero width with a height, and negative sizes. A
// default-made picture also serves as the target, where there is no row to write to.
TEST(CanvasClipping, AnEmptySourceOrTargetChangesNothing) {
  Bitmap target = DisplayFrom(2, 1, {kMarker, kMarker});
  target.CopyRect({0, 0, 2, 1}, Bitmap(), {0, 0, 2, 1});
  target.BrushCopy({0, 0, 2, 1}, Bitmap(0, 5), {0, 0, 2, 1}, kKeyColour, kWhite);
  target.KeyedCopy({0, 0, 2, 1}, Bitmap(0, 5), {0, 0, 2, 1}, kKeyColour);
  target.Draw(0, 0, Bitmap(-3, -3));
  EXPECT_EQ(PixelsOf(target), (std::vector<Colour>(2, kMarker)));

  Bitmap empty;
  empty.Draw(0, 0, target);
  empty.FillRect({0, 0, 10, 10}, kWhite);
  // DstInvert does not look at the source, so the empty target alone has to stop this call.
  empty.Draw(0, 0, target, CopyMode::DstInvert);
  EXPECT_TRUE(empty.Empty());
}

TEST(CanvasClipping, DrawPlacesTheWholeSourceAndCutsWhatFallsOutside) {
  Bitmap target(6, 2);
  target.FillRect({0, 0, 6, 2}, kMarker);
  const Bitmap sprite = DisplayFrom(8, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  // Sprite pixel x lands on x - 5, so 1 to 5 are cut, 6 lands on column 0 and 8 on column 2. Row 0
  // and the columns after the sprite keep the marker.
  target.Draw(-5, 1, sprite);  // a sprite five pixels off the left edge
  EXPECT_EQ(PixelsOf(target), (std::vector<Colour>{kMarker, kMarker, kMarker, kMarker, kMarker, kMarker, 6, 7, 8,
                                                   kMarker, kMarker, kMarker}));
}

// --- fill -----------------------------------------------------------------------

TEST(CanvasFillRect, FillsTheClippedRectangleWithTheColour) {
  Bitmap b = DisplayFrom(3, 2, {1, 2, 3, 4, 5, 6});
  // Columns -1 to 1 and rows 1 to 5 are cut to columns 0 and 1 of row 1. Pixels 4 and 5 are
  // replaced and 6 stays.
  b.FillRect({-1, 1, 3, 5}, 0xFF123456);  // bits above the colour are not stored
  EXPECT_EQ(PixelsOf(b), (std::vector<Colour>{1, 2, 3, 0x123456, 0x123456, 6}));
  EXPECT_EQ(b.Row(1)[3], 0);
  // Zero and negative sizes fill nothing. A negative height must not be taken as a rectangle
  // reaching the other way.
  b.FillRect({0, 0, 0, 2}, kWhite);
  b.FillRect({0, 0, 2, -1}, kWhite);
  EXPECT_EQ(PixelsOf(b)[0], 1u);
}

TEST(CanvasFillRect, StoresTheBrushInTheTargetsFormat) {
  Bitmap indexed(3, 1, PixelFormat::Indexed4, {kBlack, kWhite, 0xFF0000});
  // The colour is not in the table and is stored as its nearest entry, FF0000. The fill starts in
  // the middle of the first byte, so pixel 0, which shares that byte, has to survive.
  indexed.FillRect({1, 0, 5, 1}, 0xE01010);
  EXPECT_EQ(PixelsOf(indexed), (std::vector<Colour>{kBlack, 0xFF0000, 0xFF0000}));

  Bitmap sixteen(2, 1, PixelFormat::Masked16, {}, k565);
  sixteen.FillRect({0, 0, 2, 1}, kKeyColour);
  // Full red and blue survive five bits: 31 widens to (31 << 3) | (31 >> 2) = 255, so the key
  // colour is still recognised after being stored.
  EXPECT_TRUE(sixteen.IsKeyColour(1, 0));
}

// --- brush copy -------------------------------------------------------------------

TEST(CanvasBrushCopy, ReplacesOnlyExactKeyColourPixels) {
  const Bitmap sprite =
      DisplayFrom(5, 1, {kKeyColour, MakeColour(254, 0, 255), kBlack, kWhite, MakeColour(255, 0, 254)});
  Bitmap target(5, 1);
  // The last two arguments are the colour to look for and the brush put in its place. The two near
  // misses differ from the key by one step in red or blue and must be copied as they are.
  target.BrushCopy({0, 0, 5, 1}, sprite, {0, 0, 5, 1}, kKeyColour, 0x00FF00);
  EXPECT_EQ(PixelsOf(target),
            (std::vector<Colour>{0x00FF00, MakeColour(254, 0, 255), kBlack, kWhite, MakeColour(255, 0, 254)}));
}

TEST(CanvasBrushCopy, TheFourthByteOfASourcePixelIsNotPartOfItsColour) {
  Bitmap sprite(2, 1);
  sprite.SetPixel(0, 0, kKeyColour);
  sprite.SetPixel(1, 0, 0x123456);
  sprite.RowToWrite(0)[3] = 0xFF;  // alpha of a 32-bit picture
  sprite.RowToWrite(0)[7] = 0x80;
  Bitmap target(2, 1);
  // Compared as a whole 32-bit value, the first pixel would be FFFF00FF and would not match the
  // key.
  target.BrushCopy({0, 0, 2, 1}, sprite, {0, 0, 2, 1}, kKeyColour, kBlack);
  EXPECT_EQ(PixelsOf(target), (std::vector<Colour>{kBlack, 0x123456}));
  EXPECT_EQ(target.Row(0)[7], 0);
}

TEST(CanvasBrushCopy, ComparesSourcePixelsAfterConversion) {
  Bitmap sixteen(2, 1, PixelFormat::Masked16, {}, {0x7C00, 0x03E0, 0x001F});
  sixteen.SetPixel(0, 0, kKeyColour);
  // 240 keeps its top five bits as 30 and widens to 247, or F7, so this pixel is near the key but
  // not equal to it.
  sixteen.SetPixel(1, 0, MakeColour(240, 0, 255));  // reads 0xF700FF
  Bitmap indexed(2, 1, PixelFormat::Indexed8, {MakeColour(254, 0, 255), kKeyColour});
  // The raw indices put the key, entry 1, in the first pixel and the near miss, entry 0, in the
  // second. That matches the 16-bit picture, so one loop can check both.
  indexed.RowToWrite(0)[0] = 1;
  indexed.RowToWrite(0)[1] = 0;
  for (const Bitmap* source : {&sixteen, &indexed}) {
    Bitmap target(2, 1);
    target.BrushCopy({0, 0, 2, 1}, *source, {0, 0, 2, 1}, kKeyColour, kBlack);
    EXPECT_EQ(target.PixelAt(0, 0), kBlack);
    EXPECT_EQ(target.PixelAt(1, 0), source->PixelAt(1, 0));
  }
}

TEST(CanvasBrushCopy, ReplacesWhicheverColourItIsGiven) {
  Bitmap target(3, 1, PixelFormat::Rgb24);
  // With black as the colour to replace, the usual key colour is copied like any other, and 010101
  // is not close enough to count as black.
  target.BrushCopy({0, 0, 3, 1}, DisplayFrom(3, 1, {kBlack, kKeyColour, 0x010101}), {0, 0, 3, 1}, kBlack, kWhite);
  EXPECT_EQ(PixelsOf(target), (std::vector<Colour>{kWhite, kKeyColour, 0x010101}));
}

// --- keyed copy ---------------------------------------------------------------

TEST(CanvasKeyedCopy, KeyColourPixelsLeaveTheTargetAndAllOthersReplaceIt) {
  const Bitmap sprite =
      DisplayFrom(6, 1, {kKeyColour, MakeColour(254, 0, 255), kBlack, kWhite, MakeColour(255, 0, 254), kKeyColour});
  Bitmap target = DisplayFrom(6, 1, {1, 2, 3, 4, 5, 6});
  // Key pixels stand at both ends of the sprite, so the first and last target pixels have to keep
  // 1 and 6. Black is copied like other colours and does not count as transparent.
  target.KeyedCopy({0, 0, 6, 1}, sprite, {0, 0, 6, 1}, kKeyColour);
  EXPECT_EQ(PixelsOf(target),
            (std::vector<Colour>{1, MakeColour(254, 0, 255), kBlack, kWhite, MakeColour(255, 0, 254), 6}));
}

TEST(CanvasKeyedCopy, ComparesWholeColoursAfterConversionAndIgnoresTheFourthByte) {
  Bitmap display(2, 1);
  display.SetPixel(0, 0, kKeyColour);
  display.SetPixel(1, 0, 0x123456);
  display.RowToWrite(0)[3] = 0xFF;  // alpha of a 32-bit picture: still magenta
  display.RowToWrite(0)[7] = 0x80;
  Bitmap sixteen(2, 1, PixelFormat::Masked16, {}, {0x7C00, 0x03E0, 0x001F});
  sixteen.SetPixel(0, 0, kKeyColour);
  sixteen.SetPixel(1, 0, MakeColour(240, 0, 255));  // reads 0xF700FF
  Bitmap indexed(2, 1, PixelFormat::Indexed8, {MakeColour(254, 0, 255), kKeyColour});
  indexed.RowToWrite(0)[0] = 1;
  indexed.RowToWrite(0)[1] = 0;
  for (const Bitmap* source : {&display, &sixteen, &indexed}) {
    Bitmap target = DisplayFrom(2, 1, {kMarker, kMarker});
    target.KeyedCopy({0, 0, 2, 1}, *source, {0, 0, 2, 1}, kKeyColour);
    EXPECT_EQ(target.PixelAt(0, 0), kMarker);
    EXPECT_EQ(target.PixelAt(1, 0), source->PixelAt(1, 0));
    // Byte 7 belongs to the second pixel, which was copied. For the display sprite this shows that
    // its 0x80 was left behind.
    EXPECT_EQ(target.Row(0)[7], 0);
  }
}

// A sprite of another format goes onto a display target in chunks of
// converted pixels; one wider than a chunk must end each row where it ends,
// leaving the target's pixels after it as they were.
TEST(CanvasKeyedCopy, ASpriteWiderThanAChunkOfAnotherFormatEndsWhereItEnds) {
  std::vector<Colour> table;
  // Entry 9 is the key colour, so an 8-bit sprite can store it exactly. Other colours go to the
  // nearest entry.
  for (unsigned i = 0; i < 256; ++i) table.push_back(i == 9 ? kKeyColour : MakeColour(i, 255 - i, i / 2));
  for (PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Indexed8}) {
    Bitmap sprite(300, 2, format, format == PixelFormat::Indexed8 ? table : std::vector<Colour>{});
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 300; ++x)
        sprite.SetPixel(x, y, x % 7 == 3 ? kKeyColour : MakeColour(x & 0xFF, 255 - (x & 0xFF), 40 * y));
    // The 20 columns to the right of the sprite are there to catch a row that runs on past its
    // end.
    Bitmap target(320, 2);
    target.FillRect({0, 0, 320, 2}, kMarker);
    target.KeyedCopy({0, 0, 300, 2}, sprite, {0, 0, 300, 2}, kKeyColour);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 320; ++x) {
        // The width is tested first so that the sprite is not read outside its bounds. The
        // expected colour is read back from the sprite because an 8-bit one may hold a nearest
        // entry instead of the colour that was set.
        const Colour expected = x < 300 && !sprite.IsKeyColour(x, y) ? sprite.PixelAt(x, y) : kMarker;
        ASSERT_EQ(target.PixelAt(x, y), expected) << BitsPerPixel(format) << "-bit sprite at " << x << "," << y;
      }
  }
}

// Same-format copies go row by row as bytes; what they give must be what a
// copy through display colours gives.
TEST(CanvasPlainCopy, SameFormatRowsAreCopiedExactly) {
  std::vector<Colour> table;
  for (unsigned i = 0; i < 256; ++i) table.push_back(MakeColour(i, 255 - i, (i * 7) & 0xFF));
  std::vector<Colour> withTwin = table;
  withTwin[200] = withTwin[3];  // index 200 stores as 3
  // The first table has 256 different colours, so each index leads back to itself. In the second,
  // 200 and 3 are the same colour, and copying bytes would keep 200 where storing by colour gives
  // 3.
  for (const std::vector<Colour>* palette : {&table, &withTwin}) {
    Bitmap source(9, 2, PixelFormat::Indexed8, *palette);
    // The last pixel is 8 * 25 = 200, so the doubled entry occurs in this row as well as in the
    // one below.
    for (int x = 0; x < 9; ++x) source.RowToWrite(0)[x] = static_cast<std::uint8_t>(x * 25);
    source.RowToWrite(1)[4] = 200;
    Bitmap target(9, 2, PixelFormat::Indexed8, *palette);
    target.CopyRect({0, 0, 9, 2}, source, {0, 0, 9, 2});
    Bitmap viaDisplay(9, 2, PixelFormat::Indexed8, *palette);
    // The way through display colours is the reference. Raw indices are compared below because
    // PixelAt gives the same colour for 200 and 3 and would hide a difference.
    viaDisplay.Draw(0, 0, source.ToDisplay());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 9; ++x) EXPECT_EQ(target.Row(y)[x], viaDisplay.Row(y)[x]) << x << "," << y;
  }
  Bitmap rgb(7, 1, PixelFormat::Rgb24);
  for (int x = 0; x < 7; ++x) rgb.SetPixel(x, 0, 0x010203u * static_cast<Colour>(x + 1));
  Bitmap copy(9, 1, PixelFormat::Rgb24);
  // Source columns 1 to 5 go to columns 2 to 6, so the first copied pixel is 2 * 010203 = 020406.
  // The zeros on both sides show that the run starts and ends on the right bytes.
  copy.CopyRect({2, 0, 5, 1}, rgb, {1, 0, 5, 1});
  EXPECT_EQ(PixelsOf(copy), (std::vector<Colour>{0, 0, 0x020406, 0x030609, 0x04080C, 0x050A0F, 0x060C12, 0, 0}));
}

// Between two full tables that differ, an index means another colour: a part
// of one picture copied onto the other (wider than a chunk of converted
// pixels) takes the target table's nearest entry to each source colour.
TEST(CanvasPlainCopy, APartOfAn8BitPictureOntoAnotherTableStoresTheNearestEntries) {
  std::vector<Colour> first, second;
  for (unsigned i = 0; i < 256; ++i) {
    first.push_back(MakeColour(i, 255 - i, (i * 7) & 0xFF));
    second.push_back(MakeColour((i * 13) & 0xFF, i, 255 - i));
  }
  Bitmap source(300, 2, PixelFormat::Indexed8, first);
  // The index wraps at 256, so x = 86 in row 0 stores 258 - 256 = 2, and one row runs through the
  // table more than once.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 300; ++x) source.RowToWrite(y)[x] = static_cast<std::uint8_t>(3 * x + y);
  Bitmap target(300, 2, PixelFormat::Indexed8, second);
  target.CopyRect({4, 0, 290, 2}, source, {2, 0, 290, 2});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 300; ++x) {
      // Columns 2 to 291 of the source land on 4 to 293, hence x - 2. Outside that range the
      // target still has the index 0 it was created with.
      const unsigned expected = x >= 4 && x < 294 ? testing::NearestByDefinition(second, source.PixelAt(x - 2, y)) : 0;
      ASSERT_EQ(target.Row(y)[x], expected) << x << "," << y;
    }
}

// Runs of every length and start through the 24-bit and display kernels, at
// every level of them the processor offers.
class CanvasRowKernels : public ::testing::TestWithParam<detail::RowKernels> {
 protected:
  // The chosen level outlives the test, so later tests would run with it. This goes back to the
  // highest level the processor accepts, trying Ssse3 first and stopping at the first success. It
  // also runs after a skipped test.
  void TearDown() override {
    for (auto level : {detail::RowKernels::Ssse3, detail::RowKernels::Plain})
      if (detail::UseRowKernelsForTesting(level)) break;
  }
};

INSTANTIATE_TEST_SUITE_P(Levels, CanvasRowKernels,
                         ::testing::Values(detail::RowKernels::Plain, detail::RowKernels::Ssse3), [](const auto& info) {
                           switch (info.param) {
                             case detail::RowKernels::Plain: return "Plain";
                             case detail::RowKernels::Ssse3: return "Ssse3";
                           }
                           // Reached if the parameter matches no case, so the function still
                           // returns a name for a level added to the enum later.
                           return "Unknown";
                         });

TEST_P(CanvasRowKernels, TrueColourRowsOfEveryLengthAndStart) {
  // The call both selects the level and reports whether the processor has it. Without the skip,
  // the Ssse3 run would repeat whichever level was active before and pass without testing anything
  // new.
  if (!detail::UseRowKernelsForTesting(GetParam())) GTEST_SKIP() << "not offered by this processor";
  const int w = 70;
  Bitmap display(w, 1);
  for (int x = 0; x < w; ++x) display.SetPixel(x, 0, MakeColour(x * 3, 255 - x, x ^ 0x5A));
  // A fourth byte that must vanish on the way through 24 bits and back. The check on back's fourth
  // bytes would find it.
  display.RowToWrite(0)[3] = 0xEE;
  // Every length up to 40 (the 4-, 8- and 16-pixel loops and their tails, the
  // 18-pixel edge of the 24-bit vector loop), then sparser; each from the
  // first few starts and ending at the row's end, where a read or write past
  // the run leaves the picture.
  for (int length = 0; length <= w; length += length < 40 ? 1 : 1 + length / 7)
    for (const int start : {0, 1, 2, 3, 4, w - length}) {
      // After 40 the lengths are 46, 53, 61 and 70, so the full row is included. Longer runs do
      // not fit from the later starts and are dropped here.
      if (start + length > w) continue;
      Bitmap rgb(w, 1, PixelFormat::Rgb24);
      rgb.CopyRect({start, 0, length, 1}, display, {start, 0, length, 1});
      // A marker background and not black, so that a write beyond the run in the second copy shows
      // up. In the first copy, the fresh black 24-bit picture does the same job.
      Bitmap back = DisplayFrom(w, 1, std::vector<Colour>(w, kMarker));
      back.CopyRect({start, 0, length, 1}, rgb, {start, 0, length, 1});
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= start && x < start + length;
        ASSERT_EQ(rgb.PixelAt(x, 0), inside ? display.PixelAt(x, 0) : kBlack) << start << "+" << length << " @" << x;
        ASSERT_EQ(back.PixelAt(x, 0), inside ? display.PixelAt(x, 0) : kMarker) << start << "+" << length << " @" << x;
        ASSERT_EQ(back.Row(0)[4 * x + 3], 0);
      }
    }
}

// Display rows copied onto display rows go through the vector copy eight
// pixels at a time and then one by one: every stored fourth byte (alpha of a
// 32-bit picture) must be cleared in both parts.
TEST_P(CanvasRowKernels, DisplayCopyClearsEveryFourthByte) {
  if (!detail::UseRowKernelsForTesting(GetParam())) GTEST_SKIP() << "not offered by this processor";
  // Nine pixels are one step of eight and a single pixel left over, so both parts of the copy run.
  Bitmap source(9, 1);
  for (int x = 0; x < 9; ++x) source.SetPixel(x, 0, MakeColour(x * 20, 200 - x, 7 * x));
  // Set after SetPixel, so that nothing it stores can replace these bytes. The values F0 to F8
  // differ, so a byte that leaks through shows which pixel it came from.
  for (int x = 0; x < 9; ++x) source.RowToWrite(0)[4 * x + 3] = static_cast<std::uint8_t>(0xF0 + x);
  Bitmap target(9, 1);
  target.Draw(0, 0, source);
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(target.PixelAt(x, 0), source.PixelAt(x, 0)) << x;
    EXPECT_EQ(target.Row(0)[4 * x + 3], 0) << x;
  }
}

}  // namespace
}  // namespace gfx
