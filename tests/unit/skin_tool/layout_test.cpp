// layout: the layout file changed by name with every other byte kept, the
// words for what the program does with a set, and the command around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "command_run.h"
#include "core_support.h"
#include "layout/line_list.h"
#include "layout_edit.h"
#include "sample_sets.h"

namespace {

using app::LayoutLine;
using commandtest::Holds;
using commandtest::RunCommand;
using coretest::TempDir;
using skin_tool::LayoutChanges;
namespace fs = std::filesystem;

// One edit of a layout file given as whole texts, so a byte lost or added anywhere shows up. The
// changes are raw line texts without line ends.
struct EditCase {
  const char* name;
  // No value stands for a layout file that does not exist, which is a separate case from an empty
  // one. Both come out as the lines of a new set.
  std::optional<std::string> file;
  std::vector<std::pair<LayoutLine, std::string>> changes;
  std::string want;
};

class LayoutEdits : public ::testing::TestWithParam<EditCase> {};

// Compares the full result rather than only the lines named, which is what proves that line ends,
// spellings and extra lines come through untouched.
TEST_P(LayoutEdits, ChangeOnlyTheNamedLines) {
  const EditCase& c = GetParam();
  LayoutChanges changes;
  for (const auto& [line, text] : c.changes) changes.Set(line, text);
  const skin_tool::EditedLayout edited = skin_tool::EditLayout(c.file, changes);
  EXPECT_EQ(edited.bytes, c.want);
  // A missing file counts as changed whatever the changes are, since there is something to write.
  // An existing one counts as changed only when its bytes differ, so asking for values it already
  // has must give false.
  EXPECT_EQ(edited.changed, !c.file || *c.file != c.want);
  // The program reads seven lines from it.
  EXPECT_GE(layout::SplitLines(edited.bytes).size(), 7u);
}

// Serves as input and as expected result: these seven lines with CR LF ends are also what an empty
// file turns into.
const std::string kCrLf = "0\r\n0\r\n40\r\n48\r\n2\r\n1\r\nxx\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, LayoutEdits,
    ::testing::Values(
        EditCase{"CrlfStep", kCrLf, {{LayoutLine::ScrollStep, "5"}}, "0\r\n0\r\n40\r\n48\r\n5\r\n1\r\nxx\r\n"},
        EditCase{"MixedEndsAndNoLastEndKept",
                 "0\n0\r40\r\n48\n2\n1\nxx",
                 {{LayoutLine::ScrollMode, "4"}, {LayoutLine::ArrowAxes, ".x"}},
                 "0\n0\r40\r\n48\n2\n4\n.x"},
        EditCase{"LinesAfterTheSeventhKept",
                 "0\r0\r40\r48\r2\r1\rxx\rmy notes\r",
                 {{LayoutLine::ViewportLeft, "64"}, {LayoutLine::ViewportTop, "40"}},
                 "0\r0\r64\r40\r2\r1\rxx\rmy notes\r"},
        EditCase{"OtherLinesKeptBlanksAndAll",
                 " 0\r\n$0\r\n40\r\n48\r\n2\r\n1\r\nXx\r\n",
                 {{LayoutLine::ScrollStep, "3"}},
                 " 0\r\n$0\r\n40\r\n48\r\n3\r\n1\r\nXx\r\n"},
        EditCase{"ANumberAlreadyRightKeepsItsSpelling",
                 "0\n0\n$40\n48\n2\n1\nxx\n",
                 {{LayoutLine::ViewportLeft, "64"}, {LayoutLine::ViewportTop, "48"}},
                 "0\n0\n$40\n48\n2\n1\nxx\n"},
        EditCase{"LfThenCrIsTwoLineEnds",
                 "1\n\r3\r\n4\r\n5\r\n6\r\nxx\r\n",
                 {{LayoutLine::SkinTop, "0"}},
                 "1\n0\r3\r\n4\r\n5\r\n6\r\nxx\r\n"},
        EditCase{"ShortFileCompletedInItsStyle", "5\n6\n", {{LayoutLine::ScrollStep, "3"}}, "5\n6\n40\n48\n3\n1\nxx\n"},
        EditCase{"ShortFileWithoutLastEnd", "5\r6", {}, "5\r6\r40\r48\r2\r1\rxx\r"},
        EditCase{"NoFileIsANewSets",
                 std::nullopt,
                 {{LayoutLine::ScrollMode, "4"}},
                 "0\r\n0\r\n40\r\n48\r\n2\r\n4\r\nxx\r\n"},
        EditCase{"EmptyFileIsANewSets", "", {}, kCrLf},
        EditCase{"NothingToChange", kCrLf, {{LayoutLine::ScrollMode, "1"}, {LayoutLine::ArrowAxes, "xx"}}, kCrLf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutEdit, AZeroByteIsRefusedWithItsLine) {
  LayoutChanges changes;
  changes.Set(LayoutLine::ScrollStep, "3");
  try {
    // The lengths are given explicitly because a string built from a plain literal would stop at
    // the first zero byte.
    skin_tool::EditLayout(std::string("0\r\n0\r\n4", 8) + std::string(1, '\0') + "0\r\n", changes);
    ADD_FAILURE() << "no failure";
  } catch (const skin_tool::LayoutEditError& error) {
    EXPECT_TRUE(Holds(error.what(), "zero byte in line 3")) << error.what();
  }
}

// Ties two separately kept definitions together: the lines the tool writes for a new set and the
// layout of the first sample set. Each line, the last included, is followed by the new set's line
// end, so a difference in ends fails as well.
TEST(LayoutEdit, ANewSetsLinesAreTheDefaultSampleSets) {
  const samples::SampleSet first = samples::MakeSampleSets().front();
  std::string lines;
  for (std::string_view line : skin_tool::kNewSetLayout) lines.append(line).append(skin_tool::kNewSetLineEnd);
  EXPECT_EQ(lines, samples::LayoutText(first));
}

// Each parser gives the text to put in the file, or nothing when the word is refused. Words match
// exactly, so a capital or a trailing space is refused. A mode may also be a plain number, passed
// on unchanged even outside 0 to 4, but the arrows take only the four words and not the file's own
// "xx".
TEST(LayoutWords, OptionWordsBecomeLines) {
  EXPECT_EQ(skin_tool::ParseModeWord("hloop"), "1");
  EXPECT_EQ(skin_tool::ParseModeWord("vloop"), "2");
  EXPECT_EQ(skin_tool::ParseModeWord("steer"), "3");
  EXPECT_EQ(skin_tool::ParseModeWord("pages"), "4");
  EXPECT_EQ(skin_tool::ParseModeWord("fixed"), "0");
  EXPECT_EQ(skin_tool::ParseModeWord("260"), "260");
  EXPECT_EQ(skin_tool::ParseModeWord("-1"), "-1");
  EXPECT_EQ(skin_tool::ParseModeWord("Pages"), std::nullopt);
  EXPECT_EQ(skin_tool::ParseModeWord("4 "), std::nullopt);
  EXPECT_EQ(skin_tool::ParseArrowsWord("both"), "xx");
  EXPECT_EQ(skin_tool::ParseArrowsWord("left-right"), "x.");
  EXPECT_EQ(skin_tool::ParseArrowsWord("up-down"), ".x");
  EXPECT_EQ(skin_tool::ParseArrowsWord("none"), "..");
  EXPECT_EQ(skin_tool::ParseArrowsWord("xx"), std::nullopt);
  EXPECT_EQ(skin_tool::ParsePoint("64,40"), (std::array<int, 2>{64, 40}));
  EXPECT_EQ(skin_tool::ParsePoint("-3,+7"), (std::array<int, 2>{-3, 7}));
  // Exactly two numbers with one comma and no blanks are wanted. The last entry has the right
  // form, but its first number is too large for a 32-bit int.
  for (const char* wrong : {"64", "64,", ",40", "64;40", "64,40,1", "a,b", "64, 40", "99999999999,0"}) {
    EXPECT_EQ(skin_tool::ParsePoint(wrong), std::nullopt) << wrong;
  }
}

// The small set of the core tests (a 20 x 16 viewport at 8,6 on a 64 x 48
// skin) with the layout lines and the scene given.
std::string SmallSetWith(const TempDir& work, const std::string& layout, std::optional<gfx::Bitmap> scene = {}) {
  coretest::AssetSet set = coretest::SmallSet();
  set.layout = layout;
  // Without a scene argument the small set's own scene stays, which is 60 pixels wide.
  if (scene) set.scene = *scene;
  fs::create_directories(work.Path() + "set");
  work.Write("set/teste0.bmp", coretest::Bmp24(set.skin));
  work.Write("set/teste1.bmp", coretest::Bmp24(set.screen));
  work.Write("set/teste2.bmp", coretest::Bmp24(set.scene));
  work.Write("set/teste3.bmp", coretest::Bmp24(set.sprite));
  work.WriteText("set/teste.def", set.layout);
  // The path has no slash at its end, so callers add "/teste.def" themselves.
  return work.Path() + "set";
}

// One layout and scene size with phrases the description must contain. The lines are in file
// order: skin left and top, viewport left and top, step, mode, arrows.
struct WordsCase {
  const char* name;
  std::vector<std::string> lines;
  // The scene's size matters in page mode, where the number and direction of the pages are worked
  // out from it and the 20 x 16 viewport.
  int sceneWidth;
  int sceneHeight;
  std::vector<std::string> words;
};

class LayoutDescriptions : public ::testing::TestWithParam<WordsCase> {};

TEST_P(LayoutDescriptions, SayWhatTheProgramDoes) {
  const WordsCase& c = GetParam();
  TempDir work;
  const std::string dir =
      SmallSetWith(work, coretest::Layout(c.lines), coretest::Gradient(c.sceneWidth, c.sceneHeight, 5));
  const commandtest::CommandRun run = RunCommand("layout", {dir});
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out << run.error;
  EXPECT_TRUE(Holds(run.out, "skin: at 0,0 in the window (lines 1 and 2)")) << run.out;
  EXPECT_TRUE(Holds(run.out, "viewport: 20 x 16, the screen picture's size, at 8,6 (lines 3 and 4)")) << run.out;
  for (const std::string& words : c.words) EXPECT_TRUE(Holds(run.out, words)) << words << "\n" << run.out;
}

// Only whole pages count: a scene 63 wide holds 3 pages of 20 with 3 pixels over, and one 34 high
// holds 2 pages of 16 with 2 over. A mode number is cut to its low 8 bits before it is understood,
// so 260 becomes 4 and means pages, while 7 is outside 1 to 4 and means the fixed view. Where the
// number in the file is not the plain one, the text must quote it.
INSTANTIATE_TEST_SUITE_P(
    Modes, LayoutDescriptions,
    ::testing::Values(
        WordsCase{"HorizontalLoop",
                  {"0", "0", "8", "6", "3", "1", "xx"},
                  60,
                  16,
                  {"mode: horizontal loop (line 6)", "step: 3 pixels to the right every frame (line 5)",
                   "arrows: Left/Right and Up/Down move the sprite"}},
        WordsCase{"VerticalLoopLeftRight",
                  {"0", "0", "8", "6", "1", "2", "x."},
                  20,
                  50,
                  {"mode: vertical loop", "step: 1 pixel down every frame", "arrows: Left/Right move the sprite",
                   "(line 7: 'x.')"}},
        WordsCase{"SteeredUpDown",
                  {"0", "0", "8", "6", "4", "3", ".x"},
                  60,
                  40,
                  {"mode: steered view", "step: 4 pixels a frame while an arrow key is held",
                   "arrows: Up/Down move the view"}},
        WordsCase{"PagesAcross",
                  {"0", "0", "8", "6", "0", "4", "xx"},
                  63,
                  16,
                  {"mode: pages, 3 pages side by side that F4 and F1 turn", "step: 0, unused in page mode"}},
        WordsCase{
            "PagesDown", {"0", "0", "8", "6", "0", "4", "xx"}, 20, 34, {"mode: pages, 2 pages one under another"}},
        WordsCase{"Low8Bits",
                  {"0", "0", "8", "6", "0", "260", "xx"},
                  42,
                  16,
                  {"mode: pages, 2 pages side by side", "line 6 reads 260: only its low 8 bits count, 4"}},
        WordsCase{"FixedByNumber",
                  {"0", "0", "8", "6", "0", "7", ".."},
                  20,
                  16,
                  {"mode: fixed view (line 6 reads 7: every number but 1 to 4 is the fixed view)",
                   "arrows: no arrow key acts (line 7: '..')"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the file as raw bytes, so that CR and LF can be compared exactly.
std::string FileText(const std::string& path) {
  const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Five of the seven lines change in one run: the viewport goes from 8,6 to 10,4, the step from 3
// to 0, the mode from 1 to 4 and the arrows from "xx" to ".x". The LF ends and the eighth line
// stay. The description must speak of the new values, so it has to come from the layout after the
// edit.
TEST(LayoutCommand, RewritesTheNamedLinesThenDescribesAndChecks) {
  TempDir work;
  const std::string dir = SmallSetWith(work, "0\n0\n8\n6\n3\n1\nxx\nnotes\n");
  const commandtest::CommandRun run =
      RunCommand("layout", {dir, "--mode", "pages", "--arrows", "up-down", "--step", "0", "--viewport", "10,4"});
  // A warning from the check does not change the exit status; a set with only warnings still
  // counts as good.
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out << run.error;
  EXPECT_EQ(FileText(dir + "/teste.def"), "0\n0\n10\n4\n0\n4\n.x\nnotes\n");
  EXPECT_TRUE(Holds(run.out, "mode: pages, 2 pages side by side")) << run.out;
  EXPECT_TRUE(Holds(run.out, "viewport: 20 x 16, the screen picture's size, at 10,4")) << run.out;
  // check's finding about the scene (60 wide: 2 pages of 20 and 18 over).
  EXPECT_TRUE(Holds(run.out, "teste2.bmp: warning: the scene is a horizontal strip 60 pixels wide")) << run.out;
  // The set has five files and the rewrite must add none.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 5u) << "a temporary was left behind";
}

TEST(LayoutCommand, MakesAMissingFileWholeAndExitsAsCheck) {
  TempDir work;
  const std::string dir = SmallSetWith(work, "");
  work.Remove("set/teste.def");
  work.Remove("set/teste3.bmp");
  const commandtest::CommandRun run = RunCommand("layout", {dir, "--skin-at", "0,0", "--viewport", "8,6"});
  EXPECT_EQ(run.status, skin_tool::kExitFailed) << run.out << run.error;
  EXPECT_EQ(FileText(dir + "/teste.def"), "0\r\n0\r\n8\r\n6\r\n2\r\n1\r\nxx\r\n");
  EXPECT_TRUE(Holds(run.out, "no layout file: written with the lines of a new set")) << run.out;
  EXPECT_TRUE(Holds(run.out, "teste3.bmp: error: Cannot open file")) << run.out;
}

// The time of last writing is compared as well as the text, because a rewrite with identical bytes
// would pass the text comparison alone. The file has no last line end, which must not be added
// either.
TEST(LayoutCommand, WithoutOptionsWritesNothing) {
  TempDir work;
  const std::string dir = SmallSetWith(work, "0\n0\n8\n6\n3\n1\nxx");
  const fs::file_time_type before = fs::last_write_time(dir + "/teste.def");
  const commandtest::CommandRun run = RunCommand("layout", {dir});
  EXPECT_EQ(run.status, skin_tool::kExitOk);
  EXPECT_EQ(FileText(dir + "/teste.def"), "0\n0\n8\n6\n3\n1\nxx");
  EXPECT_EQ(fs::last_write_time(dir + "/teste.def"), before);
}

// Arguments that follow the folder, and a part of the error text they must produce.
struct WrongUse {
  const char* name;
  std::vector<std::string> args;
  std::string words;
};

class LayoutWrongUse : public ::testing::TestWithParam<WrongUse> {};

// Whatever is wrong with the options, the file must keep its bytes, so all of them have to be
// accepted before anything is written.
TEST_P(LayoutWrongUse, LeavesTheFileAlone) {
  TempDir work;
  const std::string dir = SmallSetWith(work, "0\n0\n8\n6\n3\n1\nxx\n");
  std::vector<std::string> args = {dir};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const commandtest::CommandRun run = RunCommand("layout", args);
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_TRUE(Holds(run.error, GetParam().words)) << run.error;
  EXPECT_EQ(FileText(dir + "/teste.def"), "0\n0\n8\n6\n3\n1\nxx\n");
}

// In the "mode" case a valid --step comes before the bad --mode: the step must not reach the file
// on its own.
INSTANTIATE_TEST_SUITE_P(
    Options, LayoutWrongUse,
    ::testing::Values(WrongUse{"mode",
                               {"--step", "2", "--mode", "disco"},
                               "--mode wants hloop, vloop, steer, pages, fixed or a number, not 'disco'"},
                      WrongUse{"step", {"--step", "2.5"}, "--step wants a whole number of pixels, not '2.5'"},
                      WrongUse{"arrows", {"--arrows", "xx"}, "--arrows wants both, left-right, up-down or none"},
                      WrongUse{"viewport", {"--viewport", "64x40"}, "--viewport wants X,Y, two whole numbers"},
                      WrongUse{"SkinAt", {"--skin-at", "0"}, "--skin-at wants X,Y"},
                      WrongUse{"unknown", {"--colour", "red"}, "unknown option '--colour'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(ImportLayoutOptions, ImportChangesTheLinesLayoutWould) {
  TempDir work;
  const std::string dir = SmallSetWith(work, "0\n0\n8\n6\n3\n1\nxx\n");
  // The new scene is as wide as the 20 pixel viewport and taller than its 16, a vertical strip
  // that suits the vloop mode set in the same run.
  work.Write("scene.bmp", coretest::Bmp24(coretest::Gradient(20, 50, 2)));
  const commandtest::CommandRun run = RunCommand(
      "import", {dir, "--scene", work.Path() + "scene.bmp", "--mode", "vloop", "--step", "1", "--arrows", "none"});
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out << run.error;
  EXPECT_EQ(FileText(dir + "/teste.def"), "0\n0\n8\n6\n1\n2\n..\n");
  EXPECT_TRUE(Holds(run.out, "teste.def: lines 5, 6 and 7 rewritten, the others kept as they were")) << run.out;
}

}  // namespace
