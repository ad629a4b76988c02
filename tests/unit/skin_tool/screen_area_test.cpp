// import finds the viewport in the skin drawing: the area left transparent
// for the screen, or the screen picture's own place in the drawing. Each case
// imports a drawn body into a small set and looks at what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "bmp_file.h"
#include "command_run.h"
#include "core_support.h"
#include "gfx/bmp_reader.h"
#include "import_support.h"
#include "layout/line_list.h"
#include "screen_area.h"

namespace {

using commandtest::Holds;
using commandtest::RunCommand;
using coretest::TempDir;
using importtest::RgbaPicture;
namespace fs = std::filesystem;

// A 32-bit BMP with an alpha mask: what a paint program exports, readable by
// every build.
std::vector<std::uint8_t> AlphaBmp(const RgbaPicture& p) {
  // A V4 header of 108 bytes with bit-field compression is used because it carries a mask for
  // alpha, so the transparent pixels of the drawing survive in the file.
  bmpfile::BmpFile f;
  f.bits = 32;
  f.width = p.width;
  f.height = p.height;
  f.headerSize = 108;
  f.compression = 3;
  // The masks stand in the order red, green, blue, alpha. Read as little-endian words they put
  // blue in the lowest byte, which is why the loop below stores c[2], c[1], c[0], c[3].
  f.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  // Rows go in from the bottom up, the order a BMP of positive height uses. At 32 bits a row is a
  // multiple of four bytes already, so no padding is added.
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      const auto c = p.At(x, y);
      f.pixels.insert(f.pixels.end(), {c[2], c[1], c[0], c[3]});
    }
  }
  return f.Build();
}

// Overwrites all four channels without blending. Nothing checks the range, so x and y must lie
// inside the picture: in one 80 wide, (3, 2) is byte (2 * 80 + 3) * 4 = 652.
void Put(RgbaPicture& p, int x, int y, std::array<std::uint8_t, 4> c) {
  std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
  std::copy(c.begin(), c.end(), px);
}

// An 80 x 60 body in grey with a transparent margin of 2 pixels round it.
RgbaPicture Body() {
  RgbaPicture p{80, 60, std::vector<std::uint8_t>(80 * 60 * 4)};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // The opaque part is x 2 to 77 and y 2 to 57. The margin keeps the same grey and differs in
      // alpha alone, and it touches the border, so it is never an enclosed area.
      const bool margin = x < 2 || y < 2 || x >= p.width - 2 || y >= p.height - 2;
      Put(p, x, y, {120, 124, 130, static_cast<std::uint8_t>(margin ? 0 : 255)});
    }
  }
  return p;
}

// Pixels for which inside(x, y) holds are made transparent.
RgbaPicture Cut(RgbaPicture p, const std::function<bool(int, int)>& inside, std::uint8_t alpha = 0) {
  // The picture is taken by value, so the caller's copy stays as it was and calls can be nested.
  // Where two cuts overlap the outer call wins, since Put replaces the alpha instead of combining
  // it.
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (inside(x, y)) Put(p, x, y, {0, 0, 0, alpha});
    }
  }
  return p;
}

std::function<bool(int, int)> Box(int left, int top, int width, int height) {
  // Right and bottom edges are exclusive: Box(20, 14, 32, 20) holds for x 20 to 51 and y 14 to 33.
  // The bounds are captured by copy because the function outlives this call.
  return [=](int x, int y) { return x >= left && y >= top && x < left + width && y < top + height; };
}

