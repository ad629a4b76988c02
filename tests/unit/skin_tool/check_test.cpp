// check: the program's start-up failures, all of them in one pass, in its own
// words; warnings for sets that start but look wrong, each shown by a small
// set and absent from the good one; the sample sets pass clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "case_names.h"
#include "app/headless_runner.h"
#include "bmp_file.h"
#include "core_support.h"
#include "sample_sets.h"
#include "set_warnings.h"
#include "skin_check.h"

namespace {

using coretest::AssetSet;
using coretest::Layout;
using coretest::TempDir;

// A good set: a 64 x 48 skin cut away at its top-left corner, a 20 x 16
// viewport at 8, 6 on solid skin, a horizontal loop over a scene whose edges
// join, a sprite with a magenta pixel, both arrow axes.
AssetSet GoodSet() {
  AssetSet set = coretest::SmallSet();
  set.skin = coretest::Solid(64, 48, gfx::MakeColour(90, 90, 100));
  // The cut shrinks by a pixel a row: columns 0 to 4, then 0 to 3, then 0 to 2. The fringe cases
  // below place their pixels right beside it, at 5, 0 and 4, 1.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5 - y; ++x) set.skin.SetPixel(x, y, gfx::kKeyColour);
  }
  set.scene = coretest::Solid(60, 16, gfx::MakeColour(30, 60, 150));
  // The light block keeps clear of all four edges, so the first and last columns are alike and the
  // loop has no seam to report.
  for (int x = 10; x < 20; ++x) {
    for (int y = 4; y < 12; ++y) set.scene.SetPixel(x, y, gfx::MakeColour(250, 250, 250));
  }
  return set;
}

// The lines of the text, each without the folder it starts with (findings
// name their files by the folder as given).
std::vector<std::string> Lines(const std::string& text, const std::string& folder = "") {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    // The folder is taken off the start of the line and nowhere else. A message that names the
    // full path, such as "Cannot open file", keeps it, and the expected lines have to spell it
    // out.
    if (!folder.empty() && line.starts_with(folder)) line.erase(0, folder.size());
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The folder's path ends in a separator, so what is left of each line starts with the bare file
// name.
std::vector<std::string> CheckLines(const TempDir& dir) {
  return Lines(skin_tool::FormatFindings(skin_tool::CheckSkin(dir.Path()).findings), dir.Path());
}

TEST(Check, GoodSetHasNoFinding) {
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  const skin_tool::SkinCheck check = skin_tool::CheckSkin(dir.Path());
  EXPECT_TRUE(check.startsClean);
  EXPECT_EQ(skin_tool::FormatFindings(check.findings), "");
}

TEST(Check, SampleSetsHaveNoErrorOrWarning) {
  for (const samples::SampleSet& sample : samples::MakeSampleSets()) {
    TempDir dir;
    samples::WriteSampleSet(sample, dir.Path());
    const skin_tool::SkinCheck check = skin_tool::CheckSkin(dir.Path());
    EXPECT_TRUE(check.startsClean) << sample.name;
    for (const skin_tool::Finding& finding : check.findings) {
      // Notes are let through here: they tell the maker something without calling the set wrong.
      EXPECT_EQ(finding.severity, skin_tool::Severity::Note) << sample.name << ": " << FormatFinding(finding);
    }
  }
}

// --- Errors: the program's own failures, every one of them ------------------

struct ErrorCase {
  const char* name;
  // Runs after the good set has been written, so a case states just the damage it does.
  std::function<void(const TempDir&)> breakSet;
  // Expected lines; "DIR/" stands for the folder.
  std::vector<std::string> lines;
};

void Replace(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the text just put in. A temporary folder whose own path contained
  // the searched text would otherwise be replaced again and again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

class CheckErrors : public ::testing::TestWithParam<ErrorCase> {};

// A FIFO where the system has them; a folder, which cannot be opened either,
// where it has not.
void MakeFifo(const std::string& path) {
#ifndef _WIN32
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here: a check that
  // simply opened it would hang the test.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
#else
  std::filesystem::create_directory(path);
#endif
}

TEST_P(CheckErrors, ReportsEveryFailureInTheProgramsWordsAndFails) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  c.breakSet(dir);
  std::vector<std::string> expected = c.lines;
  for (std::string& line : expected) Replace(line, "DIR/", dir.Path());

  const skin_tool::SkinCheck check = skin_tool::CheckSkin(dir.Path());
  EXPECT_FALSE(check.startsClean);
  // The notes in plain words that may follow are check_notes_test.cpp's.
  std::vector<std::string> errors = Lines(skin_tool::FormatFindings(check.findings), dir.Path());
  std::erase_if(errors, [](const std::string& line) { return line.find(": note: ") != std::string::npos; });
  EXPECT_EQ(errors, expected);

  // The program itself shows the first of them, and only that one.
  const app::HeadlessResult program = app::RunHeadless(dir.Path(), 0, {});
  ASSERT_EQ(program.boxes.size(), 1u);
  EXPECT_EQ(expected.front().substr(expected.front().find("error: ") + 7), program.boxes.front().text);
}

// Sixteen bytes are more than the 14 of a bitmap file header, so the wrong signature is what fails
// here, not the length.
const std::vector<std::uint8_t> kNotBmp = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The right signature, but the data ends inside the 14-byte file header, which gives the read
// error instead.
const std::vector<std::uint8_t> kShortBmp = {'B', 'M', 0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(Sets, CheckErrors,
                         ::testing::Values(ErrorCase{"TwoMissingPictures",
                                                     [](const TempDir& d) {
                                                       d.Remove("teste0.bmp");
                                                       d.Remove("teste3.bmp");
                                                     },
                                                     {"teste0.bmp: error: Cannot open file DIR/teste0.bmp.",
                                                      "teste3.bmp: error: Cannot open file DIR/teste3.bmp."}},
                                           ErrorCase{"SceneNotBmp",
                                                     [](const TempDir& d) { d.Write("teste2.bmp", kNotBmp); },
                                                     {"teste2.bmp: error: Bitmap image is not valid."}},
                                           ErrorCase{"ScreenCutShort",
                                                     [](const TempDir& d) { d.Write("teste1.bmp", kShortBmp); },
                                                     {"teste1.bmp: error: Stream read error."}},
                                           ErrorCase{"BadLineAndTooFewLines",
                                                     [](const TempDir& d) {
                                                       d.WriteText("teste.def", Layout({"0", "0", "8 ", "6", "3"}));
                                                     },
                                                     {"teste.def:3: error: '8 ' is not a valid integer value.",
                                                      "teste.def:6: error: List index out of bounds (5)"}},
                                           ErrorCase{"SixLines",
                                                     [](const TempDir& d) {
                                                       d.WriteText("teste.def", Layout({"0", "0", "8", "6", "3", "1"}));
                                                     },
                                                     {"teste.def:7: error: List index out of bounds (6)"}},
                                           ErrorCase{"EmptyLayout",
                                                     [](const TempDir& d) { d.WriteText("teste.def", ""); },
                                                     {"teste.def:1: error: List index out of bounds (0)"}},
                                           ErrorCase{
                                               "TwoBadNumbers",
                                               [](const TempDir& d) {
                                                 d.WriteText("teste.def", Layout({"0a", "0", "8", "6", "", "1", "xx"}));
                                               },
                                               {"teste.def:1: error: '0a' is not a valid integer value.",
                                                "teste.def:5: error: '' is not a valid integer value."}},
                                           ErrorCase{"PictureAndLayout",
                                                     [](const TempDir& d) {
                                                       d.Remove("teste.def");
                                                       d.Write("teste0.bmp", kNotBmp);
                                                     },
                                                     {"teste0.bmp: error: Bitmap image is not valid.",
                                                      "teste.def: error: Cannot open file DIR/teste.def."}},
                                           // Something other than a file under a name cannot be opened, at once.
                                           ErrorCase{"FoldersAndAFifo",
                                                     [](const TempDir& d) {
                                                       d.Remove("teste1.bmp");
                                                       std::filesystem::create_directory(d.Path() + "teste1.bmp");
                                                       d.Remove("teste.def");
                                                       MakeFifo(d.Path() + "teste.def");
                                                     },
                                                     {"teste1.bmp: error: Cannot open file DIR/teste1.bmp.",
                                                      "teste.def: error: Cannot open file DIR/teste.def."}}),
                         casenames::ByName());

// --- Warnings and notes: the set starts, but not as its maker meant ----------

struct WarningCase {
  const char* name;
  std::function<void(AssetSet&)> change;
  // The one finding's place and severity ("teste.def:5: warning:") and a part of its text.
  std::string where;
  // May be empty where the start of the line already says enough: an empty text is found in any
  // line.
  std::string words;
};

// GoogleTest finds these overloads through the namespace of the type and shows the case's name.
// Without them it would print a failing parameter as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

class CheckWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(CheckWarnings, ShowsOneFindingAndStillPasses) {
  const WarningCase& c = GetParam();
  AssetSet set = GoodSet();
  // The change is made to the pictures and the layout in memory, before anything is written,
  // unlike the error cases, which damage the files.
  c.change(set);
  TempDir dir;
  coretest::WriteAssets(dir, set);
  const skin_tool::SkinCheck check = skin_tool::CheckSkin(dir.Path());
  EXPECT_TRUE(check.startsClean);
  const std::vector<std::string> lines = Lines(skin_tool::FormatFindings(check.findings), dir.Path());
  // Exactly one finding may appear, so each case has to keep clear of all other warnings. That is
  // why several of them also adjust the scene or the sprite.
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].substr(0, c.where.size()), c.where) << lines[0];
  EXPECT_NE(lines[0].find(c.words), std::string::npos) << lines[0];
}

