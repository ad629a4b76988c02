// A picture over pixel memory that someone else owns (a surface in memory
// shared with the display server): drawn on in place, rows at the owner's
// stride, the owner let go of exactly when the picture lets go of the pixels,
// copies of it plain pictures of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"

namespace {

// Pixel memory with padded rows, and a count of how often its owner was let go of.
struct ForeignPixels {
  static constexpr int kWidth = 5, kHeight = 3;
  // The stride is larger than the 5 * 4 bytes a row needs, so code that works out row starts from
  // the width alone would write to wrong places.
  static constexpr std::size_t kStride = 32;  // 20 bytes of pixels, 12 of padding
  // The filler differs from the bytes the tests draw, so a write into the padding shows.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kStride * kHeight, 0xAB);
  // Shared with the deleters made in Picture, which count here however often Picture is called.
  std::shared_ptr<int> releases = std::make_shared<int>(0);

  // Each call makes a new owner over the same bytes. The picture only borrows them, so this object
  // must outlive it.
  gfx::Bitmap Picture() {
    // A shared_ptr runs its deleter even for a null pointer once the last share goes, so the owner
    // needs no real object. The count is captured by value and stays valid on its own.
    std::shared_ptr<void> owner(nullptr, [count = releases](void*) { ++*count; });
    return gfx::Bitmap(gfx::Bitmap::Borrowed{}, kWidth, kHeight, kStride, bytes.data(), std::move(owner));
  }
};

TEST(BorrowedPixels, DrawingWritesTheOwnersMemoryRowByRowAndLeavesThePaddingAlone) {
  ForeignPixels memory;
  gfx::Bitmap picture = memory.Picture();
  EXPECT_EQ(picture.Stride(), ForeignPixels::kStride);
  picture.FillRect({0, 0, 5, 3}, gfx::kWhite);
  // A rectangle is left, top, width, height: this one covers x 1 to 2 and y 1 to 2.
  picture.FillRect({1, 1, 2, 2}, gfx::MakeColour(1, 2, 3));
  for (int y = 0; y < 3; ++y) {
    const std::uint8_t* row = memory.bytes.data() + y * ForeignPixels::kStride;
    EXPECT_EQ(picture.Row(y), row);
    for (int x = 0; x < 5; ++x) {
      // y needs no upper limit, as the inner rectangle reaches the last row.
      const bool inner = x >= 1 && x <= 2 && y >= 1;
      // The first byte of a display pixel is blue, hence 3 from MakeColour(1, 2, 3) and 255 from
      // white.
      EXPECT_EQ(row[4 * x], inner ? 3 : 255) << x << ", " << y;
      EXPECT_EQ(row[4 * x + 3], 0) << x << ", " << y;
    }
    // Bytes 20 to 31 are padding and must still hold the filler.
    for (std::size_t b = 20; b < ForeignPixels::kStride; ++b) EXPECT_EQ(row[b], 0xAB);
  }
}

TEST(BorrowedPixels, TheOwnerIsLetGoOfOnceWhenThePictureLetsGoOfThePixels) {
  ForeignPixels memory;
  {
    gfx::Bitmap picture = memory.Picture();
    gfx::Bitmap moved = std::move(picture);
    // Moving hands the owner on, so nothing is released yet, and the pixels stay where they were.
    EXPECT_EQ(*memory.releases, 0);
    EXPECT_EQ(moved.Row(0), memory.bytes.data());
  }
  // Both the moved-from picture and the new one are gone by now, yet the owner was released just
  // once.
  EXPECT_EQ(*memory.releases, 1);

  gfx::Bitmap replaced = memory.Picture();
  // Assigning over a picture must drop its old pixels at once, not when the variable ends. The
  // count goes from 1 to 2.
  replaced = gfx::Bitmap(2, 2);
  EXPECT_EQ(*memory.releases, 2);
}

TEST(BorrowedPixels, ACopyIsAPlainPictureOfItsOwn) {
  ForeignPixels memory;
  gfx::Bitmap picture = memory.Picture();
  picture.FillRect({0, 0, 5, 3}, gfx::MakeColour(9, 8, 7));
  {
    gfx::Bitmap copy = picture;
    // Different row addresses show that the copy has memory of its own; drawing on it below must
    // therefore leave the original alone.
    EXPECT_NE(copy.Row(0), picture.Row(0));
    copy.FillRect({0, 0, 5, 3}, gfx::kBlack);
    EXPECT_EQ(picture.PixelAt(4, 2), gfx::MakeColour(9, 8, 7));
    EXPECT_EQ(copy.PixelAt(4, 2), gfx::kBlack);
  }
  // The copy is gone but the original still holds the pixels, so the owner must not have been
  // released.
  EXPECT_EQ(*memory.releases, 0);
}

TEST(BorrowedPixels, RowsTooShortOrNoPixelsAreRefused) {
  ForeignPixels memory;
  struct Case {
    int width, height;
    std::size_t stride;
    bool pixels;
  };
  // A row needs 20 bytes. A stride of 16 is too short, 22 is long enough but no multiple of four,
  // and the last case has a good stride but no memory.
  for (const Case c : {Case{5, 3, 16, true}, Case{5, 3, 22, true}, Case{5, 3, 32, false}}) {
    EXPECT_THROW(gfx::Bitmap(gfx::Bitmap::Borrowed{}, c.width, c.height, c.stride,
                             c.pixels ? memory.bytes.data() : nullptr, nullptr),
                 std::invalid_argument)
        << c.stride;
  }
  // No pixels at all need no memory.
  const gfx::Bitmap none(gfx::Bitmap::Borrowed{}, 0, 3, 0, nullptr, nullptr);
  EXPECT_TRUE(none.Empty());
}

TEST(SharedPixels, APartSharesThePixelsAndOutlivesThePictureItCameFrom) {
  // Declared outside the block so that the part is still there after the whole picture is
  // destroyed.
  std::optional<gfx::Bitmap> part;
  {
    gfx::Bitmap whole = gfx::Bitmap(8, 6).InSharedMemory();
    whole.FillRect({0, 0, 8, 6}, gfx::kWhite);
    // Covers x 2 to 5 and y 1 to 3 of the whole. Position (0, 0) of the part is (2, 1) there, and
    // (3, 2) is (5, 3).
    part = whole.SharedPart({2, 1, 4, 3});
    ASSERT_TRUE(part.has_value());
    part->FillRect({0, 0, 4, 3}, gfx::kBlack);
    EXPECT_EQ(whole.PixelAt(2, 1), gfx::kBlack);
    EXPECT_EQ(whole.PixelAt(5, 3), gfx::kBlack);
    // One pixel to the right of the part, and on the next line one below it: neither may be
    // touched by filling the part.
    EXPECT_EQ(whole.PixelAt(6, 3), gfx::kWhite);
    EXPECT_EQ(whole.PixelAt(2, 4), gfx::kWhite);
    // A copy of the part owns rows of its own width.
    const gfx::Bitmap copy = *part;
    EXPECT_FALSE(copy.SharesPixelsWith(*part));
    EXPECT_EQ(copy.PixelAt(3, 2), gfx::kBlack);
    EXPECT_TRUE(whole.SharedPart({0, 0, 8, 6})->SharesPixelsWith(whole));
  }
  EXPECT_EQ(part->PixelAt(3, 2), gfx::kBlack);  // still there
}

TEST(SharedPixels, OnlySharedMemoryWholeBytesAndRectanglesInsideGiveParts) {
  const gfx::Bitmap plain(8, 6);
  EXPECT_FALSE(plain.SharedPart({0, 0, 4, 4}).has_value());
  const gfx::Bitmap shared = plain.InSharedMemory();
  // 5 + 4 = 9 passes the width of 8. A part that sticks out is refused, not clipped.
  EXPECT_FALSE(shared.SharedPart({5, 0, 4, 4}).has_value());
  EXPECT_FALSE(shared.SharedPart({0, 0, 0, 4}).has_value());
  // Eight one-bit pixels share a byte. This format gives no part even for the full rectangle,
  // which would start on a byte boundary.
  const gfx::Bitmap oneBit = gfx::Bitmap(8, 6, gfx::PixelFormat::Indexed1, {gfx::kBlack, gfx::kWhite}).InSharedMemory();
  EXPECT_FALSE(oneBit.SharedPart({0, 0, 8, 6}).has_value());
  const gfx::Bitmap eightBit =
      gfx::Bitmap(8, 6, gfx::PixelFormat::Indexed8, {gfx::kBlack, gfx::kWhite}).InSharedMemory();
  // With one byte per pixel a part may start at an odd column; it takes over the format and the
  // table.
  const std::optional<gfx::Bitmap> part = eightBit.SharedPart({1, 1, 3, 3});
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->Format(), gfx::PixelFormat::Indexed8);
  EXPECT_EQ(part->Palette(), eightBit.Palette());
}

