// A picture over pixel memory that someone else owns (a surface in memory
// shared with the display server): drawn on in place, rows at the owner's
// stride, the owner let go of exactly when the picture lets go of the pixels,
// copies of it plain pictures of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"

namespace {

// Pixel memory with padded rows, and a count of how often its owner was let go of.
struct ForeignPixels {
  static constexpr int kWidth = 5, kHeight = 3;
  static constexpr std::size_t kStride = 32;  // 20 bytes of pixels, 12 of padding
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kStride * kHeight, 0xAB);
  std::shared_ptr<int> releases = std::make_shared<int>(0);

  gfx::Bitmap Picture() {
    std::shared_ptr<void> owner(nullptr, [count = releases](void*) { ++*count; });
    return gfx::Bitmap(gfx::Bitmap::Borrowed{}, kWidth, kHeight, kStride, bytes.data(), std::move(owner));
  }
};

TEST(BorrowedPixels, DrawingWritesTheOwnersMemoryRowByRowAndLeavesThePaddingAlone) {
  ForeignPixels memory;
  gfx::Bitmap picture = memory.Picture();
  EXPECT_EQ(picture.Stride(), ForeignPixels::kStride);
  picture.FillRect({0, 0, 5, 3}, gfx::kWhite);
  picture.FillRect({1, 1, 2, 2}, gfx::MakeColour(1, 2, 3));
  for (int y = 0; y < 3; ++y) {
    const std::uint8_t* row = memory.bytes.data() + y * ForeignPixels::kStride;
    EXPECT_EQ(picture.Row(y), row);
    for (int x = 0; x < 5; ++x) {
      const bool inner = x >= 1 && x <= 2 && y >= 1;
      EXPECT_EQ(row[4 * x], inner ? 3 : 255) << x << ", " << y;
      EXPECT_EQ(row[4 * x + 3], 0) << x << ", " << y;
    }
    for (std::size_t b = 20; b < ForeignPixels::kStride; ++b) EXPECT_EQ(row[b], 0xAB);
  }
}

TEST(BorrowedPixels, TheOwnerIsLetGoOfOnceWhenThePictureLetsGoOfThePixels) {
  ForeignPixels memory;
  {
    gfx::Bitmap picture = memory.Picture();
    gfx::Bitmap moved = std::move(picture);
    EXPECT_EQ(*memory.releases, 0);
    EXPECT_EQ(moved.Row(0), memory.bytes.data());
  }
  EXPECT_EQ(*memory.releases, 1);

  gfx::Bitmap replaced = memory.Picture();
  replaced = gfx::Bitmap(2, 2);
  EXPECT_EQ(*memory.releases, 2);
}

TEST(BorrowedPixels, ACopyIsAPlainPictureOfItsOwn) {
  ForeignPixels memory;
  gfx::Bitmap picture = memory.Picture();
  picture.FillRect({0, 0, 5, 3}, gfx::MakeColour(9, 8, 7));
  {
    gfx::Bitmap copy = picture;
    EXPECT_NE(copy.Row(0), picture.Row(0));
    copy.FillRect({0, 0, 5, 3}, gfx::kBlack);
    EXPECT_EQ(picture.PixelAt(4, 2), gfx::MakeColour(9, 8, 7));
    EXPECT_EQ(copy.PixelAt(4, 2), gfx::kBlack);
  }
  EXPECT_EQ(*memory.releases, 0);
}

TEST(BorrowedPixels, RowsTooShortOrNoPixelsAreRefused) {
  ForeignPixels memory;
  struct Case {
    int width, height;
    std::size_t stride;
    bool pixels;
  };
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

}  // namespace