std::string WithLine(const AssetSet& set, int line, const std::string& text) {
  std::vector<std::string> lines = {"0", "0", "8", "6", "3", "1", "xx"};
  lines[static_cast<std::size_t>(line - 1)] = text;
  (void)set;
  return Layout(lines);
}

gfx::Bitmap LeftToRight(int width, int height) {
  gfx::Bitmap scene(width, height);
  for (int y = 0; y < height; ++y) {
    // Red climbs and blue falls with x, so neighbouring columns differ little but the two ends
    // differ greatly: at width 60 the left edge is 0, 40, 200 and the right edge 236, 40, 23. Red
    // stays within 255 up to a width of 64.
    for (int x = 0; x < width; ++x) scene.SetPixel(x, y, gfx::MakeColour(x * 4, 40, 200 - x * 3));
  }
  return scene;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, CheckWarnings,
    ::testing::Values(
        WarningCase{"SmoothingFringe",
                    [](AssetSet& s) {
                      s.skin.SetPixel(5, 0, gfx::MakeColour(230, 40, 220));
                      s.skin.SetPixel(4, 1, gfx::MakeColour(200, 60, 210));
                    },
                    "teste0.bmp: warning: 2 magenta-tinted pixels touch the cut-away area", "(at 5,0)"},
        WarningCase{"FringeAtTheTolerancesEdge",
                    [](AssetSet& s) {
                      constexpr int t = skin_tool::kNearMagentaTolerance;
                      s.skin.SetPixel(5, 0, gfx::MakeColour(255 - t, t, 255 - t));
                    },
                    "teste0.bmp: warning: 1 magenta-tinted pixel touches", "(at 5,0)"},
        WarningCase{"FringeCutAwayBelowOnly",
                    [](AssetSet& s) {
                      s.skin.SetPixel(40, 20, gfx::kKeyColour);
                      s.skin.SetPixel(40, 19, gfx::MakeColour(240, 20, 230));
                    },
                    "teste0.bmp: warning: 1 magenta-tinted pixel touches", "(at 40,19)"},
        WarningCase{"FringeTouchingTheCutAwayOnlyDiagonally",
                    [](AssetSet& s) {
                      s.skin.SetPixel(40, 20, gfx::kKeyColour);
                      s.skin.SetPixel(39, 19, gfx::MakeColour(240, 20, 230));
                    },
                    "teste0.bmp: warning: 1 magenta-tinted pixel touches", "(at 39,19)"},
        WarningCase{"SkinNotAtTheCorner", [](AssetSet& s) { s.layout = WithLine(s, 2, "4"); },
                    "teste.def:2: warning: the skin is placed at 0,4", "disagree"},
        WarningCase{"ViewportOverAHole",
                    [](AssetSet& s) {
                      for (int x = 12; x < 15; ++x) s.skin.SetPixel(x, 10, gfx::kKeyColour);
                    },
                    "teste.def:3: warning: the viewport (20x16 at 8,6) lies over the skin's cut-away area: 3 of",
                    "(at 12,10)"},
        WarningCase{"ViewportPastTheEdge", [](AssetSet& s) { s.layout = WithLine(s, 3, "50"); },
                    "teste.def:3: warning: the viewport (20x16 at 50,6) reaches past the window's 64x48",
                    "96 of its pixels"},
        WarningCase{"LoopSeam", [](AssetSet& s) { s.scene = LeftToRight(60, 16); },
                    "teste2.bmp: warning: the right edge does not join the left edge: where the loop wraps, the "
                    "colours jump by",
                    "so the seam will show (at 59,"},
        WarningCase{"VerticalLoopSeam",
                    [](AssetSet& s) {
                      s.scene = gfx::Bitmap(20, 40);
                      for (int y = 0; y < 40; ++y) {
                        for (int x = 0; x < 20; ++x) s.scene.SetPixel(x, y, gfx::MakeColour(y * 6, y * 6, 90));
                      }
                      s.layout = WithLine(s, 6, "2");
                    },
                    "teste2.bmp: warning: the bottom edge does not join the top edge", "(at 0,39)"},
        WarningCase{"LoopStepZero", [](AssetSet& s) { s.layout = WithLine(s, 5, "0"); },
                    "teste.def:5: warning: scroll step 0", "never moves"},
        WarningCase{"LoopStepNegative", [](AssetSet& s) { s.layout = WithLine(s, 5, "-2"); },
                    "teste.def:5: warning: scroll step -2 is negative", "never comes back"},
        WarningCase{"LoopStepTheSceneWidth", [](AssetSet& s) { s.layout = WithLine(s, 5, "60"); },
                    "teste.def:5: warning: scroll step 60", "stands still"},
        WarningCase{"LoopStepTwiceTheSceneWidth", [](AssetSet& s) { s.layout = WithLine(s, 5, "120"); },
                    "teste.def:5: warning: scroll step 120 is twice the scene's width", "leaves the scene"},
        WarningCase{"LoopSceneNarrowerThanViewport",
                    [](AssetSet& s) { s.scene = coretest::Solid(12, 16, gfx::MakeColour(30, 60, 150)); },
                    "teste2.bmp: warning: the scene is narrower than the viewport (12 against 20)", "never refreshed"},
        WarningCase{"SteeredStepZero",
                    [](AssetSet& s) {
                      s.scene = coretest::Solid(40, 30, gfx::kBlack);
                      s.layout = Layout({"0", "0", "8", "6", "0", "3", "xx"});
                    },
                    "teste.def:5: warning: scroll step 0 in the steered view", ""},
        WarningCase{"SpriteAllMagenta", [](AssetSet& s) { s.sprite = coretest::Solid(6, 4, gfx::kKeyColour); },
                    "teste3.bmp: warning: the sprite is all magenta", "never shows"},
        WarningCase{"SteeredSceneSmaller",
                    [](AssetSet& s) {
                      s.scene = coretest::Solid(30, 12, gfx::kBlack);
                      s.layout = WithLine(s, 6, "3");
                    },
                    "teste2.bmp: warning: the scene (30x12) is smaller than the viewport (20x16)", "steered"},
        WarningCase{"LastPageCut",
                    [](AssetSet& s) {
                      s.scene = coretest::Solid(3 * 21 - 1, 16, gfx::kBlack);
                      s.layout = WithLine(s, 6, "4");
                    },
                    "teste2.bmp: warning: the scene is a horizontal strip 62 pixels wide: 2 pages of 20",
                    "3 pages make 63"},
        WarningCase{"SpriteLargerThanViewport",
                    [](AssetSet& s) {
                      s.sprite = coretest::Solid(24, 4, gfx::kBlack);
                      s.sprite.SetPixel(0, 0, gfx::kKeyColour);
                    },
                    "teste3.bmp: warning: the sprite (24x4) is larger than the viewport (20x16)", ""},
        WarningCase{"SpriteWithoutMagenta", [](AssetSet& s) { s.sprite = coretest::Solid(6, 4, gfx::kBlack); },
                    "teste3.bmp: warning: the sprite has no magenta pixel", "rectangle"},
        WarningCase{"UpperCaseAxes", [](AssetSet& s) { s.layout = WithLine(s, 7, "XX"); },
                    "teste.def:7: warning: the arrow-key line 'XX' enables no key", "upper-case X"},
        WarningCase{"OneUpperCaseAxis", [](AssetSet& s) { s.layout = WithLine(s, 7, "Xx"); },
                    "teste.def:7: warning: the arrow-key line 'Xx' enables only Up/Down", ""},
        WarningCase{"FixedViewMode", [](AssetSet& s) { s.layout = WithLine(s, 6, "7"); },
                    "teste.def:6: note: scroll mode 7 is the fixed view", ""},
        WarningCase{"ModeBeyondEightBits",
                    [](AssetSet& s) {
                      s.scene = coretest::Solid(63, 16, gfx::kBlack);
                      s.layout = WithLine(s, 6, "260");
                    },
                    "teste.def:6: note: line 6 reads 260: only its low 8 bits count, scroll mode 4", ""}),
    casenames::ByName());

