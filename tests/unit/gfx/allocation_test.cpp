// Out of memory: pictures past the pixel limit, injected allocation failures,
// and copying and moving bitmaps.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

#include "base/failure.h"
#include "gfx/bitmap.h"
#include "gfx_test_util.h"

namespace gfx {
namespace {

// Clears the hook however a test ends.
class BitmapAllocation : public ::testing::Test {
 protected:
  // Hooks in these tests capture a local vector by reference, so one left installed would refer to
  // a destroyed vector at the next allocation. An empty function removes the hook.
  void TearDown() override { SetAllocationFailureHookForTesting({}); }
};

// Passes only if the constructor throws base::Failure with the out-of-memory text. Another
// exception type is not caught here and fails the test itself.
void ExpectOutOfMemory(int width, int height, PixelFormat format) {
  try {
    Bitmap b(width, height, format);
    ADD_FAILURE() << width << " x " << height << " was allocated";
  } catch (const base::Failure& failure) {
    EXPECT_STREQ(failure.what(), base::kOutOfMemory);
  }
}

TEST_F(BitmapAllocation, PicturesPastThePixelLimitFailBeforeAllocating) {
  std::vector<std::size_t> asked;
  // Returning false lets an allocation go ahead, so the hook merely records the sizes asked for.
  SetAllocationFailureHookForTesting([&](std::size_t bytes) {
    asked.push_back(bytes);
    return false;
  });
  ExpectOutOfMemory(16385, 16384, PixelFormat::Display);  // one row past 2^28 pixels
  // The limit counts pixels, not bytes, so it also holds for one-bit pictures. The product of the
  // sides must be formed in more than 32 bits: 70000 x 70000 is already 4,900,000,000.
  ExpectOutOfMemory(INT_MAX, INT_MAX, PixelFormat::Indexed1);
  ExpectOutOfMemory(70000, 70000, PixelFormat::Rgb24);
  ExpectOutOfMemory(1 << 28, 2, PixelFormat::Indexed8);
  EXPECT_TRUE(asked.empty()) << "the limit is checked before any allocation is tried";
}

TEST_F(BitmapAllocation, AFailedAllocationIsOutOfMemory) {
  std::vector<std::size_t> asked;
  SetAllocationFailureHookForTesting([&](std::size_t bytes) {
    asked.push_back(bytes);
    return true;
  });
  ExpectOutOfMemory(3, 2, PixelFormat::Display);
  ExpectOutOfMemory(5, 1, PixelFormat::Rgb24);
  // Rows are padded to 4 bytes: 3 x 4 bytes x 2 rows = 24, and 5 x 3 = 15 rounds up to 16.
  EXPECT_EQ(asked, (std::vector<std::size_t>{24, 16}));

  // Pictures without pixels allocate nothing.
  EXPECT_NO_THROW(Bitmap(0, 10));
  EXPECT_NO_THROW(Bitmap());
  EXPECT_EQ(asked.size(), 2u);

  SetAllocationFailureHookForTesting({});
  EXPECT_NO_THROW(Bitmap(3, 2));
}

TEST_F(BitmapAllocation, CopiesAndConversionsAllocateToo) {
  const Bitmap original = testing::DisplayFrom(2, 1, {kWhite, kBlack});
  Bitmap indexed(2, 1, PixelFormat::Indexed8, {kBlack, kWhite});
  SetAllocationFailureHookForTesting([](std::size_t) { return true; });
  EXPECT_THROW(Bitmap copy(original), base::Failure);
  EXPECT_THROW(indexed.ToDisplay(), base::Failure);

  SetAllocationFailureHookForTesting({});
  // The target has to exist before the failing hook goes in, as creating it allocates too.
  Bitmap assigned(1, 1);
  SetAllocationFailureHookForTesting([](std::size_t) { return true; });
  EXPECT_THROW(assigned = original, base::Failure);
  EXPECT_EQ(assigned.Width(), 1) << "a failed assignment leaves the bitmap as it was";
}

TEST_F(BitmapAllocation, AFailedSelfCopyLeavesTheCanvasUnchanged) {
  Bitmap b = testing::DisplayFrom(3, 1, {1, 2, 3});
  SetAllocationFailureHookForTesting([](std::size_t) { return true; });
  // Both rectangles lie in the same bitmap and share column 1. The allocation this needs must fail
  // before the first pixel is written.
  EXPECT_THROW(b.CopyRect({1, 0, 2, 1}, b, {0, 0, 2, 1}, CopyMode::SrcPaint), base::Failure);
  EXPECT_EQ(testing::PixelsOf(b), (std::vector<Colour>{1, 2, 3}));
}

TEST(BitmapCopyAndMove, CopiesAreIndependentAndMovedFromBitmapsAreEmpty) {
  Bitmap a(2, 2, PixelFormat::Indexed8, {kBlack, kWhite});
  a.SetPixel(1, 1, kWhite);

  Bitmap copy(a);
  copy.SetPixel(1, 1, kBlack);
  EXPECT_EQ(a.PixelAt(1, 1), kWhite);
  EXPECT_EQ(copy.Palette(), a.Palette());

  Bitmap moved(std::move(a));
  EXPECT_EQ(moved.PixelAt(1, 1), kWhite);
  EXPECT_TRUE(a.Empty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  // Reading a pixel of an empty bitmap gives black.
  EXPECT_EQ(a.PixelAt(0, 0), kBlack);

  Bitmap assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Width(), 2);
  EXPECT_TRUE(moved.Empty());  // NOLINT(bugprone-use-after-move)
  // A moved-to bitmap can be assigned again, and its white pixel gives way to the copy's black
  // one.
  assigned = copy;
  EXPECT_EQ(assigned.PixelAt(1, 1), kBlack);
}

}  // namespace
}  // namespace gfx
