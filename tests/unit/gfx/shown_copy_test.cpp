// A copy onto a picture that also writes the display pixels shown from it
// (Bitmap::CopyRectShown, KeyedCopyShown) leaves both exactly as the copy and
// then painting the copied rectangle from the picture leave them, byte for
// byte, whatever the picture's format and table, wherever the rectangles lie.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx_test_util.h"

namespace gfx {
namespace {

std::vector<Colour> RandomTable(std::size_t n, std::mt19937& random) {
  std::vector<Colour> table(n);
  for (Colour& c : table) c = random() & 0xFFFFFF;
  return table;
}

// Colours of their own, so that an indexed picture takes the nearest entry.
Bitmap RandomPicture(int w, int h, PixelFormat format, std::vector<Colour> table, ChannelMasks masks,
                     std::mt19937& random, bool keyed = false) {
  Bitmap b(w, h, format, std::move(table), masks);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, keyed && random() % 3 == 0 ? kKeyColour : random() & 0xFFFFFF);
  return b;
}

::testing::AssertionResult SameBytes(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format())
    return ::testing::AssertionFailure() << "sizes or formats differ";
  const std::size_t rowBytes =
      (static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(BitsPerPixel(a.Format())) + 7) / 8;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), rowBytes) != 0)
      return ::testing::AssertionFailure() << "row " << y << " differs";
  return ::testing::AssertionSuccess();
}

struct PictureKind {
  std::string name;
  PixelFormat format;
  std::size_t tableSize;  // entries of a random table; 0 for none
  ChannelMasks masks;
  bool equalEntries = false;  // two entries of one colour: the lower index is the one stored
};

struct Placement {
  std::string name;
  Rect dst;  // in the picture (24 x 18)
  Rect src;  // in the source (40 x 30)
  Point at;  // the picture's corner in the shown pixels (50 x 40)
};

void PrintTo(const PictureKind& kind, std::ostream* os) { *os << kind.name; }
void PrintTo(const Placement& place, std::ostream* os) { *os << place.name; }

using ShownCopyCase = std::tuple<PictureKind, Placement>;

class ShownCopy : public ::testing::TestWithParam<ShownCopyCase> {};

// The copy as a canvas makes it, then the copied rectangle painted from the
// picture: the two calls the shown copy stands for.
void TwoCalls(Bitmap& picture, const Rect& dst, const Bitmap& source, const Rect& src, Bitmap& shown, Point at,
              std::optional<Colour> key) {
  const std::optional<CopyArea> area =
      ClipCopy(dst.left, dst.top, src.left, src.top, dst.width, dst.height, {picture.Width(), picture.Height()},
               Size{source.Width(), source.Height()});
  if (key) {
    picture.KeyedCopy(dst, source, src, *key);
  } else {
    picture.CopyRect(dst, source, src);
  }
  if (!area) return;
  shown.CopyRect({at.x + area->dx, at.y + area->dy, area->w, area->h}, picture, {area->dx, area->dy, area->w, area->h});
}

TEST_P(ShownCopy, LeavesThePictureAndTheShownPixelsAsTheCopyAndAPaintWould) {
  const auto& [kind, place] = GetParam();
  std::mt19937 random(17);
  std::vector<Colour> table = RandomTable(kind.tableSize, random);
  if (kind.equalEntries) table[9] = table[3];
  const Bitmap start = RandomPicture(24, 18, kind.format, table, kind.masks, random);
  const Bitmap shownStart = RandomPicture(50, 40, PixelFormat::Display, {}, {}, random);
  const std::vector<Bitmap> sources = {
      RandomPicture(40, 30, PixelFormat::Rgb24, {}, {}, random),
      RandomPicture(40, 30, PixelFormat::Display, {}, {}, random),
      RandomPicture(40, 30, PixelFormat::Indexed8, RandomTable(256, random), {}, random),
      RandomPicture(40, 30, PixelFormat::Masked16, {}, {0xF800, 0x07E0, 0x001F}, random),
  };
  const Bitmap sprite = RandomPicture(40, 30, PixelFormat::Rgb24, {}, {}, random, true);

  Bitmap picture = start, shown = shownStart;
  Bitmap expected = start, expectedShown = shownStart;
  // Frame after frame from the same sources: what is kept beside them from
  // one copy to the next must give what a copy of its own gives.
  for (int frame = 0; frame < 3; ++frame) {
    for (const Bitmap& source : sources) {
      picture.CopyRectShown(place.dst, source, place.src, shown, place.at);
      TwoCalls(expected, place.dst, source, place.src, expectedShown, place.at, std::nullopt);
      ASSERT_TRUE(SameBytes(picture, expected)) << "picture, frame " << frame;
      ASSERT_TRUE(SameBytes(shown, expectedShown)) << "shown, frame " << frame;
    }
    picture.KeyedCopyShown(place.dst, sprite, place.src, kKeyColour, shown, place.at);
    TwoCalls(expected, place.dst, sprite, place.src, expectedShown, place.at, kKeyColour);
    ASSERT_TRUE(SameBytes(picture, expected)) << "keyed picture, frame " << frame;
    ASSERT_TRUE(SameBytes(shown, expectedShown)) << "keyed shown, frame " << frame;
  }
}

