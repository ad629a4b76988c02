// The fourth byte of display pixels: a picture promises it is 0 everywhere only
// while nothing could have written anything else there, copies onto display
// pixels move such pictures as plain bytes and clear the byte of all others,
// and ConvertToDisplay makes any picture one that promises it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "case_names.h"
#include "gfx/bitmap.h"
#include "gfx_test_util.h"

namespace gfx {
namespace {

// Every channel formula in ColourAt stays within a byte at this size: red reaches 20 * 10 + 2 =
// 202, green falls to 200 - 90 = 110 and blue reaches 62 + 10 = 72. A larger width or height can
// break that.
constexpr int kW = 11, kH = 3;

// Red alone tells all 33 pixels apart, since y stays below the step of 20, so a pixel copied from
// the wrong place shows. No colour is white, which serves as background below.
Colour ColourAt(int x, int y) { return MakeColour(20 * x + y, 200 - 9 * x, 31 * y + x); }

// Needs four-byte pixels: byte 4 * x + 3 of a row means nothing for narrower formats.
bool FourthBytesAreZero(const Bitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Row(y)[4 * x + 3] != 0) return false;
  return true;
}

Bitmap Colours(PixelFormat format = PixelFormat::Display) {
  // Masked32 is given the display masks so that its bytes lie exactly as display pixels do, which
  // lets Scribble and the byte check above work on both formats.
  Bitmap b(kW, kH, format, {}, format == PixelFormat::Masked32 ? kDisplayMasks : ChannelMasks{});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) b.SetPixel(x, y, ColourAt(x, y));
  return b;
}

// Touches no colour byte. The set top bit keeps each value non-zero, even at x = 0, so a
// carried-over byte cannot pass for a cleared one; width 11 gives 0x80 to 0x8A.
void Scribble(std::uint8_t* row, int width) {
  for (int x = 0; x < width; ++x) row[4 * x + 3] = static_cast<std::uint8_t>(0x80 | x);
}

// Display pixels of the colours above whose fourth bytes hold something else.
Bitmap ScribbledOver(PixelFormat format = PixelFormat::Display) {
  Bitmap b = Colours(format);
  // The bytes go in through RowToWrite, which is also what makes the picture stop promising zero
  // fourth bytes.
  for (int y = 0; y < kH; ++y) Scribble(b.RowToWrite(y), kW);
  return b;
}

// Memory of someone else's, the same pixels.
struct Foreign {
  // 132 zeroed bytes: three rows of 44 with no padding, matching the stride given to the picture.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4 * kW * kH);
  // The shared pointer handed over holds an unrelated int, so it does not keep `bytes` alive. The
  // Foreign object has to outlive every picture made from it.
  Bitmap Picture() { return Bitmap(Bitmap::Borrowed{}, kW, kH, 4 * kW, bytes.data(), std::make_shared<int>(0)); }
};

// --- a copy never takes the fourth byte of a picture that does not promise it

struct SourceCase {
  std::string name;
  // Builds the source; `keep` holds what its memory belongs to.
  std::function<Bitmap(std::shared_ptr<void>& keep)> make;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class FourthByteOfTheSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(FourthByteOfTheSource, NeverReachesADisplayTarget) {
  // Declared before the source, hence destroyed after it: borrowed pixels stay valid as long as
  // the picture that points at them.
  std::shared_ptr<void> keep;
  const Bitmap source = GetParam().make(keep);
  // Checks the case itself first. A source that promised zeros while holding others could rightly
  // be copied as plain bytes, and the failures below would then blame the copy.
  ASSERT_FALSE(source.FourthBytesClear() && !FourthBytesAreZero(source)) << "a promise broken by the source itself";
  // A target that promises it, so the copy must keep the promise true.
  Bitmap whole(kW, kH);
  whole.Draw(0, 0, source);
  // A white background shows whether the partial copy below stays inside its rectangle.
  Bitmap part = testing::DisplayFrom(kW, kH, std::vector<Colour>(kW * kH, kWhite));
  // Rectangles are x, y, width, height. Target pixel (2, 1) takes source pixel (1, 0) and the last
  // one, (8, 2), takes (7, 1), hence the offset of one in the expected colours.
  part.CopyRect({2, 1, 7, 2}, source, {1, 0, 7, 2});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(whole.PixelAt(x, y), ColourAt(x, y)) << x << "," << y;
      const bool inside = x >= 2 && x < 9 && y >= 1;
      ASSERT_EQ(part.PixelAt(x, y), inside ? ColourAt(x - 1, y - 1) : kWhite) << x << "," << y;
    }
  EXPECT_TRUE(FourthBytesAreZero(whole));
  EXPECT_TRUE(FourthBytesAreZero(part));
  // Drawing from a source that promises nothing must not cost the target its own promise.
  EXPECT_TRUE(whole.FourthBytesClear());
}