// A part starts at its left edge's bytes in every whole-byte format, and a
// copy of a narrow part reads only the part's own rows: with an 8-bit or
// 16-bit picture its rows may be as long as the whole picture's, and copying
// them as one block would read past the end of the memory.
class SharedPartFormats : public ::testing::TestWithParam<gfx::PixelFormat> {};

TEST_P(SharedPartFormats, APartStartsAtItsOwnPixelAndCopiesRowByRow) {
  const std::vector<gfx::Colour> table{gfx::kBlack, gfx::kWhite, gfx::MakeColour(255, 0, 0)};
  const bool indexed = GetParam() == gfx::PixelFormat::Indexed8;
  const gfx::ChannelMasks masks =
      GetParam() == gfx::PixelFormat::Masked16 ? gfx::ChannelMasks{0x7C00, 0x03E0, 0x001F} : gfx::ChannelMasks{};
  gfx::Bitmap whole =
      gfx::Bitmap(8, 3, GetParam(), indexed ? table : std::vector<gfx::Colour>{}, masks).InSharedMemory();
  whole.FillRect({0, 0, 8, 3}, gfx::kWhite);
  // The bottom-right corner of the memory: the part's last row ends where the memory does.
  std::optional<gfx::Bitmap> part = whole.SharedPart({3, 1, 5, 2});
  ASSERT_TRUE(part.has_value());
  const gfx::Colour red = gfx::MakeColour(255, 0, 0);
  part->SetPixel(0, 0, red);
  part->SetPixel(4, 1, red);
  EXPECT_EQ(whole.PixelAt(3, 1), red);
  EXPECT_EQ(whole.PixelAt(7, 2), red);
  EXPECT_EQ(whole.PixelAt(2, 1), gfx::kWhite);
  EXPECT_EQ(whole.PixelAt(4, 1), gfx::kWhite);
  const gfx::Bitmap copy = *part;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(copy.PixelAt(x, y), (x == 0 && y == 0) || (x == 4 && y == 1) ? red : gfx::kWhite) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, SharedPartFormats,
                         ::testing::Values(gfx::PixelFormat::Indexed8, gfx::PixelFormat::Masked16,
                                           gfx::PixelFormat::Rgb24, gfx::PixelFormat::Display),
                         [](const auto& info) {
                           switch (info.param) {
                             case gfx::PixelFormat::Indexed8: return std::string("Indexed8");
                             case gfx::PixelFormat::Masked16: return std::string("Masked16");
                             case gfx::PixelFormat::Rgb24: return std::string("Rgb24");
                             default: return std::string("Display");
                           }
                         });