const PictureKind kKinds[] = {
    {"Indexed8FullTable", PixelFormat::Indexed8, 256, {}},
    {"Indexed8EqualEntries", PixelFormat::Indexed8, 256, {}, true},
    {"Indexed8SmallTable", PixelFormat::Indexed8, 20, {}},
    {"Indexed8SmallTableEqualEntries", PixelFormat::Indexed8, 20, {}, true},
    {"Indexed8OneEntry", PixelFormat::Indexed8, 1, {}},
    {"Indexed4", PixelFormat::Indexed4, 16, {}, true},
    {"Indexed1", PixelFormat::Indexed1, 2, {}},
    {"Masked16", PixelFormat::Masked16, 0, {0x7C00, 0x03E0, 0x001F}},
    {"Rgb24", PixelFormat::Rgb24, 0, {}},
    {"Display", PixelFormat::Display, 0, {}},
};

const Placement kPlacements[] = {
    {"Whole", {0, 0, 24, 18}, {5, 4, 24, 18}, {13, 11}},
    {"Inside", {3, 2, 9, 7}, {30, 20, 9, 7}, {0, 0}},
    {"PastThePicturesFarEdges", {17, 12, 20, 20}, {0, 0, 20, 20}, {26, 22}},
    {"BeforeThePicturesNearEdges", {-5, -3, 12, 9}, {10, 10, 12, 9}, {7, 9}},
    {"PastTheSourcesEdges", {0, 0, 24, 18}, {30, 25, 24, 18}, {4, 4}},
    {"ShownPastTheShownPixels", {0, 0, 24, 18}, {0, 0, 24, 18}, {40, -6}},
    {"Empty", {3, 3, 0, 5}, {0, 0, 0, 5}, {1, 1}},
};

std::string Name(const ::testing::TestParamInfo<ShownCopyCase>& info) {
  return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(FormatsAndPlaces, ShownCopy,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kPlacements)), Name);

// The one pass onto an 8-bit picture stores what the table's definition
// says: each colour's nearest entry, the lower index of two equal ones, and
// shows each as that entry's colour.
TEST(ShownCopy, An8BitPictureTakesEachColoursNearestEntryAndShowsItsColour) {
  std::mt19937 random(3);
  std::vector<Colour> table = RandomTable(64, random);
  table[40] = table[2];
  Bitmap picture(16, 12, PixelFormat::Indexed8, table);
  Bitmap shown(20, 20);
  const Bitmap scene = RandomPicture(30, 20, PixelFormat::Rgb24, {}, {}, random);
  picture.CopyRectShown({0, 0, 16, 12}, scene, {7, 5, 16, 12}, shown, {2, 3});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const unsigned nearest = testing::NearestByDefinition(table, scene.PixelAt(x + 7, y + 5));
      ASSERT_EQ(picture.Row(y)[x], nearest) << x << "," << y;
      ASSERT_EQ(shown.PixelAt(x + 2, y + 3), table[nearest]) << x << "," << y;
    }
  EXPECT_EQ(shown.PixelAt(0, 0), kBlack);  // outside the copy, as it was
  EXPECT_EQ(shown.PixelAt(18, 15), kBlack);
}

// Each copy counts as drawing on both pictures.
TEST(ShownCopy, ChangesTheStampsOfThePictureAndTheShownPixels) {
  Bitmap picture(8, 8, PixelFormat::Indexed8, {kBlack, kWhite});
  Bitmap shown(8, 8);
  const Bitmap scene(8, 8);
  const std::uint64_t before = picture.Stamp(), shownBefore = shown.Stamp();
  picture.CopyRectShown({0, 0, 8, 8}, scene, {0, 0, 8, 8}, shown, {0, 0});
  EXPECT_NE(picture.Stamp(), before);
  EXPECT_NE(shown.Stamp(), shownBefore);
}

}  // namespace
}  // namespace gfx