// Every maker has to return the colours of ColourAt at full size, since the test compares against
// them; only the fourth bytes and the way they got there differ.
INSTANTIATE_TEST_SUITE_P(
    Sources, FourthByteOfTheSource,
    ::testing::Values(SourceCase{"RowsWritten", [](auto&) { return ScribbledOver(); }},
                      SourceCase{"Masked32OfDisplayMasks", [](auto&) { return ScribbledOver(PixelFormat::Masked32); }},
                      SourceCase{"CopyOfRowsWritten", [](auto&) { return Bitmap(ScribbledOver()); }},
                      SourceCase{"DrawnOnAfterRowsWritten",
                                 [](auto&) {
                                   // Drawing on a part does not make the rest clear.
                                   Bitmap b = ScribbledOver();
                                   // Paints the colour already there, so the expected picture
                                   // stays the same while 32 of the 33 pixels keep their scribbled
                                   // byte.
                                   b.FillRect({0, 0, 1, 1}, ColourAt(0, 0));
                                   return b;
                                 }},
                      SourceCase{"RowsWrittenAfterConversion",
                                 [](auto&) {
                                   Bitmap b = Colours(PixelFormat::Rgb24);
                                   b.ConvertToDisplay();
                                   // The conversion has just earned the promise; taking a row
                                   // afterwards must withdraw it, even though only one row of
                                   // three is changed.
                                   Scribble(b.RowToWrite(1), kW);
                                   return b;
                                 }},
                      SourceCase{"Borrowed",
                                 [](std::shared_ptr<void>& keep) {
                                   auto memory = std::make_shared<Foreign>();
                                   // Hands the memory to the test, as the local pointer ends with
                                   // this function.
                                   keep = memory;
                                   Bitmap b = memory->Picture();
                                   b.Draw(0, 0, Colours());
                                   // Has to follow the Draw, which would clear these bytes. The
                                   // write goes straight to the memory, so the picture gets no
                                   // notice of it.
                                   for (int y = 0; y < kH; ++y) Scribble(memory->bytes.data() + 4 * kW * y, kW);
                                   return b;
                                 }},
                      SourceCase{"BorrowedWrittenPastItsConversion",
                                 [](std::shared_ptr<void>& keep) {
                                   // Cleared in place, but the owner may write there again.
                                   auto memory = std::make_shared<Foreign>();
                                   keep = memory;
                                   Bitmap b = memory->Picture();
                                   b.Draw(0, 0, ScribbledOver());
                                   b.ConvertToDisplay();
                                   for (int y = 0; y < kH; ++y) Scribble(memory->bytes.data() + 4 * kW * y, kW);
                                   return b;
                                 }},
                      SourceCase{"SharedPartOfRowsWritten",
                                 [](auto&) {
                                   const Bitmap shared = ScribbledOver().InSharedMemory();
                                   // The returned picture is used after `shared` has ended.
                                   return *shared.SharedPart({0, 0, kW, kH});
                                 }},
                      SourceCase{"SharedPartWrittenThroughAnother",
                                 [](auto&) {
                                   Bitmap shared = Colours().InSharedMemory();
                                   Bitmap part = *shared.SharedPart({0, 0, kW, kH});
                                   // The part already exists and its bytes are still zero; the
                                   // writes go through the other picture, so the part can only
                                   // find them in the memory they share.
                                   for (int y = 0; y < kH; ++y) Scribble(shared.RowToWrite(y), kW);
                                   return part;
                                 }}),
    casenames::ByName());

// --- pictures made and drawn through the API promise it, and keep it -------

TEST(FourthBytePromise, HeldByEveryPictureTheApiWroteAndLostByRawRows) {
  // The second expectation is an implication: it demands zero bytes only of a picture that
  // promises them.
  const auto check = [](const Bitmap& b, bool promises, const char* what) {
    EXPECT_EQ(b.FourthBytesClear(), promises) << what;
    EXPECT_TRUE(!b.FourthBytesClear() || FourthBytesAreZero(b)) << what;
  };
  Bitmap made(kW, kH);
  check(made, true, "made zeroed");
  // The set top byte here and in the next line would land in the fourth byte if a colour were
  // stored as a whole word.
  made.FillRect({1, 1, 3, 2}, 0xFF123456);
  made.SetPixel(0, 0, 0xFFFFFFFF);
  // Combining whole words with OR would carry the source's 0x80 and up into the target.
  made.CopyRect({0, 0, kW, kH}, ScribbledOver(), {0, 0, kW, kH}, CopyMode::SrcPaint);
  made.CopyRect({3, 0, 5, 3}, ScribbledOver(), {0, 0, 5, 3});
  made.KeyedCopy({0, 0, 4, 3}, ScribbledOver(), {0, 0, 4, 3}, kKeyColour);
  made.BrushCopy({0, 0, 4, 3}, ScribbledOver(), {0, 0, 4, 3}, ColourAt(1, 1), 0xFF000000);
  // The source overlaps the target and runs one column and one row past the picture.
  made.CopyRect({0, 0, kW, kH}, made, {1, 1, kW, kH});
  // Inverting whole words would turn each zero fourth byte into 0xFF.
  made.CopyRect({0, 0, kW, kH}, Bitmap(), {0, 0, kW, kH}, CopyMode::DstInvert);
  check(made, true, "drawn on through the canvas");
  check(Bitmap(made), true, "a copy");
  check(Bitmap(Bitmap::Unfilled{}, kW, kH, PixelFormat::Display), false, "unfilled");
  Foreign memory;
  check(memory.Picture(), false, "borrowed");
  check(made.InSharedMemory(), false, "in shared memory");
  // Nothing is written through the pointer, yet it could be at any later time, so taking it is
  // enough to end the promise.
  made.RowToWrite(0);
  check(made, false, "a row to write taken");
}

