// import --pages: the scene of page mode made from pages, with the 1-pixel
// gaps the page arithmetic needs. Each strip is imported into a small set
// (a 20 x 16 viewport at 8,6), checked, and every page turned to with F4 as
// render --keys holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "platform/file_bytes.h"
#include "command_run.h"
#include "core_support.h"
#include "gfx/bmp_reader.h"
#include "layout/line_list.h"

namespace {

using commandtest::Holds;
using commandtest::RunCommand;
using coretest::TempDir;
namespace fs = std::filesystem;

// These must agree with the teste.def that SmallSet writes, whose third and fourth lines are 8 and
// 6. The frame comparison adds kViewLeft and kViewTop to reach the viewport inside the window.
constexpr int kViewWidth = 20;
constexpr int kViewHeight = 16;
constexpr int kViewLeft = 8;
constexpr int kViewTop = 6;

// Page k's pixel (x, y): every page and every place on it its own colour.
gfx::Colour PageColour(int k, int x, int y) { return gfx::MakeColour(k * 30 + x, y * 8, 255 - k * 30); }

// Blue depends on k alone, so a pixel of the wrong page cannot match. The largest values used stay
// within a byte: page 6 has red up to 6 * 30 + 19 = 199 and blue 255 - 180 = 75.
gfx::Bitmap Page(int k, int width = kViewWidth, int height = kViewHeight) {
  gfx::Bitmap page(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) page.SetPixel(x, y, PageColour(k, x, y));
  }
  return page;
}

// Lays the set out in its own folder under work, so pages written beside it are not part of it.
// The returned path has no slash at its end; callers add "/teste2.bmp" and the like.
std::string SmallSet(const TempDir& work) {
  const coretest::AssetSet set = coretest::SmallSet();
  fs::create_directories(work.Path() + "set");
  work.Write("set/teste0.bmp", coretest::Bmp24(set.skin));
  work.Write("set/teste1.bmp", coretest::Bmp24(set.screen));
  work.Write("set/teste2.bmp", coretest::Bmp24(set.scene));
  work.Write("set/teste3.bmp", coretest::Bmp24(set.sprite));
  // The sixth line starts at 1. A successful import is expected to turn it into 4, and a refused
  // one to leave the whole text as it is here.
  work.WriteText("set/teste.def", "0\n0\n8\n6\n3\n1\nxx\n");
  return work.Path() + "set";
}

// Writes the pages to disk as well as naming them, in strip order directly after --pages. Further
// flags have to be appended behind the last picture.
std::vector<std::string> PageArgs(const TempDir& work, int count) {
  std::vector<std::string> args = {"--pages"};
  for (int k = 0; k < count; ++k) {
    const std::string name = "page" + std::to_string(k) + ".bmp";
    work.Write(name, coretest::Bmp24(Page(k)));
    args.push_back(work.Path() + name);
  }
  return args;
}

// The name ends up in the test's name, so it must be unique and hold only letters, digits or
// underscores. With down set, the strip grows in height instead of width.
struct StripCase {
  const char* name;
  int pages;
  bool down;
};

class PageStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(PageStrips, EveryPageIsReachedWithF4) {
  const StripCase& c = GetParam();
  TempDir work;
  const std::string dir = SmallSet(work);
  std::vector<std::string> args = {dir};
  for (const std::string& arg : PageArgs(work, c.pages)) args.push_back(arg);
  if (c.down) args.push_back("--pages-down");
  const commandtest::CommandRun run = RunCommand("import", args);
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out << run.error;
  // check's page warnings stay quiet.
  EXPECT_FALSE(Holds(run.out, "warning")) << run.out;
  const std::vector<std::uint8_t> def = platform::ReadFileBytes(dir + "/teste.def");
  // Only the sixth line may change, from 1 to 4; the viewport's place and the rest of the layout
  // stay.
  EXPECT_EQ(std::string(def.begin(), def.end()), "0\n0\n8\n6\n3\n4\nxx\n");
  const gfx::Bitmap scene = gfx::ReadBmp(platform::ReadFileBytes(dir + "/teste2.bmp"));
  // Each page brings its own gap, the last one too: three across are 3 * 21 = 63 by 16, three down
  // are 20 by 3 * 17 = 51.
  EXPECT_EQ(scene.Width(), c.down ? kViewWidth : c.pages * (kViewWidth + 1));
  EXPECT_EQ(scene.Height(), c.down ? c.pages * (kViewHeight + 1) : kViewHeight);