// --- Findings an editor can follow, and safe to print ------------------------

// The number written before words in text; -1 when the words are absent.
long long CountBefore(const std::string& text, const std::string& words) {
  const std::size_t at = text.find(words);
  if (at == std::string::npos || at == 0) return -1;
  std::size_t start = at - 1;  // the space before the words
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  return std::stoll(text.substr(start, at - 1 - start));
}

// What the headless program shows of the viewport: the window's pixels that
// differ from the same set with the viewport placed far off the window
// (GoodSet's skin, scene, screen and sprite share no colour), split into
// those inside the window's region and those cut away with the skin.
struct ViewportShown {
  long long inside = 0;
  long long cutAway = 0;
};

ViewportShown ShowViewport(const std::string& left, const std::string& top) {
  const auto run = [](const std::string& l, const std::string& t) {
    AssetSet set = GoodSet();
    set.layout = Layout({"0", "0", l, t, "3", "1", "xx"});
    TempDir dir;
    coretest::WriteAssets(dir, set);
    return app::RunHeadless(dir.Path(), 0, {});
  };
  const app::HeadlessResult shown = run(left, top);
  const app::HeadlessResult bare = run("1000", "1000");
  ViewportShown out;
  if (shown.frames.empty() || bare.frames.empty() || !shown.region) return out;
  const gfx::Bitmap& frame = shown.frames.front();
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      if (frame.PixelAt(x, y) == bare.frames.front().PixelAt(x, y)) continue;
      const bool inRegion = std::any_of(shown.region->begin(), shown.region->end(), [&](const gfx::Rect& r) {
        return x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom();
      });
      ++(inRegion ? out.inside : out.cutAway);
    }
  }
  return out;
}

