// The sample sets as the program will see them: written to disk by the
// generator, read back with the program's BMP reader and layout parsing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "gfx/bmp_reader.h"
#include "layout/layout_file.h"
#include "layout/str_to_int.h"
#include "sample_sets.h"

namespace {

namespace fs = std::filesystem;

// One set read back from disk: the bitmaps from the files numbered 0 to 3, in that order, and the
// lines of the .def file.
struct LoadedSet {
  gfx::Bitmap skin, screen, scene, sprite;
  std::vector<std::string> lines;
};

class SampleSets : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so all the tests run in one
  // process share the written files and only read them.
  static void SetUpTestSuite() {
    // CTest runs each test in its own process, possibly side by side: each one
    // writes its own folder.
    std::random_device rd;
    // Two random numbers in the name make it unlikely that processes running side by side pick the
    // same folder.
    dir_ = fs::temp_directory_path() / ("miniview-samples-test-" + std::to_string(rd()) + std::to_string(rd()));
    for (const samples::SampleSet& set : samples::MakeSampleSets()) {
      fs::create_directories(dir_ / set.name);
      samples::WriteSampleSet(set, (dir_ / set.name).string());
      // Kept in the generator's order, which the tests of the list and of the default set rely on.
      names_.push_back(set.name);
    }
  }
  static void TearDownTestSuite() {
    // With an error code remove_all reports a failure there instead of throwing, so a folder that
    // cannot be removed does not fail the tests.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Reads the files afresh at each call; name must be one of the sets written by SetUpTestSuite.
  static LoadedSet Load(const std::string& name) {
    const std::string base = (dir_ / name / "teste").string();
    LoadedSet s;
    s.skin = gfx::ReadBmp(platform::ReadFileBytes(base + "0.bmp"));
    s.screen = gfx::ReadBmp(platform::ReadFileBytes(base + "1.bmp"));
    s.scene = gfx::ReadBmp(platform::ReadFileBytes(base + "2.bmp"));
    s.sprite = gfx::ReadBmp(platform::ReadFileBytes(base + "3.bmp"));
    s.lines = layout::LayoutLines(platform::ReadFileBytes(base + ".def")).Lines();
    return s;
  }

  // Static because GoogleTest makes a new fixture object for each test, while the folder and the
  // names must last for the whole suite.
  static inline fs::path dir_;
  static inline std::vector<std::string> names_;
};

// The build stages, packages and runs the sets samples/sets.txt lists: the
// generator draws exactly those, in that order.
TEST_F(SampleSets, AreTheSetsTheListNamesInItsOrder) {
  std::ifstream list(std::string(MINIVIEW_SOURCE_DIR) + "/samples/sets.txt");
  ASSERT_TRUE(list) << "samples/sets.txt";
  std::vector<std::string> listed;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The name runs up to the first blank. Without a blank, find gives npos and substr takes the
    // whole line.
    listed.push_back(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(names_, listed);
}

TEST_F(SampleSets, EveryModeHasASetDefaultFirst) {
  // The low byte expected in the sixth layout line of each set. Two sets, hloop and wide, share
  // mode 1.
  const std::map<std::string, int> modes{{"hloop", 1}, {"vloop", 2}, {"steer", 3},
                                         {"pages", 4}, {"fixed", 0}, {"wide", 1}};
  ASSERT_EQ(names_.size(), modes.size());
  EXPECT_EQ(names_.front(), "hloop");
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    // Must stop the test here, since modes.at would throw for an unknown name.
    ASSERT_TRUE(modes.count(name));
    const LoadedSet s = Load(name);
    ASSERT_GE(s.lines.size(), 7u);
    // Only the low byte is compared: a line of 260 would count as 4, the value of pages.
    EXPECT_EQ(layout::StrToInt(s.lines[5]) & 0xFF, modes.at(name));
  }
}

TEST_F(SampleSets, LayoutHasSevenValidLinesWithTheSkinAtTheCorner) {
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    const LoadedSet s = Load(name);
    ASSERT_EQ(s.lines.size(), 7u);
    // The first six lines must be numbers; the seventh names the arrow axes and is parsed
    // separately below.
    for (int i = 0; i < 6; ++i)
      EXPECT_TRUE(layout::TryStrToInt(s.lines[static_cast<std::size_t>(i)])) << "line " << i + 1;
    // Only a skin at 0, 0 lines up with the window's outline.
    EXPECT_EQ(layout::StrToInt(s.lines[0]), 0);
    EXPECT_EQ(layout::StrToInt(s.lines[1]), 0);
    EXPECT_GE(layout::StrToInt(s.lines[4]), 0);
    EXPECT_EQ(layout::ParseArrowAxes(s.lines[6]), (layout::ArrowAxes{true, true}));
  }
}