// --- ConvertToDisplay ---------------------------------------------------------

TEST(ConvertToDisplay, WidensTwentyFourBitRowsInTheirOwnMemoryAtEveryWidth) {
  std::mt19937 random(5);
  // Up to width 3 the padded 24-bit row is as long as the display row (9 bytes padded to 12). From
  // width 4 on it is shorter, 12 against 16, so every row after the first gets a new offset.
  for (const int w : {1, 2, 3, 4, 5, 7, 17, 33, 70})
    for (const int h : {1, 2, 5}) {
      Bitmap picture(w, h, PixelFormat::Rgb24);
      std::vector<Colour> colours;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          colours.push_back(random() & 0xFFFFFFu);
          picture.SetPixel(x, y, colours.back());
        }
      // Taken after the last SetPixel, so a difference can come only from the conversion.
      const std::uint64_t stamp = picture.Stamp();
      picture.ConvertToDisplay();
      ASSERT_EQ(picture.Format(), PixelFormat::Display);
      ASSERT_EQ(picture.Stride(), static_cast<std::size_t>(4 * w));
      EXPECT_NE(picture.Stamp(), stamp);
      EXPECT_TRUE(picture.FourthBytesClear());
      EXPECT_TRUE(FourthBytesAreZero(picture)) << w << "x" << h;
      EXPECT_EQ(testing::PixelsOf(picture), colours) << w << "x" << h;
    }
}

TEST(ConvertToDisplay, ClearsTheFourthBytesOfDisplayPixelsWhereTheyLie) {
  Bitmap owned = ScribbledOver(PixelFormat::Masked32);
  // Remembered to show that the conversion keeps the same memory when the pixels already have the
  // display layout.
  const std::uint8_t* pixels = owned.Row(0);
  owned.ConvertToDisplay();
  EXPECT_EQ(owned.Row(0), pixels);
  EXPECT_EQ(owned.Format(), PixelFormat::Display);
  EXPECT_TRUE(owned.FourthBytesClear());
  EXPECT_TRUE(FourthBytesAreZero(owned));
  EXPECT_EQ(testing::PixelsOf(owned), testing::PixelsOf(Colours()));

  Foreign memory;
  Bitmap borrowed = memory.Picture();
  borrowed.Draw(0, 0, Colours());
  for (int y = 0; y < kH; ++y) Scribble(memory.bytes.data() + 4 * kW * y, kW);
  borrowed.ConvertToDisplay();
  EXPECT_EQ(borrowed.Row(0), memory.bytes.data()) << "the pixels stay in the owner's memory";
  EXPECT_TRUE(FourthBytesAreZero(borrowed));
  // The bytes are zero at this moment, but the picture cannot answer for memory that others can
  // write.
  EXPECT_FALSE(borrowed.FourthBytesClear());
  EXPECT_EQ(testing::PixelsOf(borrowed), testing::PixelsOf(Colours()));
}

TEST(ConvertToDisplay, OtherFormatsKeepTheirColours) {
  const std::vector<Colour> table{0x102030, kKeyColour, 0xFEDCBA};
  Bitmap indexed(5, 2, PixelFormat::Indexed4, table);
  // Row 1 gets indices 0, 1, 2, 0, 1, each colour being an exact entry; row 0 keeps index 0 and so
  // reads 0x102030.
  for (int x = 0; x < 5; ++x) indexed.SetPixel(x, 1, table[static_cast<std::size_t>(x) % 3]);
  const std::vector<Colour> colours = testing::PixelsOf(indexed);
  indexed.ConvertToDisplay();
  EXPECT_EQ(indexed.Format(), PixelFormat::Display);
  EXPECT_TRUE(indexed.FourthBytesClear());
  EXPECT_EQ(testing::PixelsOf(indexed), colours);
}

TEST(ConvertToDisplay, WithoutMemoryThePictureStaysAsItWas) {
  Bitmap picture = Colours(PixelFormat::Rgb24);
  const std::vector<Colour> colours = testing::PixelsOf(picture);
  // Set only once the picture and the expected colours exist, so that the conversion is what meets
  // the failure.
  SetAllocationFailureHookForTesting([](std::size_t) { return true; });
  try {
    picture.ConvertToDisplay();
    ADD_FAILURE() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_STREQ(failure.what(), base::kOutOfMemory);
  }
  // Taken off before anything else, or later allocations would go on failing.
  SetAllocationFailureHookForTesting({});
  // A failed conversion leaves format and pixels untouched, so the caller can go on using the
  // picture.
  EXPECT_EQ(picture.Format(), PixelFormat::Rgb24);
  EXPECT_EQ(testing::PixelsOf(picture), colours);
}

}  // namespace
}  // namespace gfx