// The viewport's place near the ends of the int range: every one of its
// pixels past the window is counted, none lost to an overflowing sum, and
// check's counts agree with what the headless program shows: of the 320
// pixels, those never seen are the ones it draws nowhere on the window, and
// those cut away are the ones it draws outside the window's region.
TEST(Check, AViewportNearTheIntLimitsCountsEveryPixelNeverSeen) {
  struct Case {
    const char* left;
    const char* top;
    const char* words;  // "" for no finding
  };
  const Case cases[] = {
      {"2147483647", "6", "(20x16 at 2147483647,6) reaches past the window's 64x48: 320 of its pixels are never seen"},
      {"2147483488", "6", "320 of its pixels are never seen"},
      {"2147483637", "2147483640", "320 of its pixels are never seen"},
      {"-2147483648", "6", "(20x16 at -2147483648,6) reaches past the window's 64x48: 320 of its pixels"},
      {"8", "-2147483648", "320 of its pixels are never seen"},
      {"-2147483648", "-2147483648", "320 of its pixels are never seen"},
      {"-2147483638", "2147483647", "320 of its pixels are never seen"},
      {"54", "6", "160 of its pixels are never seen"},
      // 15 columns and 8 rows inside: 200 of 320 outside.
      {"-5", "40", "200 of its pixels are never seen"},
      // 17 columns and 14 rows inside, the 12 pixels of the cut-away corner among them.
      {"-3", "-2", "82 of its pixels are never seen"},
      {"0", "0", "lies over the skin's cut-away area: 12 of its pixels are cut away with it"},
      {"44", "32", ""},
  };
  for (const Case& c : cases) {
    AssetSet set = GoodSet();
    set.layout = Layout({"0", "0", c.left, c.top, "3", "1", "xx"});
    TempDir dir;
    coretest::WriteAssets(dir, set);
    const std::string text = skin_tool::FormatFindings(skin_tool::CheckSkin(dir.Path()).findings);
    if (std::string(c.words).empty()) {
      EXPECT_EQ(text.find("never seen"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(c.words), std::string::npos) << c.left << "," << c.top << ": " << text;
    }
    const long long neverSeen = std::max(CountBefore(text, "of its pixels are never seen"), 0LL);
    const long long cutAway = std::max(CountBefore(text, "of its pixels are cut away with it"), 0LL);
    const ViewportShown shown = ShowViewport(c.left, c.top);
    EXPECT_EQ(shown.inside + shown.cutAway, 320 - neverSeen) << c.left << "," << c.top << ": " << text;
    EXPECT_EQ(shown.cutAway, cutAway) << c.left << "," << c.top << ": " << text;
  }
}

// The skin placed near the ends of the int range: check says outline and
// picture disagree, and the headless program indeed draws none of the skin
// on the window, which keeps the outline of the skin at 0,0.
TEST(Check, ASkinPlacedNearTheIntLimitsIsFoundAndShowsNothingOfTheSkin) {
  struct Case {
    const char* left;
    const char* top;
    long long skinPixelsShown;  // GoodSet's window less its corner and viewport
  };
  const Case cases[] = {
      {"0", "0", 64 * 48 - 12 - 320},  {"-2147483648", "0", 0}, {"0", "-2147483648", 0},
      {"2147483647", "2147483647", 0}, {"2147483584", "0", 0},  {"-2147483648", "2147483647", 0},
  };
  for (const Case& c : cases) {
    AssetSet set = GoodSet();
    set.layout = Layout({c.left, c.top, "8", "6", "3", "1", "xx"});
    TempDir dir;
    coretest::WriteAssets(dir, set);
    const std::string text = skin_tool::FormatFindings(skin_tool::CheckSkin(dir.Path()).findings);
    const std::string placed = std::string("the skin is placed at ") + c.left + "," + c.top;
    EXPECT_EQ(text.find(placed) != std::string::npos, c.skinPixelsShown == 0) << text;
    const app::HeadlessResult program = app::RunHeadless(dir.Path(), 0, {});
    ASSERT_EQ(program.frames.size(), 1u);
    ASSERT_TRUE(program.region.has_value());
    long long skinShown = 0;
    const gfx::Bitmap& frame = program.frames.front();
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) skinShown += frame.PixelAt(x, y) == set.skin.PixelAt(40, 40);
    }
    EXPECT_EQ(skinShown, c.skinPixelsShown) << c.left << "," << c.top;
    EXPECT_EQ(frame.Width(), 64);
    EXPECT_EQ(frame.Height(), 48);
  }
}

TEST(Check, FindingsNameTheirFilesByTheFolderAsGiven) {
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  dir.WriteText("teste.def", Layout({"0", "0", "8 ", "6", "3", "1", "xx"}));
  // Someone may type the folder without a separator at its end. The finding must then have one put
  // in, or the editor could not open the path.
  const std::string given = dir.Path().substr(0, dir.Path().size() - 1);  // without the separator
  const std::string text = skin_tool::FormatFindings(skin_tool::CheckSkin(given).findings);
  const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
  // The whole text is compared, with its newline and without taking the folder off, since the
  // start of the line is the point here.
  EXPECT_EQ(text, given + sep + "teste.def:3: error: '8 ' is not a valid integer value.\n");
  EXPECT_EQ(skin_tool::PathInFolder("myskin", "teste.def"), "myskin" + sep + "teste.def");
  // A folder that already ends in a separator gets no second one, and an empty folder gives the
  // bare file name, not a path from the root.
  EXPECT_EQ(skin_tool::PathInFolder("./", "teste0.bmp"), "./teste0.bmp");
  EXPECT_EQ(skin_tool::PathInFolder("", "teste0.bmp"), "teste0.bmp");
}

struct EchoCase {
  const char* name;
  std::string text;
  std::string printed;
};

void PrintTo(const EchoCase& c, std::ostream* out) { *out << c.name; }

