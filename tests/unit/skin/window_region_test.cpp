/*
 * Checks how a skin picture becomes one-pixel-high rectangles covering its opaque parts. One path
 * goes straight from bitmap to runs; the other first makes a mask of the window's size and takes
 * the runs from that. The expected lists are compared as vectors, so order counts: top to bottom,
 * then left to right, with equal rows left unmerged.
 */
#include "skin/window_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame_helpers.h"

namespace {

using frametest::Filled;
using Rects = std::vector<gfx::Rect>;

constexpr gfx::Colour kMagenta = gfx::kKeyColour;

// Draws a skin from rows of characters: '.' magenta, anything else opaque in a
// colour of its own.
gfx::Bitmap SkinFrom(const std::vector<const char*>& rows) {
  const int height = static_cast<int>(rows.size());
  // The first row sets the width: a longer row is cut, and a shorter one could be read past its
  // terminator, so keep the rows equal in length.
  const int width = height == 0 ? 0 : static_cast<int>(std::char_traits<char>::length(rows[0]));
  gfx::Bitmap skin(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char c = static_cast<unsigned char>(rows[y][x]);
      // For example 'a' is 97 and gives 97, 158, 167. Green is zero only when c is 255, where blue
      // is 249, so no character but the dot comes out magenta.
      skin.SetPixel(x, y, c == '.' ? kMagenta : gfx::MakeColour(c, 255 - c, (c * 7) & 0xFF));
    }
  return skin;
}

TEST(OpaqueRuns, SkinWithoutMagentaGivesWholeRows) {
  EXPECT_EQ(skin::OpaqueRuns(Filled(7, 3, gfx::kWhite)), (Rects{{0, 0, 7, 1}, {0, 1, 7, 1}, {0, 2, 7, 1}}));
}

TEST(OpaqueRuns, AllMagentaSkinGivesNoRectangles) { EXPECT_TRUE(skin::OpaqueRuns(Filled(7, 3, kMagenta)).empty()); }

TEST(OpaqueRuns, SinglePixelAmidMagenta) {
  gfx::Bitmap skin = Filled(20, 15, kMagenta);
  skin.SetPixel(5, 7, gfx::kBlack);
  EXPECT_EQ(skin::OpaqueRuns(skin), (Rects{{5, 7, 1, 1}}));
}

TEST(OpaqueRuns, ManyColoursInARowAreOneRun) {
  EXPECT_EQ(skin::OpaqueRuns(SkinFrom({"..abcdefg.", "AB..C....D"})),
            (Rects{{2, 0, 7, 1}, {0, 1, 2, 1}, {4, 1, 1, 1}, {9, 1, 1, 1}}));
}

TEST(OpaqueRuns, HolesSplitTheirRows) {
  EXPECT_EQ(skin::OpaqueRuns(SkinFrom({"#####", "#.#.#", "#####"})),
            (Rects{{0, 0, 5, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}, {4, 1, 1, 1}, {0, 2, 5, 1}}));
}

TEST(OpaqueRuns, NearMagentaIsOpaque) {
  gfx::Bitmap skin = Filled(4, 1, kMagenta);
  // One unit off in one channel is enough to be opaque, and the two differing neighbours still
  // join into one run of 2.
  skin.SetPixel(1, 0, gfx::MakeColour(254, 0, 255));
  skin.SetPixel(2, 0, gfx::MakeColour(255, 0, 254));
  EXPECT_EQ(skin::OpaqueRuns(skin), (Rects{{1, 0, 2, 1}}));
}

TEST(OpaqueRuns, EmptySkinGivesNoRectangles) {
  EXPECT_TRUE(skin::OpaqueRuns(gfx::Bitmap()).empty());
  EXPECT_TRUE(skin::OpaqueRuns(gfx::Bitmap(5, 0)).empty());
  EXPECT_TRUE(skin::OpaqueRuns(gfx::Bitmap(0, 5)).empty());
}

TEST(OpaqueRuns, IndexedSkinUsesItsTableColours) {
  // Entry 1 is magenta; entry 2 is magenta's neighbour and stays opaque.
  gfx::Bitmap skin(6, 2, gfx::PixelFormat::Indexed4, {gfx::kWhite, kMagenta, gfx::MakeColour(255, 0, 250)});
  for (int x = 0; x < 6; ++x) skin.SetPixel(x, 0, x < 2 || x == 5 ? kMagenta : gfx::kWhite);
  for (int x = 0; x < 6; ++x) skin.SetPixel(x, 1, x % 2 == 0 ? gfx::MakeColour(255, 0, 250) : kMagenta);
  EXPECT_EQ(skin::OpaqueRuns(skin), (Rects{{2, 0, 3, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}, {4, 1, 1, 1}}));
}

TEST(OpaqueRuns, SixteenBitMagentaIsTransparent) {
  // These masks leave five bits for red and blue, so magenta is stored as 31, 0, 31 and must widen
  // back to full 255s to match the key colour.
  gfx::Bitmap skin(5, 1, gfx::PixelFormat::Masked16, {}, {0xF800, 0x07E0, 0x001F});
  for (int x = 0; x < 5; ++x) skin.SetPixel(x, 0, x == 2 ? kMagenta : gfx::kBlack);
  EXPECT_EQ(skin::OpaqueRuns(skin), (Rects{{0, 0, 2, 1}, {3, 0, 2, 1}}));
}

TEST(OpaqueRuns, OtherFormatsAgreeWithTheirDisplayColours) {
  // The same picture in 24 bits and in 32 bits with masks.
  for (const gfx::PixelFormat format : {gfx::PixelFormat::Rgb24, gfx::PixelFormat::Masked32}) {
    gfx::Bitmap skin(4, 2, format, {}, {0xFF0000, 0x00FF00, 0x0000FF});
    // The other pixels keep the new bitmap's initial value, which must count as opaque.
    skin.SetPixel(0, 0, kMagenta);
    skin.SetPixel(3, 1, kMagenta);
    EXPECT_EQ(skin::OpaqueRuns(skin), (Rects{{1, 0, 3, 1}, {0, 1, 3, 1}}));
  }
}

TEST(SkinMask, HoldsOneByteAPixelZeroOnlyWhereTheSkinIsMagenta) {
  const gfx::Bitmap mask = skin::MakeMask(SkinFrom({"#.a", "..b"}), 3, 2);
  ASSERT_EQ(mask.Format(), gfx::PixelFormat::Indexed8);
  EXPECT_EQ(std::vector<std::uint8_t>(mask.Row(0), mask.Row(0) + 3), (std::vector<std::uint8_t>{1, 0, 1}));
  EXPECT_EQ(std::vector<std::uint8_t>(mask.Row(1), mask.Row(1) + 3), (std::vector<std::uint8_t>{0, 0, 1}));
}

// The window may be larger than the skin picture (an empty skin keeps the
// control's initial size): what the skin does not cover is opaque, and no
// pixel outside the picture is read.
TEST(SkinMask, TheWindowBeyondTheSkinIsOpaque) {
  // The skin is 2 x 1 in a 3 x 2 window: only x 1 of row 0 is a hole.
  EXPECT_EQ(skin::MaskRuns(skin::MakeMask(SkinFrom({"#."}), 3, 2)), (Rects{{0, 0, 1, 1}, {2, 0, 1, 1}, {0, 1, 3, 1}}));
  EXPECT_EQ(skin::MaskRuns(skin::MakeMask(gfx::Bitmap(), 4, 2)), (Rects{{0, 0, 4, 1}, {0, 1, 4, 1}}));
  EXPECT_TRUE(skin::MaskRuns(skin::MakeMask(SkinFrom({"##"}), 0, 5)).empty());
}

}  // namespace