// A copy of a picture in shared memory is made row by row: a row of 1 or 4
// bits a pixel that ends inside a byte keeps that byte's pixels too.
TEST(SharedPixels, ACopyKeepsTheLastPixelsOfRowsThatEndInsideAByte) {
  const std::vector<gfx::Colour> table{gfx::kBlack, gfx::kWhite};
  for (const auto& [format, width] :
       {std::pair{gfx::PixelFormat::Indexed1, 11}, std::pair{gfx::PixelFormat::Indexed4, 3}}) {
    SCOPED_TRACE(width);
    gfx::Bitmap shared = gfx::Bitmap(width, 3, format, table).InSharedMemory();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) shared.SetPixel(x, y, (x + y) % 2 == 0 ? gfx::kWhite : gfx::kBlack);
    const gfx::Bitmap copy = shared;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) EXPECT_EQ(copy.PixelAt(x, y), shared.PixelAt(x, y)) << x << "," << y;
  }
}

TEST(SharedPixels, StampChangesWithEveryWriteAndOnlyThen) {
  gfx::Bitmap picture = gfx::Bitmap(4, 4).InSharedMemory();
  const gfx::Bitmap source(4, 4);
  const auto before = picture.Stamp();
  EXPECT_EQ(picture.PixelAt(1, 1), gfx::kBlack);
  static_cast<void>(std::as_const(picture).Row(0));
  EXPECT_EQ(picture.Stamp(), before);
  const std::vector<std::function<void(gfx::Bitmap&)>> writes{
      [](gfx::Bitmap& b) { b.SetPixel(0, 0, gfx::kWhite); },
      [](gfx::Bitmap& b) {
        b.FillRect({0, 0, 2, 2}, gfx::kWhite);
      },
      [&](gfx::Bitmap& b) {
        b.CopyRect({0, 0, 2, 2}, source, {0, 0, 2, 2});
      },
      [&](gfx::Bitmap& b) {
        b.KeyedCopy({0, 0, 2, 2}, source, {0, 0, 2, 2}, gfx::kKeyColour);
      },
      [&](gfx::Bitmap& b) {
        b.BrushCopy({0, 0, 2, 2}, source, {0, 0, 2, 2}, gfx::kKeyColour, gfx::kWhite);
      },
      [](gfx::Bitmap& b) { b.RowToWrite(1)[0] = 1; },
  };
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const auto stamp = picture.Stamp();
    writes[i](picture);
    EXPECT_NE(picture.Stamp(), stamp) << i;
  }
  // Copying pixels onto themselves writes nothing.
  const auto stamp = picture.Stamp();
  const gfx::Bitmap same = *picture.SharedPart({0, 0, 4, 4});
  picture.CopyRect({0, 0, 4, 4}, same, {0, 0, 4, 4});
  EXPECT_EQ(picture.Stamp(), stamp);
  // Another picture never has a stamp this one had.
  EXPECT_NE(gfx::Bitmap(4, 4).Stamp(), stamp);
}

}  // namespace