class EchoedText : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedText, EscapesControlCharactersAndCutsLongText) {
  // Control characters come out as a backslash, x and two hex digits, so a layout line cannot send
  // commands to the terminal it is printed on.
  EXPECT_EQ(skin_tool::EchoedText(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EchoedText,
    ::testing::Values(EchoCase{"plain", "12", "12"}, EchoCase{"escape", "1\x1b[31m2", "1\\x1b[31m2"},
                      EchoCase{"TabAndDelete", "\t0\x7f", "\\x090\\x7f"},
                      EchoCase{"Exactly200", std::string(200, '7'), std::string(200, '7')},
                      EchoCase{"201", std::string(201, '7'), std::string(200, '7') + "\u2026 (201 characters)"},
                      // Cut before a character of two bytes, not inside it.
                      EchoCase{"Utf8AtTheCut", std::string(199, '7') + "\xc3\xa9" + "7",
                               std::string(199, '7') + "\u2026 (202 characters)"}),
    casenames::ByName());

TEST(Check, EchoedLayoutLinesAreEscapedAndCutButTheBoxKeepsThem) {
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  const std::string colour = "8\x1b[31m";
  const std::string longLine = "9" + std::string(50000052, ' ');
  dir.WriteText("teste.def", Layout({"0", "0", colour, longLine, "3", "1", "xx"}));
  EXPECT_EQ(CheckLines(dir),
            (std::vector<std::string>{"teste.def:3: error: '8\\x1b[31m' is not a valid integer value.",
                                      "teste.def:4: error: '9" + std::string(199, ' ') +
                                          "\u2026 (50000053 characters)' is not a valid integer value."}));
  const app::HeadlessResult program = app::RunHeadless(dir.Path(), 0, {});
  ASSERT_EQ(program.boxes.size(), 1u);
  EXPECT_EQ(program.boxes.front().text, "'" + colour + "' is not a valid integer value.");
}

TEST(Check, IndexedScreenGetsANote) {
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  dir.Write("teste1.bmp", coretest::Bmp8(20, 16, {gfx::kBlack, gfx::kWhite, gfx::MakeColour(0, 0, 128)},
                                         std::vector<std::uint8_t>(20 * 16, 2)));
  EXPECT_EQ(CheckLines(dir),
            (std::vector<std::string>{"teste1.bmp: note: the screen picture has a table of 3 colours: every frame is "
                                      "shown in those colours"}));
}

TEST(Check, NearMagentaAwayFromTheOutlineOrFarFromMagentaIsNoFringe) {
  AssetSet set = GoodSet();
  // Near enough to magenta to be a fringe, but with skin on all sides.
  set.skin.SetPixel(30, 30, gfx::MakeColour(240, 10, 240));  // inside the body
  // At the edge, but of a purple body: the pixels further in are as purple.
  for (int y = 0; y < 3; ++y) {
    // The purple covers columns 5 to 8 of the three cut rows, so the pixel at the edge has others
    // of the same colour behind it. A fringe differs from what lies further in.
    for (int x = 5; x < 9; ++x) set.skin.SetPixel(x, y, gfx::MakeColour(160, 0, 160));
  }
  // At the edge, each one level past the tolerance in one channel.
  constexpr int t = skin_tool::kNearMagentaTolerance;
  // Red, green and blue take their turn one level outside the tolerance while the other two sit
  // exactly on it, so a check that skipped a channel would report a pixel here. Two of them lie to
  // the right of the cut, and the one at 1, 3 lies below it.
  set.skin.SetPixel(4, 1, gfx::MakeColour(255 - t - 1, t, 255 - t));
  set.skin.SetPixel(3, 2, gfx::MakeColour(255 - t, t + 1, 255 - t));
  set.skin.SetPixel(1, 3, gfx::MakeColour(255 - t, t, 255 - t - 1));
  TempDir dir;
  coretest::WriteAssets(dir, set);
  EXPECT_EQ(CheckLines(dir), std::vector<std::string>{});
}

TEST(Check, AJoinLikeTheScenesOwnEdgesIsNoSeam) {
  // A house front that starts at the left edge: the join is as sharp as the
  // house's other side.
  AssetSet set = GoodSet();
  set.scene = coretest::Solid(60, 16, gfx::MakeColour(30, 60, 150));
  // The front fills columns 0 to 9 over the full height. The jump from column 59 to column 0 is
  // then the same as the one from column 10 to column 9, so the scene itself shows such edges to
  // be meant.
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 16; ++y) set.scene.SetPixel(x, y, gfx::MakeColour(200, 180, 90));
  }
  TempDir dir;
  coretest::WriteAssets(dir, set);
  EXPECT_EQ(CheckLines(dir), std::vector<std::string>{});
}

TEST(Check, ALoopSceneAsLongAsTheViewportIsNoFinding) {
  // The viewport is 20 x 16: a scene that size whose edges join loops both ways.
  for (const char* mode : {"1", "2"}) {
    AssetSet set = GoodSet();
    // The scene is exactly as large as the viewport: the warning about a narrower scene must start
    // one pixel below this.
    set.scene = coretest::Solid(20, 16, gfx::MakeColour(30, 60, 150));
    set.layout = Layout({"0", "0", "8", "6", "3", mode, "xx"});
    TempDir dir;
    coretest::WriteAssets(dir, set);
    EXPECT_EQ(CheckLines(dir), std::vector<std::string>{}) << "scroll mode " << mode;
  }
}

TEST(Check, AnEmptyPictureIsAWarningNotAnError) {
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  dir.Write("teste3.bmp", {});
  const skin_tool::SkinCheck check = skin_tool::CheckSkin(dir.Path());
  EXPECT_TRUE(check.startsClean);
  const std::vector<std::string> lines = Lines(skin_tool::FormatFindings(check.findings), dir.Path());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(),
            "teste3.bmp: warning: the picture is empty: its control keeps its designed size and shows nothing");
}

TEST(Check, WholePagesAreNotCut) {
  AssetSet set = GoodSet();
  // The counterpart of the cut last page: one pixel more, 63 instead of 62, and the third page is
  // whole.
  set.scene = coretest::Solid(3 * 21, 16, gfx::kBlack);
  set.layout = Layout({"0", "0", "8", "6", "3", "4", "xx"});
  TempDir dir;
  coretest::WriteAssets(dir, set);
  EXPECT_EQ(CheckLines(dir), std::vector<std::string>{});
}

}  // namespace

// --- What a picture's own file says: alpha, short data, absurd sizes, lost
// backgrounds and fringes. Each warning has a set that shows it and one that
// must not. ---------------------------------------------------------------

namespace {

// The picture as a 32-bit file, alpha from alphaAt in the fourth byte: named
// by an alpha mask in a 108-byte header, or in a plain 32-bit file.
std::vector<std::uint8_t> Bmp32(const gfx::Bitmap& picture, bool alphaMask,
                                const std::function<std::uint8_t(int x, int y)>& alphaAt) {
  bmpfile::BmpFile f;
  f.bits = 32;
  f.width = picture.Width();
  f.height = picture.Height();
  if (alphaMask) {
    f.headerSize = 108;
    f.compression = 3;
    f.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  }
  for (int y = picture.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const gfx::Colour c = picture.PixelAt(x, y);
      f.pixels.insert(f.pixels.end(),
                      {static_cast<std::uint8_t>(gfx::BlueOf(c)), static_cast<std::uint8_t>(gfx::GreenOf(c)),
                       static_cast<std::uint8_t>(gfx::RedOf(c)), alphaAt(x, y)});
    }
  }
  return f.Build();
}