  // F4 held in ticks 2 to pages (one turn a tick): after tick k + 1 the
  // viewport shows page k. The sprite (6 x 4, centred) is left out.
  const app::Timeline timeline{app::ParseKeyTimeline(c.pages > 1 ? "2-" + std::to_string(c.pages) + ":F4" : ""), {}};
  // The run goes one tick past the last turn, and the result also holds the picture before the
  // first tick. Three pages give F4 in ticks 2 to 3, 4 ticks and 5 frames, of which frames 1 to 3
  // are compared.
  const app::HeadlessResult result = app::RunHeadless(dir, c.pages + 1, timeline);
  ASSERT_EQ(result.frames.size(), static_cast<std::size_t>(c.pages + 2));
  for (int k = 0; k < c.pages; ++k) {
    const gfx::Bitmap& frame = result.frames[static_cast<std::size_t>(k + 1)];
    for (int y = 0; y < kViewHeight; ++y) {
      for (int x = 0; x < kViewWidth; ++x) {
        // Centred in 20 x 16, the sprite starts at (20 - 6) / 2 = 7 and (16 - 4) / 2 = 6, so it
        // covers columns 7 to 12 and rows 6 to 9.
        if (x >= 7 && x < 13 && y >= 6 && y < 10) continue;
        ASSERT_EQ(frame.PixelAt(kViewLeft + x, kViewTop + y), PageColour(k, x, y))
            << "page " << k << " at " << x << "," << y;
      }
    }
  }
}

