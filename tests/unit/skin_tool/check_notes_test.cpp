// check's plain words after the program's own messages: names in the folder
// that were likely meant for a missing file, the real kind of a picture that
// is no BMP, a layout file with a byte-order mark, in UTF-16 or too short.
// The program's message itself stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "case_names.h"
#include "core_support.h"
#include "failure_notes.h"
#include "finding.h"
#include "near_miss_names.h"
#include "skin_check.h"

namespace {

using coretest::TempDir;
namespace fs = std::filesystem;

// The lines check prints about one file, the folder taken off.
std::vector<std::string> LinesAbout(const TempDir& dir, const std::string& file) {
  // Runs the whole check on the folder and keeps only the findings about one file, in the order
  // check gives them. Findings on other files are ignored, but a surplus one on this file still
  // fails the comparison.
  std::vector<std::string> lines;
  for (const skin_tool::Finding& finding : skin_tool::CheckSkin(dir.Path()).findings) {
    std::string line = skin_tool::FormatFinding(finding);
    // A finding that does not start with the folder is left out, so the erase below cuts off the
    // folder and nothing else. A path further on in the message stays in the line.
    if (!line.starts_with(dir.Path())) continue;
    line.erase(0, dir.Path().size());
    // The colon ends the name: teste.def matches both 'teste.def: error' and 'teste.def:3: error',
    // but not a finding on teste.def.txt.
    if (line.starts_with(file + ":")) lines.push_back(line);
  }
  return lines;
}

// Copied and removed rather than renamed: a folder that ignores case may
// keep the old name's letters on a rename.
void Rename(const TempDir& dir, const std::string& from, const std::string& to) {
  // Path() ends in a separator, so names are simply appended. These calls throw when they fail,
  // which fails the test instead of letting it check a half-changed folder.
  const fs::path temporary = dir.Path() + "moving";
  fs::rename(dir.Path() + from, temporary);
  // The old name is already gone here, so the copy makes a new entry with the letters of the new
  // name, even where teste0.bmp and Teste0.bmp are the same file to the system.
  fs::copy_file(temporary, dir.Path() + to);
  fs::remove(temporary);
}

// --- Names that differ from the program's by a little ----------------------

struct NameCase {
  const char* name;
  // Applied to a complete small set already on disk.
  std::function<void(const TempDir&)> change;
  // The name the program looks for, not the one the change leaves in the folder: check reports
  // under the former.
  std::string file;
  // Every line expected about the file, in order. An empty list means that check must say nothing
  // about it.
  std::vector<std::string> lines;  // "DIR/" stands for the folder
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class NearMissNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(NearMissNames, AreNamedAfterTheProgramsMessage) {
  const NameCase& c = GetParam();
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  c.change(dir);
  std::vector<std::string> expected = c.lines;
  for (std::string& line : expected) {
    // LinesAbout takes off only the folder at the line's start; the one inside 'Cannot open file
    // DIR/teste0.bmp.' has to be filled in. The four characters include the slash because Path()
    // brings its own separator. The search begins again at the front after each replacement, so it
    // needs a folder path that does not itself contain DIR/.
    for (std::size_t at = line.find("DIR/"); at != std::string::npos; at = line.find("DIR/")) {
      line.replace(at, 4, dir.Path());
    }
  }
  EXPECT_EQ(LinesAbout(dir, c.file), expected);
}

#ifndef _WIN32
// Where letter case counts, the program does not open the file.
const std::vector<std::string> kOtherCaseSkin = {
    "teste0.bmp: error: Cannot open file DIR/teste0.bmp.",
    "teste0.bmp: note: Teste0.bmp is here: the program looks for teste0.bmp exactly (rename it)"};
const std::vector<std::string> kOtherCaseSprite = {
    "teste3.bmp: error: Cannot open file DIR/teste3.bmp.",
    "teste3.bmp: note: teste3.BMP is here: the program looks for teste3.bmp exactly (rename it)"};
#else
// A Windows folder opens it, and the set fails on Linux.
const std::vector<std::string> kOtherCaseSkin = {
    "teste0.bmp: warning: the folder holds it as Teste0.bmp: this folder ignores letter case, but where case "
    "counts (Linux) the program looks for teste0.bmp exactly and the set fails (rename it)"};
const std::vector<std::string> kOtherCaseSprite = {
    "teste3.bmp: warning: the folder holds it as teste3.BMP: this folder ignores letter case, but where case "
    "counts (Linux) the program looks for teste3.bmp exactly and the set fails (rename it)"};
#endif

// The last two cases mark the limits. With skin.bmp in place of teste0.bmp the error stands alone,
// without a guess. With teste.def.txt beside an intact teste.def nothing is missing, so the
// similar name is not mentioned.
INSTANTIATE_TEST_SUITE_P(
    Folders, NearMissNames,
    ::testing::Values(
        NameCase{"SkinInOtherCase", [](const TempDir& d) { Rename(d, "teste0.bmp", "Teste0.bmp"); }, "teste0.bmp",
                 kOtherCaseSkin},
        NameCase{"SpriteExtensionInCapitals", [](const TempDir& d) { Rename(d, "teste3.bmp", "teste3.BMP"); },
                 "teste3.bmp", kOtherCaseSprite},
        NameCase{"LayoutSavedWithTxt",
                 [](const TempDir& d) { Rename(d, "teste.def", "teste.def.txt"); },
                 "teste.def",
                 {"teste.def: error: Cannot open file DIR/teste.def.",
                  "teste.def: note: teste.def.txt is here: the program looks for teste.def exactly (rename it)"}},
        NameCase{"ExtensionTwice",
                 [](const TempDir& d) { Rename(d, "teste2.bmp", "teste2.bmp.bmp"); },
                 "teste2.bmp",
                 {"teste2.bmp: error: Cannot open file DIR/teste2.bmp.",
                  "teste2.bmp: note: teste2.bmp.bmp is here: the program looks for teste2.bmp exactly (rename it)"}},
        NameCase{"PictureInAnotherFormat",
                 [](const TempDir& d) {
                   d.Remove("teste1.bmp");
                   // Only the eight-byte PNG signature. The extension is in capitals and still
                   // counts as another format, and the advice is to import, since a rename would
                   // not turn the data into a BMP.
                   d.Write("teste1.PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
                 },
                 "teste1.bmp",
                 {"teste1.bmp: error: Cannot open file DIR/teste1.bmp.",
                  "teste1.bmp: note: teste1.PNG is here: use miniview-skin import to make teste1.bmp of it"}},
        NameCase{"NothingLikeIt",
                 [](const TempDir& d) { Rename(d, "teste0.bmp", "skin.bmp"); },
                 "teste0.bmp",
                 {"teste0.bmp: error: Cannot open file DIR/teste0.bmp."}},
        NameCase{"TheRightNameBesideANearOne",
                 [](const TempDir& d) { d.WriteText("teste.def.txt", "an old copy"); },
                 "teste.def",
                 {}}),
    casenames::ByName());

TEST(NearMiss, OtherCaseComesBeforeAnAddedExtensionAndAnotherFormat) {
  using skin_tool::NearMissKind;
  // All three names would do on their own, and the one that must win stands last, so taking the
  // first match in the list would fail here.
  const auto miss = skin_tool::FindNearMiss({"teste0.png", "teste0.bmp.txt", "TESTE0.BMP"}, "teste0.bmp");
  ASSERT_TRUE(miss);
  EXPECT_EQ(miss->kind, NearMissKind::OtherCase);
  EXPECT_EQ(miss->name, "TESTE0.BMP");
  EXPECT_FALSE(skin_tool::FindNearMiss({"teste.png"}, "teste.def"));  // the layout is no picture
  // Close spellings that fit none of the kinds: a letter more in the extension, a digit more in
  // the name, a bare dot at the end.
  EXPECT_FALSE(skin_tool::FindNearMiss({"teste0.bmpx", "teste00.bmp", "teste0.bmp."}, "teste0.bmp"));
}

// On any build, a file that opened under another case is a warning.
TEST(NearMiss, AFileOpenedUnderAnotherCaseIsAWarning) {
  app::StartupFiles files;
  // The folder's names are passed in as a list and nothing is read from disk, so the result does
  // not depend on how the system treats case. Of the five names only Teste2.bmp differs from what
  // the program looks for.
  const std::vector<skin_tool::Finding> warnings =
      skin_tool::NameCaseWarnings(files, {"teste0.bmp", "teste1.bmp", "Teste2.bmp", "teste3.bmp", "teste.def"});
  ASSERT_EQ(warnings.size(), 1u);
  // The finding is filed under the program's spelling; the folder's spelling appears only in the
  // text.
  EXPECT_EQ(warnings[0].file, "teste2.bmp");
  EXPECT_EQ(warnings[0].severity, skin_tool::Severity::Warning);
  EXPECT_NE(warnings[0].text.find("Teste2.bmp"), std::string::npos);
}

// --- A picture that is no BMP --------------------------------------------

struct KindCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::string note;  // "" for none
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class RealKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(RealKinds, AreSaidAfterTheProgramsMessage) {
  const KindCase& c = GetParam();
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  dir.Write("teste2.bmp", c.bytes);
  // The program's message is the same for every kind of wrong file; only the note after it tells
  // them apart. Without a note the error must stand alone.
  std::vector<std::string> expected = {"teste2.bmp: error: Bitmap image is not valid."};
  if (!c.note.empty()) expected.push_back("teste2.bmp: note: " + c.note);
  EXPECT_EQ(LinesAbout(dir, "teste2.bmp"), expected);
}

// Copies by iterators, so zero bytes inside the string are kept and a char such as \xFF becomes
// 255 even where char is signed.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

using namespace std::string_literals;

// A file's first bytes, made as long as a BMP's headers so that it is read
// whole and judged by its kind (a shorter one breaks off as a read error).
std::vector<std::uint8_t> Start(const std::string& bytes) {
  std::vector<std::uint8_t> file = Bytes(bytes);
  // Fills up with the letters A to Z in turn, so the text case stays text to its end. The 10 bytes
  // of the GIF case get 70 letters; a start of 80 bytes or more would be left as it is.
  for (std::size_t i = 0; file.size() < 80; ++i) file.push_back(static_cast<std::uint8_t>(0x41 + i % 26));
  return file;
}

const std::string kImport = ", not a BMP, whatever its name: use miniview-skin import";

// The s suffix matters: it keeps the literal's full length. Without it the string would end at the
// first zero byte, leaving the TIFF case only 'II*' and the unknown bytes nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Files, RealKinds,
    ::testing::Values(
        KindCase{"png", Start("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s), "the file is a PNG picture" + kImport},
        KindCase{"jpeg", Start("\xFF\xD8\xFF\xE0\0\x10JFIF\0"s), "the file is a JPEG picture" + kImport},
        KindCase{"gif", Start("GIF89a\x10\0\x10\0"s), "the file is a GIF picture" + kImport},
        KindCase{"webp", Start("RIFF\x24\0\0\0WEBPVP8L"s), "the file is a WebP picture" + kImport},
        KindCase{"tiff", Start("II*\0\x08\0\0\0"s),
                 "the file is a TIFF picture, not a BMP: save it as PNG in the paint program and use miniview-skin "
                 "import"},
        KindCase{"text", Start("This is my skin.\r\nIt is red.\n"s),
                 "the file is text, not a picture: the program reads only a BMP picture here"},
        KindCase{"UnknownBytes", Start("\0\x01\x02\xFE\x80\x11\x42\x7F"s), ""}),
    casenames::ByName());

// --- The layout file --------------------------------------------------------

struct LayoutCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> lines;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutNotes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutNotes, ExplainWhatTheMessageCannot) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  dir.Write("teste.def", c.bytes);
  // Compared as they stand: none of these messages repeats the folder's path, so there is no DIR/
  // to fill in.
  EXPECT_EQ(LinesAbout(dir, "teste.def"), c.lines);
}

std::vector<std::uint8_t> Utf16(const std::string& text, bool bigEndian, bool mark) {
  std::vector<std::uint8_t> bytes;
  if (mark) bytes = bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
  for (const char c : text) {
    // Each character becomes one 16-bit unit with a zero high byte, which is right for the ASCII
    // text used here: '0' gives 00 30 in big-endian order and 30 00 in little-endian.
    if (bigEndian) bytes.push_back(0);
    bytes.push_back(static_cast<std::uint8_t>(c));
    if (!bigEndian) bytes.push_back(0);
  }
  return bytes;
}

const char* const kUtf16Note =
    "note: the file is saved as UTF-16, and the program reads 8-bit text: save it as plain text without a "
    "byte-order mark";
// A complete layout of seven lines, so that the findings come from the encoding wrapped around it.
const std::string kSeven = "0\r\n0\r\n8\r\n6\r\n3\r\n1\r\nxx\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, LayoutNotes,
    ::testing::Values(
        LayoutCase{"Utf8ByteOrderMark",
                   Bytes("\xEF\xBB\xBF" + kSeven),
                   {"teste.def:1: error: '\\xef\\xbb\\xbf0' is not a valid integer value.",
                    "teste.def:1: note: the file starts with a UTF-8 byte-order mark (\\xef\\xbb\\xbf), which the "
                    "program reads as part of line 1: save it as plain text without a byte-order mark"}},
        LayoutCase{"Utf16LittleEndian",
                   Utf16(kSeven, false, true),
                   {"teste.def:1: error: '\\xff\\xfe0' is not a valid integer value.",
                    std::string("teste.def:1: ") + kUtf16Note, "teste.def:2: error: List index out of bounds (1)"}},
        LayoutCase{"Utf16BigEndian",
                   Utf16(kSeven, true, true),
                   {"teste.def:1: error: '\\xfe\\xff' is not a valid integer value.",
                    std::string("teste.def:1: ") + kUtf16Note, "teste.def:2: error: List index out of bounds (1)"}},
        LayoutCase{"Utf16WithoutAMark",
                   Utf16(kSeven, false, false),
                   {"teste.def:2: error: List index out of bounds (1)", std::string("teste.def:2: ") + kUtf16Note}},
        LayoutCase{"SixLines",
                   Bytes("0\n0\n8\n6\n3\n1\n"),
                   {"teste.def:7: error: List index out of bounds (6)",
                    "teste.def:7: note: the file has 6 lines, and the program reads 7: line 7 is the arrow-key axes, "
                    "e.g. xx"}},
        LayoutCase{"FourLines",
                   Bytes("0\n0\n8\n6"),
                   {"teste.def:5: error: List index out of bounds (4)",
                    "teste.def:5: note: the file has 4 lines, and the program reads 7: line 5 is the scroll step, e.g. "
                    "3; line 6 is the scroll mode, 1 to 4; line 7 is the arrow-key axes, e.g. xx"}},
        LayoutCase{"APlainBadNumberGetsNoNote",
                   Bytes("0\n0\n8 \n6\n3\n1\nxx\n"),
                   {"teste.def:3: error: '8 ' is not a valid integer value."}}),
    casenames::ByName());

TEST(EchoedText, ShowsBytesThatAreNoUtf8AsTheirValues) {
  EXPECT_EQ(skin_tool::EchoedText("Zo\xC3\xAB \xE6\x97\xA5"), "Zo\xC3\xAB \xE6\x97\xA5");
  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // \xFE0 would be read as a single escape.
  EXPECT_EQ(skin_tool::EchoedText("\xFF\xFE"
                                  "0"),
            "\\xff\\xfe0");
  // E9 would open a three-byte UTF-8 sequence, but nothing follows it, so the byte is shown by its
  // value.
  EXPECT_EQ(skin_tool::EchoedText("caf\xE9"), "caf\\xe9");  // Latin-1
  EXPECT_EQ(skin_tool::EchoedText("\xC3"), "\\xc3");        // cut short
  // These three bytes are well-formed UTF-8, unlike the cases above, and are still expected as
  // values: printed raw, the mark would be invisible in the message.
  EXPECT_EQ(skin_tool::EchoedText("\xEF\xBB\xBF"
                                  "12"),
            "\\xef\\xbb\\xbf12");  // a byte-order mark
}

}  // namespace