// The good skin with its bottom-right 10 x 10 corner transparent, stored as
// black there (a paint program's background).
gfx::Bitmap SkinWithBlackCorner() {
  gfx::Bitmap skin = GoodSet().skin;
  // 54 + 10 = 64 and 38 + 10 = 48, so the square reaches the skin's last pixel. Its 100 pixels are
  // the number the warning gives, and CornerAlpha has to describe the same square.
  skin.FillRect({54, 38, 10, 10}, gfx::kBlack);
  return skin;
}

std::uint8_t CornerAlpha(int x, int y) { return x >= 54 && y >= 38 ? 0 : 255; }

// Only ever shortens (erase, not resize: GCC's MinGW build cannot see that
// and warns of a huge fill).
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t keep) {
  // If there is nothing to take off, the bytes come back unchanged.
  if (keep < bytes.size()) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(keep), bytes.end());
  return bytes;
}

// Run-length data for the 60 x 16 scene: each row begins with pixels given as
// they are (absolute mode, padded to an even number of bytes: 3 pixels at 8
// bits, 5 at 4 bits), then one run of white to the row's end and an
// end-of-line mark; `rows` such rows, then the end-of-picture mark if asked.
std::vector<std::uint8_t> RunLengthScene(int bits, int rows, bool endMark) {
  bmpfile::BmpFile f;
  f.bits = static_cast<std::uint16_t>(bits);
  f.compression = bits == 8 ? 1 : 2;
  f.width = 60;
  f.height = 16;
  f.table = {gfx::kBlack, gfx::kWhite};
  const std::vector<std::uint8_t> row = bits == 8
                                            ? std::vector<std::uint8_t>{0, 3, 1, 0, 1, 0, 57, 1, 0, 0}
                                            : std::vector<std::uint8_t>{0, 5, 0x10, 0x10, 0x00, 0, 55, 0x11, 0, 0};
  for (int y = 0; y < rows; ++y) f.pixels.insert(f.pixels.end(), row.begin(), row.end());
  if (endMark) f.pixels.insert(f.pixels.end(), {0, 1});
  return f.Build();
}