TEST_F(SampleSets, SkinHasMagentaOutsideAndAHoleClearOfTheViewport) {
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    const LoadedSet s = Load(name);
    const gfx::Bitmap& skin = s.skin;
    const int w = skin.Width(), h = skin.Height();
    ASSERT_GT(w, 0);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_TRUE(skin.IsKeyColour(x, y));

    // Magenta reachable from the border is outside; what is left is a hole.
    std::vector<char> outside(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // A flood fill from the border. Pixels are marked as they are queued, so none is queued twice
    // and the loop ends.
    std::queue<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
      // This bounds check lets the callers pass neighbours beyond the edge unchecked.
      if (x < 0 || y < 0 || x >= w || y >= h) return;
      char& seen = outside[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
      if (seen || !skin.IsKeyColour(x, y)) return;
      seen = 1;
      todo.push({x, y});
    };
    for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    while (!todo.empty()) {
      const auto [x, y] = todo.front();
      todo.pop();
      // Steps go to the four direct neighbours only, so magenta that touches the outside just at a
      // corner still counts as a hole.
      visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }

    // The viewport's left and top come from the third and fourth layout lines, its size from the
    // screen bitmap.
    const int vl = layout::StrToInt(s.lines[2]), vt = layout::StrToInt(s.lines[3]);
    const int vw = s.screen.Width(), vh = s.screen.Height();
    ASSERT_GE(vl, 0);
    ASSERT_GE(vt, 0);
    ASSERT_LE(vl + vw, w);
    ASSERT_LE(vt + vh, h);
    int holePixels = 0, cutUnderViewport = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The right and bottom edges are exclusive: a left of 10 and a width of 100 cover columns
        // 10 to 109.
        const bool inViewport = x >= vl && x < vl + vw && y >= vt && y < vt + vh;
        const bool magenta = skin.IsKeyColour(x, y);
        if (magenta &&
            !outside[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)])
          ++holePixels;
        // Counts all magenta in the viewport, whether it belongs to the outside or to a hole.
        if (magenta && inViewport) ++cutUnderViewport;
      }
    EXPECT_GT(holePixels, 0) << "no hole";
    EXPECT_EQ(cutUnderViewport, 0) << "part of the viewport would be cut away";
  }
}

TEST_F(SampleSets, SceneFitsItsMode) {
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    const LoadedSet s = Load(name);
    const int vw = s.screen.Width(), vh = s.screen.Height();
    const int sw = s.scene.Width(), sh = s.scene.Height();
    // Every scene covers the viewport, so no frame shows stale pixels.
    EXPECT_GE(sw, vw);
    EXPECT_GE(sh, vh);
    // These modes need a scene strictly larger than the viewport along the axis they are checked
    // on, or there would be nothing to scroll; an equal size is enough for the others here.
    if (name == "hloop" || name == "wide") {
      EXPECT_GT(sw, vw);
    }
    if (name == "vloop") {
      EXPECT_GT(sh, vh);
    }
    if (name == "steer") {
      EXPECT_GT(sw, vw);
      EXPECT_GT(sh, vh);
    }
  }
}

TEST_F(SampleSets, PagesAreAHorizontalStripOfThreeDifferentPages) {
  const LoadedSet s = Load("pages");
  const int vw = s.screen.Width(), vh = s.screen.Height();
  // Each page takes the viewport's width plus one column. With a viewport 100 wide the strip is
  // 303 wide and its pages start at 0, 101 and 202.
  ASSERT_EQ(s.scene.Width(), 3 * (vw + 1));
  ASSERT_EQ(s.scene.Height(), vh);
  ASSERT_GT(s.scene.Width(), s.scene.Height());  // wider than high: pages run across
  // Page k starts at k * (vw + 1); no two pages look alike.
  auto samePage = [&](int a, int b) {
    // Compares the vw columns of each page and leaves out the extra one, so a difference there
    // alone would not make two pages count as different.
    for (int y = 0; y < vh; ++y)
      for (int x = 0; x < vw; ++x)
        if (s.scene.PixelAt(a * (vw + 1) + x, y) != s.scene.PixelAt(b * (vw + 1) + x, y)) return false;
    return true;
  };
  EXPECT_FALSE(samePage(0, 1));
  EXPECT_FALSE(samePage(1, 2));
  EXPECT_FALSE(samePage(0, 2));
}

TEST_F(SampleSets, SpriteHasATransparentBackgroundAndFitsTheViewport) {
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    const LoadedSet s = Load(name);
    const gfx::Bitmap& sp = s.sprite;
    ASSERT_GT(sp.Width(), 0);
    EXPECT_LE(sp.Width(), s.screen.Width());
    EXPECT_LE(sp.Height(), s.screen.Height());
    // The top left pixel stands for the background.
    EXPECT_TRUE(sp.IsKeyColour(0, 0));
    int opaque = 0;
    for (int y = 0; y < sp.Height(); ++y)
      for (int x = 0; x < sp.Width(); ++x) opaque += sp.IsKeyColour(x, y) ? 0 : 1;
    // More than a quarter of the sprite must be drawn: a 40 by 40 sprite needs at least 401 opaque
    // pixels.
    EXPECT_GT(opaque, sp.Width() * sp.Height() / 4);
  }
}

TEST_F(SampleSets, OnlyTheFixedSetHasAScreenWithAColourTable) {
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    const LoadedSet s = Load(name);
    EXPECT_EQ(s.screen.Format(), name == "fixed" ? gfx::PixelFormat::Indexed8 : gfx::PixelFormat::Rgb24);
  }
}

}  // namespace