// Two pages are the fewest tried in either direction. Downwards one page would not do: 20 x 17 is
// still wider than high and is refused, while two make 20 x 34.
INSTANTIATE_TEST_SUITE_P(Strips, PageStrips,
                         ::testing::Values(StripCase{"TwoAcross", 2, false}, StripCase{"ThreeAcross", 3, false},
                                           StripCase{"SevenAcross", 7, false}, StripCase{"TwoDown", 2, true},
                                           StripCase{"ThreeDown", 3, true}, StripCase{"SevenDown", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageStripFit, PadsAndCropsAboutTheCentreInTheFillColour) {
  TempDir work;
  const std::string dir = SmallSet(work);
  // One page is smaller than the viewport on both sides and one larger, each by an even number of
  // pixels, so both centre exactly.
  work.Write("small.bmp", coretest::Bmp24(Page(0, 10, 8)));
  work.Write("large.bmp", coretest::Bmp24(Page(1, 24, 20)));
  const commandtest::CommandRun run = RunCommand(
      "import",
      {dir, "--pages", work.Path() + "small.bmp", work.Path() + "large.bmp", "--fit", "--screen-fill", "9,9,9"});
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out << run.error;
  EXPECT_TRUE(Holds(
      run.out,
      "small.bmp: note: 10 x 8 made the viewport's 20 x 16, padded about its centre with the fill colour (--fit)"))
      << run.out;
  EXPECT_TRUE(Holds(run.out, "large.bmp: note: 24 x 20 made the viewport's 20 x 16, cropped about its centre (--fit)"))
      << run.out;
  const gfx::Bitmap scene = gfx::ReadBmp(platform::ReadFileBytes(dir + "/teste2.bmp"));
  ASSERT_EQ(scene.Width(), 42);
  const gfx::Colour fill = gfx::MakeColour(9, 9, 9);
  EXPECT_EQ(scene.PixelAt(0, 0), fill);
  // The small page has (20 - 10) / 2 = 5 columns and (16 - 8) / 2 = 4 rows of fill before it. It
  // therefore covers 5 to 14 across and 4 to 11 down, and the checks sit on its two corners and
  // just outside them.
  EXPECT_EQ(scene.PixelAt(5, 4), PageColour(0, 0, 0));
  EXPECT_EQ(scene.PixelAt(14, 11), PageColour(0, 9, 7));
  EXPECT_EQ(scene.PixelAt(15, 12), fill);
  EXPECT_EQ(scene.PixelAt(20, 5), fill);  // the gap
  // The second page starts after 20 columns and the gap. Two pixels are cut from each of its
  // sides, so strip column 21 shows its column 2 and strip column 40 its column 40 - 21 + 2 = 21.
  EXPECT_EQ(scene.PixelAt(21, 0), PageColour(1, 2, 2));
  EXPECT_EQ(scene.PixelAt(40, 15), PageColour(1, 21, 17));
  EXPECT_EQ(scene.PixelAt(41, 15), fill);
}

struct StripRefusal {
  const char* name;
  std::vector<std::string> args;  // PAGE0, PAGE1 and ODD stand for pictures
  std::string words;
};

class PageStripRefusals : public ::testing::TestWithParam<StripRefusal> {};

TEST_P(PageStripRefusals, NameWhatIsWrongAndWriteNothing) {
  TempDir work;
  const std::string dir = SmallSet(work);
  work.Write("page0.bmp", coretest::Bmp24(Page(0)));
  work.Write("page1.bmp", coretest::Bmp24(Page(1)));
  work.Write("odd.bmp", coretest::Bmp24(Page(2, 20, 15)));
  std::vector<std::string> args = {dir};
  for (const std::string& arg : GetParam().args) {
    if (arg == "PAGE0")
      args.push_back(work.Path() + "page0.bmp");
    else if (arg == "PAGE1")
      args.push_back(work.Path() + "page1.bmp");
    else if (arg == "ODD")
      args.push_back(work.Path() + "odd.bmp");
    else
      args.push_back(arg);
  }
  // Taken before the command runs, to compare byte for byte afterwards.
  const std::vector<std::uint8_t> scene = platform::ReadFileBytes(dir + "/teste2.bmp");
  const commandtest::CommandRun run = RunCommand("import", args);
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_TRUE(Holds(run.error, GetParam().words)) << run.error;
  EXPECT_EQ(platform::ReadFileBytes(dir + "/teste2.bmp"), scene);
  const std::vector<std::uint8_t> def = platform::ReadFileBytes(dir + "/teste.def");
  EXPECT_EQ(std::string(def.begin(), def.end()), "0\n0\n8\n6\n3\n1\nxx\n");
}

// The odd page is a single row short. One page downwards is 16 + 1 = 17 high against 20 wide. In
// NoPages a flag follows --pages at once, and it must not be taken for a picture.
INSTANTIATE_TEST_SUITE_P(
    Requests, PageStripRefusals,
    ::testing::Values(
        StripRefusal{"PageOfAnotherSize",
                     {"--pages", "PAGE0", "ODD"},
                     "odd.bmp is 20 x 15, but every page must have the viewport's size, 20 x 16: export it at that "
                     "size, or give --fit"},
        StripRefusal{"OnePageDownReadsAcross",
                     {"--pages", "PAGE0", "--pages-down"},
                     "1 page of 20 x 16 one under another makes a strip 20 x 17, wider than high"},
        StripRefusal{
            "PagesAndScene", {"--pages", "PAGE0", "PAGE1", "--scene", "PAGE0"}, "give --scene or --pages, not both"},
        StripRefusal{
            "PagesAndAnotherMode", {"--pages", "PAGE0", "PAGE1", "--mode", "hloop"}, "--mode asks for another"},
        StripRefusal{"NoPages", {"--pages", "--fit"}, "--pages wants the pages' pictures"},
        StripRefusal{"FitAlone", {"--scene", "PAGE0", "--fit"}, "--fit goes with --pages"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