struct FileCase {
  const char* name;
  std::function<void(const TempDir&)> change;
  // The finding's start and a part of its text; both empty: no finding at all.
  std::string where;
  std::string words;
  // Words no line may hold (a claim the file does not bear out).
  std::string absent = {};
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class CheckPictureFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(CheckPictureFiles, WarnOnlyWhereThePictureIsWrong) {
  const FileCase& c = GetParam();
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  c.change(dir);
  const skin_tool::SkinCheck check = skin_tool::CheckSkin(dir.Path());
  EXPECT_TRUE(check.startsClean);
  const std::vector<std::string> lines = Lines(skin_tool::FormatFindings(check.findings), dir.Path());
  if (c.where.empty()) {
    EXPECT_EQ(lines, std::vector<std::string>{});
    return;
  }
  bool found = false;
  for (const std::string& line : lines)
    found = found || (line.starts_with(c.where) && line.find(c.words) != std::string::npos);
  EXPECT_TRUE(found) << ::testing::PrintToString(lines);
  if (!c.absent.empty()) {
    for (const std::string& line : lines) EXPECT_EQ(line.find(c.absent), std::string::npos) << line;
  }
}

// Light and nearly grey, so a purple pixel next to it stands out as a fringe and not as part of
// the body.
const gfx::Colour kBright = gfx::MakeColour(220, 220, 210);

gfx::Bitmap BrightSprite() {
  gfx::Bitmap sprite = coretest::Solid(8, 6, kBright);
  // Column 0 is magenta over all 6 rows, so column 1 is the sprite's edge. The fringe cases tint
  // that column.
  for (int y = 0; y < 6; ++y) sprite.SetPixel(0, y, gfx::kKeyColour);
  return sprite;
}

// The good scene, 60 x 16. In 24 bits its rows take 180 bytes, 2880 in all. A file with 920 of
// them holds 5 whole rows and 20 bytes, and as the bottom row is stored first, it is the top 11
// that are missing. Row 10 is the lowest of those, hence the place 0,10.
gfx::Bitmap Scene16Rows() { return GoodSet().scene; }

INSTANTIATE_TEST_SUITE_P(
    Sets, CheckPictureFiles,
    ::testing::Values(
        FileCase{"AlphaMaskSkin",
                 [](const TempDir& d) { d.Write("teste0.bmp", Bmp32(SkinWithBlackCorner(), true, CornerAlpha)); },
                 "teste0.bmp: warning: a 32-bit picture with an alpha channel: the program ignores alpha, so its "
                 "100 transparent pixels show in their stored colour, black 0,0,0",
                 "miniview-skin import) (at 54,38)"},
        FileCase{"FourthByteAlphaScene",
                 [](const TempDir& d) {
                   d.Write("teste2.bmp", Bmp32(GoodSet().scene, false, [](int x, int) { return x < 30 ? 255 : 100; }));
                 },
                 "teste2.bmp: warning: a 32-bit picture with alpha in the fourth byte of its pixels",
                 "its 480 transparent pixels show in their stored colour"},
        // Alpha 128 is the first value counted as opaque enough to show; 127 the last transparent one.
        FileCase{"AlphaExactly128IsOnlyPartlyTransparent",
                 [](const TempDir& d) {
                   d.Write("teste2.bmp", Bmp32(GoodSet().scene, false, [](int x, int) { return x < 30 ? 255 : 128; }));
                 },
                 "teste2.bmp: warning: a 32-bit picture with alpha in the fourth byte of its pixels",
                 "its 480 partly transparent pixels show fully opaque", "transparent pixels show in"},
        FileCase{"Alpha127IsTransparent",
                 [](const TempDir& d) {
                   d.Write("teste2.bmp", Bmp32(GoodSet().scene, false, [](int x, int) { return x < 30 ? 255 : 127; }));
                 },
                 "teste2.bmp: warning: a 32-bit picture with alpha in the fourth byte of its pixels",
                 "its 480 transparent pixels show in their stored colour", "partly"},
        FileCase{
            "ConstantFourthByteIsNoAlpha",
            [](const TempDir& d) { d.Write("teste0.bmp", Bmp32(GoodSet().skin, false, [](int, int) { return 0; })); },
            "", ""},
        FileCase{"TransparentPixelsStoredAsMagenta",
                 [](const TempDir& d) {
                   d.Write("teste0.bmp",
                           Bmp32(GoodSet().skin, true, [](int x, int y) { return x < 5 - y && y < 3 ? 0 : 255; }));
                 },
                 "", ""},
        FileCase{
            "SkinBackgroundSavedBlack",
            [](const TempDir& d) {
              gfx::Bitmap skin = coretest::Solid(64, 48, gfx::MakeColour(90, 90, 100));
              for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{63, 0}, gfx::Point{0, 47}, gfx::Point{63, 47}})
                skin.SetPixel(p.x, p.y, gfx::kBlack);
              d.Write("teste0.bmp", coretest::Bmp24(skin));
            },
            "teste0.bmp: warning: the skin has no magenta pixel, so the window is a plain rectangle; its four "
            "corners are all black 0,0,0",
            "(at 0,0)"},
        // A plain rectangle of its maker's choosing: no false "four corners are all".
        FileCase{"ThreeEqualCornersAreNoLostBackground",
                 [](const TempDir& d) {
                   gfx::Bitmap skin = coretest::Solid(64, 48, gfx::MakeColour(90, 90, 100));
                   for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{63, 0}, gfx::Point{0, 47}})
                     skin.SetPixel(p.x, p.y, gfx::kBlack);
                   d.Write("teste0.bmp", coretest::Bmp24(skin));
                 },
                 "", ""},
        FileCase{"RectangularSkinWithItsOwnCorners",
                 [](const TempDir& d) { d.Write("teste0.bmp", coretest::Bmp24(coretest::Gradient(64, 48, 9))); }, "",
                 ""},
        FileCase{"SpriteBackgroundSavedWhite",
                 [](const TempDir& d) {
                   gfx::Bitmap sprite = coretest::Solid(6, 4, gfx::kWhite);
                   sprite.SetPixel(2, 2, gfx::kBlack);
                   d.Write("teste3.bmp", coretest::Bmp24(sprite));
                 },
                 "teste3.bmp: warning: the sprite has no magenta pixel: it shows as a rectangle; its four corners are "
                 "all white 255,255,255",
                 ""},
        FileCase{"SpriteFringe",
                 [](const TempDir& d) {
                   gfx::Bitmap sprite = BrightSprite();
                   sprite.SetPixel(1, 2, gfx::MakeColour(235, 50, 230));
                   d.Write("teste3.bmp", coretest::Bmp24(sprite));
                 },
                 "teste3.bmp: warning: 1 magenta-tinted pixel touches the sprite's magenta: a pink ring", "(at 1,2)"},
        FileCase{"InnerPartOfASkinFringe",
                 [](const TempDir& d) {
                   gfx::Bitmap skin = GoodSet().skin;
                   skin.FillRect({5, 0, 50, 40}, kBright);
                   skin.SetPixel(5, 0, gfx::MakeColour(128, 0, 128));
                   skin.SetPixel(4, 1, gfx::MakeColour(150, 20, 120));
                   d.Write("teste0.bmp", coretest::Bmp24(skin));
                 },
                 "teste0.bmp: warning: 2 magenta-tinted pixels touch the cut-away area", "(at 5,0)"},
        FileCase{"InnerPartOfASpriteFringe",
                 [](const TempDir& d) {
                   gfx::Bitmap sprite = BrightSprite();
                   for (int y = 0; y < 6; ++y) sprite.SetPixel(1, y, gfx::MakeColour(128, 0, 128));
                   d.Write("teste3.bmp", coretest::Bmp24(sprite));
                 },
                 "teste3.bmp: warning: 6 magenta-tinted pixels touch the sprite's magenta", "(at 1,0)"},
        // A thin smoothed line on magenta has no body near it to be compared
        // with: its tint alone counts.
        FileCase{"ThinLineOfMagentaTint",
                 [](const TempDir& d) {
                   gfx::Bitmap sprite = coretest::Solid(8, 8, gfx::kKeyColour);
                   for (int x = 2; x < 5; ++x) sprite.SetPixel(x, 3, gfx::MakeColour(230, 40, 220));
                   d.Write("teste3.bmp", coretest::Bmp24(sprite));
                 },
                 "teste3.bmp: warning: 3 magenta-tinted pixels touch the sprite's magenta", "(at 2,3)"},
        // A pixel that touches magenta only at a corner is no body pixel to
        // compare a fringe with: the tinted pixel beside it is a fringe too.
        FileCase{"FringeBesideAPixelTouchingMagentaAtACorner",
                 [](const TempDir& d) {
                   gfx::Bitmap sprite = coretest::Solid(7, 4, gfx::MakeColour(90, 90, 100));
                   for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{1, 0}, gfx::Point{0, 1}, gfx::Point{0, 2},
                                              gfx::Point{1, 2}, gfx::Point{0, 3}, gfx::Point{1, 3}})
                     sprite.SetPixel(p.x, p.y, gfx::kKeyColour);
                   sprite.SetPixel(1, 1, gfx::MakeColour(200, 40, 200));
                   sprite.SetPixel(2, 1, gfx::MakeColour(200, 40, 200));
                   d.Write("teste3.bmp", coretest::Bmp24(sprite));
                 },
                 "teste3.bmp: warning: 2 magenta-tinted pixels touch the sprite's magenta", "(at 1,1)"},
        FileCase{"BrightSpriteNextToMagenta",
                 [](const TempDir& d) { d.Write("teste3.bmp", coretest::Bmp24(BrightSprite())); }, "", ""},
        FileCase{"RowsMissing",
                 [](const TempDir& d) {
                   // 60 pixels are 180 bytes a row: 5 rows and a part of the sixth.
                   d.Write("teste2.bmp", Truncated(coretest::Bmp24(Scene16Rows()), 54 + 5 * 180 + 20));
                 },
                 "teste2.bmp: warning: the pixel data is cut short: the file holds 920 bytes of the 2880 bytes its "
                 "header declares, 11 of 16 rows missing; the program shows the top 11 rows black",
                 "(at 0,10)"},
        FileCase{"RowsMissingInTheDarkestColour",
                 [](const TempDir& d) {
                   // A full table without black: the rows the file lacks take its darkest entry.
                   std::vector<gfx::Colour> table(256, gfx::kWhite);
                   table[1] = gfx::MakeColour(40, 40, 90);
                   std::vector<std::uint8_t> bytes =
                       coretest::Bmp8(20, 16, table, std::vector<std::uint8_t>(20 * 16, 0));
                   d.Write("teste1.bmp", Truncated(bytes, bytes.size() - 20 * 4));
                 },
                 "teste1.bmp: warning: the pixel data is cut short",
                 "4 of 16 rows missing; the program shows the top 4 rows in the table's darkest colour, 40,40,90"},
        FileCase{"RunLengthDataCut",
                 [](const TempDir& d) {
                   std::vector<std::uint8_t> bytes = bmpfile::Indexed8(
                       60, 16, {gfx::kBlack, gfx::kWhite}, [](int x, int) { return x % 2; }, true);
                   d.Write("teste2.bmp", Truncated(bytes, bytes.size() - 200));
                 },
                 "teste2.bmp: warning: the run-length data ends without its end-of-picture mark", "black"},
        // A delta escape moves down 5 rows (and 3 pixels right): the data then
        // reaches row 7 of 16 before it breaks off, so 9 rows are missing.
        FileCase{"RunLengthDeltaThenCut",
                 [](const TempDir& d) {
                   bmpfile::BmpFile f;
                   f.bits = 8;
                   f.compression = 1;
                   f.width = 60;
                   f.height = 16;
                   f.table = {gfx::kBlack, gfx::kWhite};
                   f.pixels = {60, 1, 0, 0, 0, 2, 3, 5, 57, 1, 0, 0};
                   d.Write("teste2.bmp", f.Build());
                 },
                 "teste2.bmp: warning: the run-length data ends without its end-of-picture mark, 9 rows of 16 short",
                 "(at 0,8)"},
        FileCase{"RunLengthEndingEarlyOnPurpose",
                 [](const TempDir& d) {
                   bmpfile::BmpFile f;
                   f.bits = 8;
                   f.compression = 1;
                   f.width = 60;
                   f.height = 16;
                   f.table = {gfx::kBlack, gfx::kWhite};
                   f.pixels = {60, 1, 0, 0, 0, 1};  // one white row, then the end of the picture
                   d.Write("teste2.bmp", f.Build());
                 },
                 "", ""},
        // Absolute runs are stepped over whole, their padding byte too.
        FileCase{"RunLengthAbsoluteRuns8Bit",
                 [](const TempDir& d) { d.Write("teste2.bmp", RunLengthScene(8, 16, true)); }, "", ""},
        FileCase{"RunLengthAbsoluteRuns4Bit",
                 [](const TempDir& d) { d.Write("teste2.bmp", RunLengthScene(4, 16, true)); }, "", ""},
        // Every row given is a whole picture, end-of-picture mark or not.
        FileCase{"RunLengthEveryRowWithoutTheEndMark",
                 [](const TempDir& d) { d.Write("teste2.bmp", RunLengthScene(8, 16, false)); }, "", ""},
        FileCase{"RunLengthAbsoluteRunsThenCut8Bit",
                 [](const TempDir& d) { d.Write("teste2.bmp", RunLengthScene(8, 5, false)); },
                 "teste2.bmp: warning: the run-length data ends without its end-of-picture mark, 11 rows of 16 short",
                 "(at 0,10)"},
        FileCase{"RunLengthAbsoluteRunsThenCut4Bit",
                 [](const TempDir& d) { d.Write("teste2.bmp", RunLengthScene(4, 5, false)); },
                 "teste2.bmp: warning: the run-length data ends without its end-of-picture mark, 11 rows of 16 short",
                 "(at 0,10)"},
        FileCase{"LongerThanNeeded",
                 [](const TempDir& d) {
                   std::vector<std::uint8_t> bytes = coretest::Bmp24(Scene16Rows());
                   bytes.insert(bytes.end(), 7, 0);
                   d.Write("teste2.bmp", bytes);
                 },
                 "", ""},
        FileCase{"DeclaredFarBeyondTheFile",
                 [](const TempDir& d) {
                   bmpfile::BmpFile f;
                   f.width = 16000;
                   f.height = 16000;
                   f.pixels.assign(100, 0x40);
                   d.Write("teste2.bmp", f.Build());
                 },
                 "teste2.bmp: warning: the header declares 16000x16000 pixels, 732 MB in memory, but the file holds "
                 "pixel data for 0 rows",
                 "check reads it no further"},
        FileCase{"LargeAndWholeIsOnlyShort",
                 [](const TempDir& d) {
                   // 2000 x 1500 at 24 bits is 8.6 MB, below what counts as far beyond.
                   bmpfile::BmpFile f;
                   f.width = 2000;
                   f.height = 1500;
                   f.pixels.assign(6000 * 10, 0x40);
                   d.Write("teste2.bmp", f.Build());
                 },
                 "teste2.bmp: warning: the pixel data is cut short", "1490 of 1500 rows missing"}),
    casenames::ByName());