// A rectangle whose corners are rounded with radius r.
std::function<bool(int, int)> RoundedBox(int left, int top, int width, int height, int r) {
  return [=](int x, int y) {
    if (!Box(left, top, width, height)(x, y)) return false;
    // Clamping gives the nearest point of the inner rectangle that is r smaller on each side, so
    // along the straight edges the distance is at most r and only corners are lost. For 20, 14,
    // 32, 20 with r = 3, the pixel (20, 14) is measured from (23, 17): 9 + 9 = 18 is over 9, so it
    // stays out, while (20, 17) gives 9 and is in. The bounds therefore remain 32 x 20. Width and
    // height must be at least 2r + 1, or std::clamp gets its limits the wrong way round.
    const int cx = std::clamp(x, left + r, left + width - 1 - r);
    const int cy = std::clamp(y, top + r, top + height - 1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

std::function<bool(int, int)> Disc(int cx, int cy, int r) {
  // The centre pixel counts too, so a disc is 2r + 1 pixels across: radius 12 gives 25 x 25.
  return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// A screen picture of its own colours, each pixel different.
RgbaPicture ScreenArt(int width, int height, int seed) {
  RgbaPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red depends on x alone and green on y alone, and the factors 7 and 11 are odd, so neither
      // repeats within 256 pixels. Such a picture can match a drawing in one place only. Another
      // seed shifts every channel: seeds 5 and 60 differ by 55 in red and blue and by 165 in
      // green, at each pixel.
      Put(p, x, y,
          {static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 11 + seed * 3),
           static_cast<std::uint8_t>((x * y + seed) % 256), 255});
    }
  }
  return p;
}

// The body with the screen drawn into it at (left, top), as a document
// exported with its screen layer on top.
RgbaPicture DrawnIn(RgbaPicture body, const RgbaPicture& screen, int left, int top) {
  for (int y = 0; y < screen.height; ++y) {
    // The screen must fit inside the body at this place, as Put does not clip. Its opaque alpha
    // replaces the body's, so no transparent area arises.
    for (int x = 0; x < screen.width; ++x) Put(body, left + x, top + y, screen.At(x, y));
  }
  return body;
}

// One import and its expected outcome. An empty found means the layout file must come out byte for
// byte as it went in.
struct AreaCase {
  // Also the suffix of the test's name, so it must be unique within the suite and made of plain
  // letters and digits.
  const char* name;
  // A function instead of a finished picture, so each drawing is built when its case runs and not
  // when the tests are registered.
  std::function<RgbaPicture()> skin;
  std::function<std::optional<RgbaPicture>()> screen;  // --screen, when given
  std::string layout;                                  // teste.def before
  std::optional<gfx::Rect> found;                      // the viewport in the skin's pixels
  std::string note;                                    // words of the note (found only)
  bool filled = true;                                  // the area made opaque
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in failures in
// place of a dump of its bytes.
void PrintTo(const AreaCase& c, std::ostream* out) { *out << c.name; }

class ScreenAreas : public ::testing::TestWithParam<AreaCase> {};

const std::string kLayout = "0\n0\n8\n6\n3\n1\nxx\nmy notes\r\n";

std::string FileText(const std::string& path) {
  // Read as bytes, so that CR LF reaches the comparisons unchanged on every platform.
  const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST_P(ScreenAreas, FoundAtItsPlaceOrNotAtAll) {
  const AreaCase& c = GetParam();
  TempDir work;
  coretest::AssetSet set = coretest::SmallSet();
  fs::create_directories(work.Path() + "set");
  // A screen picture is in place before the import, so a case that finds nothing still has a
  // teste1.bmp to read and measure.
  work.Write("set/teste1.bmp", coretest::Bmp24(set.screen));
  work.Write("set/teste2.bmp", coretest::Bmp24(coretest::Gradient(200, 80, 3)));
  work.Write("set/teste3.bmp", coretest::Bmp24(set.sprite));
  work.WriteText("set/teste.def", c.layout);
  work.Write("body.bmp", AlphaBmp(c.skin()));
  std::vector<std::string> args = {work.Path() + "set", "--skin", work.Path() + "body.bmp"};
  // Kept for later: when no viewport is found, the written screen picture must have this picture's
  // width.
  const std::optional<RgbaPicture> screen = c.screen();
  if (screen) {
    work.Write("screen.bmp", AlphaBmp(*screen));
    args.insert(args.end(), {"--screen", work.Path() + "screen.bmp"});
  }
  const commandtest::CommandRun run = RunCommand("import", args);
  // Only a refusal for wrong use is ruled out here. It ends the test at once, because the files
  // read next would then tell nothing about the search.
  ASSERT_NE(run.status, skin_tool::kExitUsage) << run.error;
  const std::vector<std::string> lines = layout::SplitLines(FileText(work.Path() + "set/teste.def"));
  const gfx::Bitmap skin = gfx::ReadBmp(platform::ReadFileBytes(work.Path() + "set/teste0.bmp"));
  const gfx::Bitmap written = gfx::ReadBmp(platform::ReadFileBytes(work.Path() + "set/teste1.bmp"));
  // Nothing found: the layout is untouched, no viewport is announced, and teste1.bmp is either the
  // given screen (30 wide in ScreenDifferingFromTheDrawing) or still 20 wide.
  if (!c.found) {
    EXPECT_EQ(FileText(work.Path() + "set/teste.def"), c.layout);
    EXPECT_FALSE(Holds(run.out, "is the viewport")) << run.out;
    EXPECT_EQ(written.Width(), screen ? screen->width : 20);
    return;
  }
  const gfx::Rect& box = *c.found;
  const int skinLeft = std::stoi(lines[0]);
  const int skinTop = std::stoi(lines[1]);
  EXPECT_EQ(lines[2], std::to_string(skinLeft + box.left));
  EXPECT_EQ(lines[3], std::to_string(skinTop + box.top));
  // The other lines as they were, line ends and all.
  std::string want = c.layout;
  const std::string old34 = "8\n6\n";
  want.replace(want.find(old34, want.find('\n', want.find('\n') + 1)), old34.size(), lines[2] + "\n" + lines[3] + "\n");
  EXPECT_EQ(FileText(work.Path() + "set/teste.def"), want);
  EXPECT_TRUE(Holds(run.out, c.note + " is the viewport (teste.def lines 3 and 4: " + lines[2] + ", " + lines[3] + ")"))
      << run.out;
  // The screen picture has the area's size even when no --screen was given, so the 20-wide one
  // from before must have been replaced.
  EXPECT_EQ(written.Width(), box.width);
  EXPECT_EQ(written.Height(), box.height);
  // The whole rectangle must be black, not just the pixels that were transparent: in
  // RoundedRectangleHole the corner (20, 14) was opaque grey in the body. A screen found in the
  // drawing keeps its drawn colours, so that case skips this.
  if (c.filled) {
    for (int y = box.top; y < box.Bottom(); ++y) {
      for (int x = box.left; x < box.Right(); ++x) {
        ASSERT_EQ(skin.PixelAt(x, y), gfx::MakeColour(0, 0, 0)) << "at " << x << "," << y;
      }
    }
  }
  // Nothing of the viewport is cut away any more.
  EXPECT_FALSE(Holds(run.out, "cut away with it")) << run.out;
}

// For cases that leave --screen off the command line.
std::optional<RgbaPicture> NoScreen() { return std::nullopt; }

// The cases fix what counts as a screen area. It must be nearly rectangular, so rounded corners
// pass and a disc does not. It must be enclosed: the box starting at x = 0 runs into the margin.
// It must be at least 8 pixels each way, so 7 x 20 fails. Of several the larger is taken, 30 x 20
// before 10 x 10. With no such area, a given screen is looked for in the drawing by its pixels.
INSTANTIATE_TEST_SUITE_P(
    Drawings, ScreenAreas,
    ::testing::Values(
        AreaCase{"RectangularHole", [] { return Cut(Body(), Box(20, 14, 32, 20)); }, NoScreen, kLayout,
                 gfx::Rect{20, 14, 32, 20}, "body.bmp: note: the transparent screen area 32 x 20 at 20,14"},
        AreaCase{"RoundedRectangleHole", [] { return Cut(Body(), RoundedBox(20, 14, 32, 20, 3)); }, NoScreen, kLayout,
                 gfx::Rect{20, 14, 32, 20}, "the transparent screen area 32 x 20 at 20,14"},
        AreaCase{"RoundHoleNotTaken", [] { return Cut(Body(), Disc(40, 30, 12)); }, NoScreen, kLayout, std::nullopt,
                 ""},
        AreaCase{"TheLargerRectangularOfTwo",
                 [] { return Cut(Cut(Cut(Body(), Box(6, 6, 10, 10)), Box(30, 24, 30, 20)), Disc(14, 46, 8)); },
                 NoScreen, kLayout, gfx::Rect{30, 24, 30, 20}, "the transparent screen area 30 x 20 at 30,24"},
        AreaCase{"HoleOpenToTheBorderNotEnclosed", [] { return Cut(Body(), Box(0, 14, 40, 20)); }, NoScreen, kLayout,
                 std::nullopt, ""},
        AreaCase{"HoleUnder8X8NotTaken", [] { return Cut(Body(), Box(20, 14, 7, 20)); }, NoScreen, kLayout,
                 std::nullopt, ""},
        AreaCase{"AntiAliasedEdge",
                 [] {
                   // An outer ring more transparent than half belongs to the
                   // area, an inner one more opaque does not.
                   RgbaPicture p = Cut(Body(), Box(18, 12, 36, 24), 200);
                   // The cuts must go from the largest to the smallest, as each replaces the
                   // middle of the one before. What remains is a one-pixel ring of alpha 200 at
                   // 18,12, inside it a ring of alpha 100 at 19,13, then the clear middle. The
                   // area expected is 34 x 22 at 19,13, so alpha 100 counts as transparent and
                   // alpha 200 does not.
                   p = Cut(p, Box(19, 13, 34, 22), 100);
                   return Cut(p, Box(20, 14, 32, 20));
                 },
                 NoScreen, kLayout, gfx::Rect{19, 13, 34, 22}, "the transparent screen area 34 x 22 at 19,13"},
        AreaCase{"SkinPlacedOffTheCorner", [] { return Cut(Body(), Box(20, 14, 32, 20)); }, NoScreen,
                 "5\n3\n8\n6\n3\n1\nxx\n", gfx::Rect{20, 14, 32, 20}, "the transparent screen area 32 x 20 at 20,14"},
        AreaCase{"ScreenOfTheAreaSizeGiven", [] { return Cut(Body(), Box(20, 14, 32, 20)); },
                 [] { return std::optional<RgbaPicture>(ScreenArt(32, 20, 1)); }, kLayout, gfx::Rect{20, 14, 32, 20},
                 "the transparent screen area 32 x 20 at 20,14"},
        AreaCase{"ScreenDrawnIntoTheBody", [] { return DrawnIn(Body(), ScreenArt(30, 18, 5), 24, 17); },
                 [] { return std::optional<RgbaPicture>(ScreenArt(30, 18, 5)); }, kLayout, gfx::Rect{24, 17, 30, 18},
                 "screen.bmp 30 x 18, found in the drawing at 24,17,", false},
        AreaCase{"ScreenDifferingFromTheDrawing", [] { return DrawnIn(Body(), ScreenArt(30, 18, 5), 24, 17); },
                 [] { return std::optional<RgbaPicture>(ScreenArt(30, 18, 60)); }, kLayout, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a drawing to go by: a screen of one colour in a body of that
// colour matches everywhere, so nowhere.
TEST(ScreenInDrawing, AScreenOfOneColourMatchesNowhere) {
  TempDir work;
  RgbaPicture body = Body();
  RgbaPicture screen{16, 12, {}};
  // The same grey as Body() paints. In the opaque 76 x 56 part alone this picture fits at 61 * 45
  // = 2745 places, so no single place can be named.
  for (int i = 0; i < 16 * 12; ++i) screen.rgba.insert(screen.rgba.end(), {120, 124, 130, 255});
  work.Write("body.bmp", AlphaBmp(body));
  work.Write("screen.bmp", AlphaBmp(screen));
  fs::create_directories(work.Path() + "set");
  work.WriteText("set/teste.def", kLayout);
  const commandtest::CommandRun run = RunCommand(
      "import", {work.Path() + "set", "--skin", work.Path() + "body.bmp", "--screen", work.Path() + "screen.bmp"});
  EXPECT_FALSE(Holds(run.out, "is the viewport")) << run.out;
  // An ambiguous match must leave the layout exactly as it was.
  EXPECT_EQ(FileText(work.Path() + "set/teste.def"), kLayout);
}

TEST(ScreenInDrawing, ASmallScreenInAHugeDrawingIsNotLookedFor) {
  // Only the sizes are set and the pixels stay empty, as the question is asked before any
  // comparing. The first two pairs leave 129 * 113 = 14577 and 81 * 181 = 14661 places to try, the
  // last one 7985 * 7985, nearly 64 million.
  skin_tool::InputPicture skin;
  skin_tool::InputPicture screen;
  skin.width = 320, skin.height = 240, screen.width = 192, screen.height = 128;
  EXPECT_TRUE(skin_tool::ScreenSearchFeasible(skin, screen));
  skin.width = 1360, skin.height = 900, screen.width = 1280, screen.height = 720;
  EXPECT_TRUE(skin_tool::ScreenSearchFeasible(skin, screen));
  skin.width = 8000, skin.height = 8000, screen.width = 16, screen.height = 16;
  EXPECT_FALSE(skin_tool::ScreenSearchFeasible(skin, screen));
}

// A skin as import keys it, drawn in text: '.' cut away (exact magenta),
// anything else opaque grey.
skin_tool::InputPicture Keyed(const std::vector<std::string>& rows) {
  skin_tool::InputPicture p;
  // The first row sets the width, so there must be at least one row and all rows must be equally
  // long.
  p.width = static_cast<int>(rows.front().size());
  p.height = static_cast<int>(rows.size());
  for (const std::string& row : rows) {
    for (const char c : row) {
      const bool cut = c == '.';
      // Alpha is 255 for cut pixels as well: at this stage the magenta colour alone marks what is
      // cut away.
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(cut ? 255 : 120), static_cast<std::uint8_t>(cut ? 0 : 124),
                                   static_cast<std::uint8_t>(cut ? 255 : 130), 255});
    }
  }
  return p;
}

// A skin drawn in text and the bounds FindScreenArea must report for it.
struct HoleShape {
  const char* name;
  std::vector<std::string> rows;
  std::optional<gfx::Rect> found;
};

void PrintTo(const HoleShape& c, std::ostream* out) { *out << c.name; }

class HoleShapes : public ::testing::TestWithParam<HoleShape> {};

// An area is measured whole however its rows fork and join (reached only by
// going up again, or down and up by turns), and only through side
// neighbours: a corner touching the outside does not open it.
TEST_P(HoleShapes, AreMeasuredWhole) { EXPECT_EQ(skin_tool::FindScreenArea(Keyed(GetParam().rows)), GetParam().found); }

// The expected rectangles are the bounds of the whole area, inner walls included. In
// JoinedAtTheBottom the wall at column 6 takes 9 of the 100 pixels, and stopping at the left arm
// would give a width of 4 instead of 10. In winding the way leads under the wall at column 11,
// over the one at 16 and under the one at 21. In the last shape the hole's corner (3, 3) meets the
// outside pixel (2, 2) only diagonally, with (2, 3) and (3, 2) opaque between them.
INSTANTIATE_TEST_SUITE_P(
    Floods, HoleShapes,
    ::testing::Values(
        // A wall down from the top splits every row but the last: the right
        // arm is reached only from the bottom row, upwards.
        HoleShape{"JoinedAtTheBottom",
                  {"..............", ".############.", ".#....#.....#.", ".#....#.....#.", ".#....#.....#.",
                   ".#....#.....#.", ".#....#.....#.", ".#....#.....#.", ".#....#.....#.", ".#....#.....#.",
                   ".#....#.....#.", ".#..........#.", ".############.", ".............."},
                  gfx::Rect{2, 2, 10, 10}},
        // Walls from the top and from the bottom by turns: a path that goes
        // down, up and down again.
        HoleShape{
            "winding",
            {"................................", ".##############################.", ".#.........#.........#........#.",
             ".#.........#.........#........#.", ".#.........#....#....#........#.", ".#.........#....#....#........#.",
             ".#.........#....#....#........#.", ".#.........#....#....#........#.", ".#.........#....#....#........#.",
             ".#..............#.............#.", ".#..............#.............#.", ".##############################.",
             "................................"},
            gfx::Rect{2, 2, 28, 9}},
        // Its top-left corner touches the outside only across a corner: it
        // stays enclosed.
        HoleShape{"CornerToCornerWithTheOutside",
                  {"..............", "..############", "...###########", "..#.........##", "###.........##",
                   "###.........##", "###.........##", "###.........##", "###.........##", "###.........##",
                   "###.........##", "###.........##", "##############", "##############"},
                  gfx::Rect{3, 3, 9, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// One set of options applied to the same body, which has a clear 32 x 20 area at 20,14.
struct AreaUse {
  const char* name;
  std::vector<std::string> options;
  std::string lines34;                     // teste.def's lines 3 and 4 afterwards
  gfx::Colour boxPixel;                    // the skin at the area's middle
  std::optional<gfx::Colour> screenPixel;  // the written screen picture, when one is written
};

class ScreenAreaOptions : public ::testing::TestWithParam<AreaUse> {};

TEST_P(ScreenAreaOptions, PlaceAndFill) {
  const AreaUse& c = GetParam();
  TempDir work;
  work.Write("body.bmp", AlphaBmp(Cut(Body(), Box(20, 14, 32, 20))));
  fs::create_directories(work.Path() + "set");
  // No teste1.bmp is put into the set here, so its presence afterwards shows that import wrote
  // one.
  work.WriteText("set/teste.def", kLayout);
  std::vector<std::string> args = {work.Path() + "set", "--skin", work.Path() + "body.bmp"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const commandtest::CommandRun run = RunCommand("import", args);
  ASSERT_NE(run.status, skin_tool::kExitUsage) << run.error;
  const std::vector<std::string> lines = layout::SplitLines(FileText(work.Path() + "set/teste.def"));
  EXPECT_EQ(lines[2] + "," + lines[3], c.lines34);
  const gfx::Bitmap skin = gfx::ReadBmp(platform::ReadFileBytes(work.Path() + "set/teste0.bmp"));
  // The point (30, 20) lies inside the area, which spans x 20 to 51 and y 14 to 33, so it shows
  // whether the area was filled or left cut away.
  EXPECT_EQ(skin.PixelAt(30, 20), c.boxPixel);
  EXPECT_EQ(fs::exists(work.Path() + "set/teste1.bmp"), c.screenPixel.has_value());
  if (c.screenPixel) {
    const gfx::Bitmap screen = gfx::ReadBmp(platform::ReadFileBytes(work.Path() + "set/teste1.bmp"));
    // The fill is written as a plain 24-bit picture, and as it is one colour throughout, a single
    // pixel is enough to check it.
    EXPECT_EQ(screen.Format(), gfx::PixelFormat::Rgb24);
    EXPECT_EQ(screen.PixelAt(5, 5), *c.screenPixel);
  }
}

// Without --viewport the area is found, filled and given a screen picture, black unless
// --screen-fill names a colour. With --viewport, whether a place or keep, the area stays in the
// key colour and no screen picture is written.
INSTANTIATE_TEST_SUITE_P(
    Options, ScreenAreaOptions,
    ::testing::Values(AreaUse{"FoundFilledBlack", {}, "20,14", gfx::MakeColour(0, 0, 0), gfx::MakeColour(0, 0, 0)},
                      AreaUse{"ScreenFill",
                              {"--screen-fill", "10,20,30"},
                              "20,14",
                              gfx::MakeColour(10, 20, 30),
                              gfx::MakeColour(10, 20, 30)},
                      AreaUse{"PlacedByHand", {"--viewport", "3,4"}, "3,4", gfx::kKeyColour, std::nullopt},
                      AreaUse{"kept", {"--viewport", "keep"}, "8,6", gfx::kKeyColour, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct AreaRefusal {
  const char* name;
  std::vector<std::string> options;
  // Part of the error text. Words starting with "import: --" mark a complaint about an option's
  // value, which need not add that the set was left unchanged.
  std::string words;
};

class ScreenAreaRefusals : public ::testing::TestWithParam<AreaRefusal> {};

// Wrong use changes nothing in the set.
TEST_P(ScreenAreaRefusals, NameWhatToDoAndWriteNothing) {
  TempDir work;
  work.Write("body.bmp", AlphaBmp(Cut(Body(), Box(20, 14, 32, 20))));
  work.Write("screen.bmp", AlphaBmp(ScreenArt(30, 20, 2)));
  fs::create_directories(work.Path() + "set");
  work.WriteText("set/teste.def", kLayout);
  std::vector<std::string> args = {work.Path() + "set", "--skin", work.Path() + "body.bmp"};
  // SCREEN stands for the picture's path, which is known only once the temporary directory exists.
  for (const std::string& option : GetParam().options)
    args.push_back(option == "SCREEN" ? work.Path() + "screen.bmp" : option);
  const commandtest::CommandRun run = RunCommand("import", args);
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_TRUE(Holds(run.error, GetParam().words)) << run.error;
  EXPECT_TRUE(Holds(run.error, "nothing in " + work.Path() + "set was changed") ||
              GetParam().words.starts_with("import: --"))
      << run.error;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work.Path() + "set"))
    names.push_back(entry.path().filename().string());
  // The listing must hold the layout file and nothing else, so a skin or a temporary file left
  // behind by a refused import fails the test too.
  EXPECT_EQ(names, std::vector<std::string>{"teste.def"});
  EXPECT_EQ(FileText(work.Path() + "set/teste.def"), kLayout);
}

// The first case is refused only after the pictures are compared: the screen is 30 wide and the
// area 32. The others fail on the option itself. Magenta can't be a fill because it marks what is
// cut away, so a filled area would still be a hole.
INSTANTIATE_TEST_SUITE_P(
    Options, ScreenAreaRefusals,
    ::testing::Values(
        AreaRefusal{"ScreenOfAnotherSize",
                    {"--screen", "SCREEN"},
                    "screen.bmp is 30 x 20, but the transparent screen area of "},
        AreaRefusal{"MagentaFill", {"--screen-fill", "255,0,255"}, "import: --screen-fill 255,0,255 is the key colour"},
        AreaRefusal{"BadFill", {"--screen-fill", "10,20"}, "import: --screen-fill wants R,G,B"},
        AreaRefusal{"BadViewport", {"--viewport", "middle"}, "import: --viewport wants X,Y"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
