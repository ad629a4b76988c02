// A frame drawn onto an 8-bit screen again and again, while the frame is drawn
// on in every way a canvas allows: whatever path the pixels take, every screen
// pixel must hold the nearest table entry to the frame pixel's colour, as a
// search over the whole table gives it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx_test_util.h"

namespace gfx {
namespace {

Bitmap RandomPicture(int w, int h, PixelFormat format, std::mt19937& random, bool keyed) {
  std::vector<Colour> table;
  if (format == PixelFormat::Indexed8)
    for (int i = 0; i < 256; ++i) table.push_back(random() & 0xFFFFFF);
  Bitmap b(w, h, format, table);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, keyed && random() % 4 == 0 ? kKeyColour : random() & 0xFFFFFF);
  return b;
}

void ExpectScreenIsNearest(const Bitmap& screen, const Bitmap& frame, const std::vector<Colour>& table,
                           const std::string& after) {
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      ASSERT_EQ(screen.Row(y)[x], testing::NearestByDefinition(table, frame.PixelAt(x, y)))
          << "after " << after << " at " << x << "," << y;
}

TEST(ScreenIndices, EveryWayOfDrawingOnTheFrameKeepsTheScreenExact) {
  std::mt19937 random(5);
  std::vector<Colour> table;
  for (int i = 0; i < 256; ++i) table.push_back(random() & 0xFFFFFF);
  table[77] = table[12];  // equal entries: the lower index wins
  const int w = 23, h = 17;
  Bitmap screen(w, h, PixelFormat::Indexed8, table);
  Bitmap frame(w, h);
  frame.FillRect({0, 0, w, h}, kWhite);
  const Bitmap scene = RandomPicture(40, 30, PixelFormat::Rgb24, random, false);
  const Bitmap sceneDisplay = RandomPicture(40, 30, PixelFormat::Display, random, false);
  const Bitmap scene8 = RandomPicture(40, 30, PixelFormat::Indexed8, random, false);
  const Bitmap sprite = RandomPicture(9, 7, PixelFormat::Rgb24, random, true);

  for (int step = 0; step < 200; ++step) {
    const int x = static_cast<int>(random() % (w + 10)) - 5, y = static_cast<int>(random() % (h + 10)) - 5;
    const int sx = static_cast<int>(random() % 40), sy = static_cast<int>(random() % 30);
    std::string what;
    switch (random() % 11) {
      case 0:
        frame.CopyRect({0, 0, w, h}, scene, {sx, sy, w, h});
        what = "a copy of the scene";
        break;
      case 1:
        frame.CopyRect({x, y, 12, 9}, sceneDisplay, {sx, sy, 12, 9});
        what = "a part of a display scene";
        break;
      case 2:
        frame.CopyRect({x, y, 12, 9}, scene8, {sx, sy, 12, 9});
        what = "a part of an 8-bit scene";
        break;
      case 3:
        frame.KeyedCopy({x, y, 9, 7}, sprite, {0, 0, 9, 7}, kKeyColour);
        what = "the keyed sprite";
        break;
      case 4:
        frame.FillRect({x, y, 6, 5}, random() & 0xFFFFFF);
        what = "a fill";
        break;
      case 5:
        frame.CopyRect({x, y, 6, 5}, scene, {sx, sy, 6, 5}, CopyMode::SrcAnd);
        what = "an AND";
        break;
      case 6:
        frame.CopyRect({x, y, 6, 5}, frame, {0, 0, 6, 5});
        what = "a copy onto itself";
        break;
      case 7:
        frame.BrushCopy({x, y, 9, 7}, sprite, {0, 0, 9, 7}, kKeyColour, kBlack);
        what = "a brush copy";
        break;
      case 8:
        frame.SetPixel(x, y, random() & 0xFFFFFF);
        what = "one pixel";
        break;
      case 9:
        if (x >= 0 && x < w && y >= 0 && y < h) frame.RowToWrite(y)[4 * x + 1] ^= 0x5A;
        what = "a write through a row";
        break;
      default:
        frame.Draw(0, 0, frame, CopyMode::DstInvert);
        what = "an inversion";
        break;
    }
    screen.Draw(0, 0, frame);
    ExpectScreenIsNearest(screen, frame, table, what);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ScreenIndices, APartOfAFrameAndASecondScreenAreExactToo) {
  std::mt19937 random(9);
  std::vector<Colour> first, second;
  for (int i = 0; i < 256; ++i) first.push_back(random() & 0xFFFFFF);
  for (int i = 0; i < 200; ++i) second.push_back(random() & 0xFFFFFF);
  const Bitmap scene = RandomPicture(30, 20, PixelFormat::Rgb24, random, false);
  Bitmap frame(30, 20);
  frame.CopyRect({0, 0, 30, 20}, scene, {0, 0, 30, 20});
  Bitmap a(30, 20, PixelFormat::Indexed8, first), b(30, 20, PixelFormat::Indexed8, second);
  for (int pass = 0; pass < 3; ++pass) {
    a.Draw(0, 0, frame);
    b.Draw(0, 0, frame);  // another table: the frame's kept indices change hands
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        ASSERT_EQ(a.Row(y)[x], testing::NearestByDefinition(first, frame.PixelAt(x, y))) << x << "," << y;
        ASSERT_EQ(b.Row(y)[x], testing::NearestByDefinition(second, frame.PixelAt(x, y))) << x << "," << y;
      }
    frame.CopyRect({3, 2, 10, 10}, scene, {pass + 1, pass, 10, 10});
    // A part of the frame only.
    a.CopyRect({5, 5, 8, 8}, frame, {4, 4, 8, 8});
    for (int y = 5; y < 13; ++y)
      for (int x = 5; x < 13; ++x)
        ASSERT_EQ(a.Row(y)[x], testing::NearestByDefinition(first, frame.PixelAt(x - 1, y - 1))) << x << "," << y;
  }
}

// A picture moved over another takes nothing of the one it replaces: a new
// screen of another table over one drawn onto (its nearest-colour answers are
// the old table's), and a new frame over one whose indices the screen knows.
TEST(ScreenIndices, APictureMovedOverOneDrawnOnKeepsNothingOfIt) {
  std::mt19937 random(13);
  std::vector<Colour> first, second;
  for (int i = 0; i < 256; ++i) first.push_back(random() & 0xFFFFFF);
  for (int i = 0; i < 256; ++i) second.push_back(random() & 0xFFFFFF);
  Bitmap frame = RandomPicture(20, 10, PixelFormat::Display, random, false);
  Bitmap screen(20, 10, PixelFormat::Indexed8, first);
  screen.Draw(0, 0, frame);
  ExpectScreenIsNearest(screen, frame, first, "the first draw");

  screen = Bitmap(20, 10, PixelFormat::Indexed8, second);
  screen.Draw(0, 0, frame);
  ExpectScreenIsNearest(screen, frame, second, "a screen of another table moved over it");

  Bitmap next = RandomPicture(20, 10, PixelFormat::Display, random, false);
  const Bitmap expected = next;
  frame = std::move(next);
  screen.Draw(0, 0, frame);
  ExpectScreenIsNearest(screen, expected, second, "another frame moved over it");
}

}  // namespace
}  // namespace gfx