TEST(Check, APictureDeclaredFarBeyondItsFileIsNotRead) {
  // Nothing of the declared size is made: any allocation over 64 MB fails.
  gfx::SetAllocationFailureHookForTesting([](std::size_t bytes) { return bytes > 64u * 1024 * 1024; });
  struct ClearHook {
    ~ClearHook() { gfx::SetAllocationFailureHookForTesting({}); }
  } clearHook;
  // With another file's error, and in a set that would otherwise start (the
  // program is then not started on it either).
  for (const bool layoutError : {true, false}) {
    SCOPED_TRACE(layoutError ? "with a layout error" : "in a set that starts");
    TempDir dir;
    coretest::WriteAssets(dir, GoodSet());
    bmpfile::BmpFile f;
    f.width = 16000;
    f.height = 16000;
    dir.Write("teste0.bmp", f.Build());
    if (layoutError) dir.WriteText("teste.def", Layout({"0", "0", "8 ", "6", "3", "1", "xx"}));
    // The other files' errors are still found; nothing the skin's size is made.
    const std::vector<std::string> lines = CheckLines(dir);
    ASSERT_EQ(lines.size(), layoutError ? 2u : 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("teste0.bmp: warning: the header declares 16000x16000 pixels")) << lines[0];
    if (layoutError) {
      EXPECT_EQ(lines[1], "teste.def:3: error: '8 ' is not a valid integer value.");
    }
  }
}

// The findings of one file come in the order of its lines, whichever rule
// found them first.
TEST(Check, FindingsOfOneFileFollowItsLines) {
  TempDir dir;
  coretest::WriteAssets(dir, GoodSet());
  dir.WriteText("teste.def", Layout({"0", "4", "50", "6", "0", "7", "XX"}));
  const std::vector<std::string> lines = CheckLines(dir);
  std::vector<int> numbers;
  for (const std::string& line : lines) {
    if (line.starts_with("teste.def:")) numbers.push_back(std::stoi(line.substr(10)));
  }
  ASSERT_GE(numbers.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << ::testing::PrintToString(lines);
}

}  // namespace
