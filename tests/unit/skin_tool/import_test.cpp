// import: each kind of input written as the rules say, every pixel compared;
// BMP inputs here (the program's own reader, in every build), PNG and WebP in
// import_png_webp_test.cpp. Then what import does around the pictures: the
// folder made or kept, nothing changed on a failure, check's findings and status.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "case_names.h"
#include "platform/file_bytes.h"
#include "bmp_file.h"
#include "command.h"
#include "command_run.h"
#include "core_support.h"
#include "gfx/bmp_reader.h"
#include "image_magick.h"
#include "import_rules.h"
#include "import_support.h"
#include "skin_check.h"

namespace {

using coretest::TempDir;
using importtest::ImportCase;
using importtest::RgbaPicture;
namespace fs = std::filesystem;

using ImportRun = commandtest::CommandRun;

ImportRun RunImport(const std::vector<std::string>& args) { return commandtest::RunCommand("import", args); }

gfx::Bitmap ReadWritten(const std::string& path) { return gfx::ReadBmp(platform::ReadFileBytes(path)); }

// The set's file that each option writes. Anything that is not one of the three named options
// falls through to the sprite's name, so a new option needs its own line here.
std::string WrittenName(const std::string& option) {
  if (option == "--skin") return "teste0.bmp";
  if (option == "--screen") return "teste1.bmp";
  if (option == "--scene") return "teste2.bmp";
  return "teste3.bmp";
}

// A 32-bit BMP of the picture, its alpha in the fourth byte: named by an
// alpha mask in a 108-byte header, or (maskless) in a plain 32-bit file.
std::vector<std::uint8_t> Bmp32(const RgbaPicture& p, bool alphaMask) {
  bmpfile::BmpFile f;
  f.bits = 32;
  f.width = p.width;
  f.height = p.height;
  // Compression 3 is BI_BITFIELDS: the masks say which bits of each 32-bit pixel hold red, green,
  // blue and alpha. Without this branch the file does not declare any alpha, and import has to
  // judge the fourth byte by its values.
  if (alphaMask) {
    f.headerSize = 108;
    f.compression = 3;
    f.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  }
  // BMP rows run from the bottom up, while RgbaPicture has its rows from the top, hence the
  // backward loop. Rows need no padding, since four bytes per pixel always end on a four-byte
  // boundary.
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      const auto c = p.At(x, y);
      // Blue goes first because the masks describe a little-endian word. The opaque body pixel
      // 200,120,40 is stored as 40,120,200,255, which reads as 0xFFC87828: red under 0x00FF0000,
      // alpha under 0xFF000000.
      f.pixels.insert(f.pixels.end(), {c[2], c[1], c[0], c[3]});
    }
  }
  return f.Build();
}

// Works on its own copy, so the shared kBody keeps its alpha. Only every fourth byte changes;
// pixels that were transparent black become opaque black.
RgbaPicture Opaque(RgbaPicture p) {
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

}  // namespace

namespace importtest {

// Runs once per ImportCase. The expected pixels come from the case's source function and Expected,
// not from anything import reports, so a decoding mistake cannot confirm itself.
TEST_P(ImportKinds, WritesEveryPixelAsTheRulesSay) {
  const ImportCase& c = GetParam();
  TempDir work;
  const std::vector<std::uint8_t> bytes = c.file();
  work.Write("input.picture", bytes);
  const RgbaPicture source = c.source(bytes);
  // The folder does not exist yet; import has to make it, which is also why the count at the end
  // can demand exactly one entry.
  const std::string dir = work.Path() + "set";
  const ImportRun run =
      RunImport({dir, c.option, work.Path() + "input.picture", "--alpha-threshold", std::to_string(c.threshold)});
  // Only the usage status is excluded. The set lacks its other files, so the check that follows
  // the import reports errors and the status is not kExitOk even when the picture was written
  // correctly.
  ASSERT_NE(run.status, skin_tool::kExitUsage) << run.out;
  const std::string option = c.option;
  // Skin and sprite are cut out by the key colour, so alpha is compared with the threshold. Screen
  // and scene have no cut-out: their alpha is blended over black and the threshold plays no part.
  const Role role = option == "--skin" || option == "--sprite" ? Role::Keyed : Role::Opaque;
  const gfx::Bitmap written = ReadWritten(dir + "/" + WrittenName(option));
  EXPECT_TRUE(WrittenAsTheRulesSay(written, source, role, c.threshold));
  EXPECT_EQ(written.Format(), c.tableSize > 0 ? gfx::PixelFormat::Indexed8 : gfx::PixelFormat::Rgb24);
  if (c.tableSize > 0) {
    EXPECT_EQ(written.Palette().size(), c.tableSize);
  }
  // A line about the input starts with its path. Cases with expected words must show them right
  // after that prefix; the others must print no such line, so an unexpected note or warning fails
  // the test too.
  if (!c.printed.empty()) {
    EXPECT_NE(run.out.find(work.Path() + "input.picture: " + c.printed), std::string::npos) << run.out;
  } else {
    EXPECT_EQ(run.out.find(work.Path() + "input.picture:"), std::string::npos) << run.out;
  }
  // Only the one file, and no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Alpha by distance from the edge is 0, 32, 96, 160, 224, then 255 from the fifth pixel inwards.
// The opaque middle is therefore 14 x 8 = 112 of 432 pixels, which leaves the 320 that the scene
// case expects in its warning. Changing the size or the smoothing changes that number.
const RgbaPicture kBody = SmoothedBody(24, 18, {200, 120, 40});  // 24 x 18, a ring of 320 pixels not opaque

INSTANTIATE_TEST_SUITE_P(
    Bmp, ImportKinds,
    ::testing::Values(
        ImportCase{"AlphaMaskBmpSkin", "--skin", [] { return Bmp32(kBody, true); },
                   [](const std::vector<std::uint8_t>&) { return kBody; }},
        ImportCase{"FourthByteAlphaBmpSprite", "--sprite", [] { return Bmp32(kBody, false); },
                   [](const std::vector<std::uint8_t>&) { return kBody; }},
        ImportCase{"AlphaBmpSceneOverBlack", "--scene", [] { return Bmp32(kBody, true); },
                   [](const std::vector<std::uint8_t>&) { return kBody; }, 128, "warning: 320 pixels are not opaque"},
        ImportCase{"ConstantFourthByteIsOpaque", "--skin",
                   [] {
                     RgbaPicture p = kBody;
                     for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 0;
                     return Bmp32(p, false);
                   },
                   [](const std::vector<std::uint8_t>&) { return Opaque(kBody); }},
        ImportCase{
            "OpaqueMagentaMovedOff", "--skin",
            [] {
              gfx::Bitmap b = coretest::Gradient(8, 6, 3);
              b.SetPixel(2, 1, gfx::kKeyColour);
              b.SetPixel(5, 4, gfx::kKeyColour);
              return coretest::Bmp24(b);
            },
            [](const std::vector<std::uint8_t>& file) {
              const gfx::Bitmap b = gfx::ReadBmp(file);
              RgbaPicture p{b.Width(), b.Height(), {}};
              for (int y = 0; y < b.Height(); ++y) {
                for (int x = 0; x < b.Width(); ++x) {
                  const gfx::Colour c = b.PixelAt(x, y);
                  p.rgba.insert(p.rgba.end(),
                                {static_cast<std::uint8_t>(gfx::RedOf(c)), static_cast<std::uint8_t>(gfx::GreenOf(c)),
                                 static_cast<std::uint8_t>(gfx::BlueOf(c)), 255});
                }
              }
              return p;
            },
            128,
            "note: 2 pixels of exact magenta 255,0,255 are opaque and would cut holes: written as 255,0,254 (at 2,1)"},
        ImportCase{"Threshold0KeepsEveryPixel", "--skin", [] { return Bmp32(kBody, true); },
                   [](const std::vector<std::uint8_t>&) { return kBody; }, 0},
        ImportCase{"Threshold255KeepsOnlyOpaque", "--sprite", [] { return Bmp32(kBody, true); },
                   [](const std::vector<std::uint8_t>&) { return kBody; }, 255}),
    casenames::ByName());

}  // namespace importtest

namespace {

using importtest::kBody;

std::vector<std::uint8_t> BodyBmp() { return Bmp32(kBody, true); }

// 154 bytes that declare a 16384 x 16384 32-bit picture.
std::vector<std::uint8_t> BombBmp() {
  bmpfile::BmpFile f;
  f.width = 16384;
  f.height = 16384;
  f.bits = 32;
  f.pixels.assign(100, 0x40);
  return f.Build();
}

// 32 x 32, 32-bit, with only the first 10 of its 32 rows (the bottom ones).
std::vector<std::uint8_t> ShortBmp() {
  bmpfile::BmpFile f;
  f.width = 32;
  f.height = 32;
  f.bits = 32;
  f.pixels.assign(10 * 32 * 4, 0x80);
  return f.Build();
}

// Import reads a picture as check does: the words of the refusal are check's.
TEST(Import, RefusesWhatCheckWouldNotReadInCheckWords) {
  TempDir work;
  fs::create_directory(work.Path() + "set");
  work.Write("set/teste0.bmp", BombBmp());
  const skin_tool::SkinCheck check = skin_tool::CheckSkin(work.Path() + "set");
  std::string checkWords;
  for (const skin_tool::Finding& f : check.findings) {
    if (f.file.ends_with("teste0.bmp") && f.text.find("check reads it no further") != std::string::npos)
      checkWords = f.text;
  }
  ASSERT_FALSE(checkWords.empty());
  checkWords.resize(checkWords.find("; check reads it no further"));
  work.Write("bomb.bmp", BombBmp());
  for (const skin_tool::Command& command : skin_tool::Commands()) {
    if (command.name != "import") continue;
    try {
      command.run(std::vector<std::string>{work.Path() + "new", "--skin", work.Path() + "bomb.bmp"});
      ADD_FAILURE() << "imported";
    } catch (const skin_tool::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(checkWords + "; import refuses it"), std::string::npos) << error.what();
    }
  }
  EXPECT_FALSE(fs::exists(work.Path() + "new"));
}

TEST(Import, WritesACutShortPictureWhenAcceptedAndSaysSo) {
  TempDir work;
  work.Write("short.bmp", ShortBmp());
  const ImportRun run = RunImport({work.Path() + "set", "--sprite", work.Path() + "short.bmp", "--accept-short"});
  EXPECT_NE(run.out.find("short.bmp: warning: the pixel data is cut short"), std::string::npos) << run.out;
  const gfx::Bitmap written = ReadWritten(work.Path() + "set/teste3.bmp");
  ASSERT_EQ(written.Width(), 32);
  ASSERT_EQ(written.Height(), 32);
  // The rows the file holds are the bottom ones; the rest are black.
  EXPECT_EQ(written.PixelAt(0, 31) & 0xFFFFFFu, gfx::MakeColour(0x80, 0x80, 0x80));
  EXPECT_EQ(written.PixelAt(0, 0) & 0xFFFFFFu, gfx::kBlack);
}

TEST(Import, MakesTheFolderAndLeavesItsOtherFilesAlone) {
  TempDir work;
  const std::string dir = work.Path() + "made/here";
  work.Write("body.bmp", BodyBmp());
  ImportRun run = RunImport({dir, "--skin", work.Path() + "body.bmp"});
  // The other files are missing: check's errors, and its status.
  EXPECT_EQ(run.status, skin_tool::kExitFailed) << run.out;
  EXPECT_TRUE(fs::exists(dir + "/teste0.bmp"));
  const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  EXPECT_NE(run.out.find(dir + sep + "teste1.bmp: error: Cannot open file"), std::string::npos) << run.out;

  std::ofstream(dir + "/teste.def") << "mine";
  std::ofstream(dir + "/notes.txt") << "mine too";
  run = RunImport({dir, "--skin", work.Path() + "body.bmp"});
  EXPECT_EQ(platform::ReadFileBytes(dir + "/teste.def"), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_TRUE(fs::exists(dir + "/notes.txt"));
}

TEST(Import, AWholeSetPassesCheck) {
  TempDir work;
  const std::string dir = work.Path() + "set";
  coretest::AssetSet set = coretest::SmallSet();
  fs::create_directories(dir);
  work.WriteText("set/teste.def", set.layout);
  RgbaPicture skin = importtest::SmoothedBody(64, 48, {90, 90, 100});
  work.Write("skin.bmp", Bmp32(skin, true));
  work.Write("screen.bmp", coretest::Bmp24(set.screen));
  work.Write("scene.bmp", coretest::Bmp24(coretest::Solid(60, 16, gfx::MakeColour(30, 60, 150))));
  work.Write("sprite.bmp", Bmp32(importtest::SmoothedBody(20, 16, {250, 250, 250}), true));
  const ImportRun run = RunImport({dir, "--skin", work.Path() + "skin.bmp", "--screen", work.Path() + "screen.bmp",
                                   "--scene", work.Path() + "scene.bmp", "--sprite", work.Path() + "sprite.bmp"});
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out;
  EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

// One refused call: its arguments with placeholders, and a fragment that the UsageError text must
// contain.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // "WORK/" stands for the scratch folder, "DIR" for the set
  std::string words;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ImportFailures : public ::testing::TestWithParam<FailureCase> {};

// Wrong use, or a picture that cannot be read: status 2, one line, and the
// set's folder exactly as it was.
TEST_P(ImportFailures, ChangeNothing) {
  TempDir work;
  work.Write("body.bmp", BodyBmp());
  work.WriteText("notes.txt", "not a picture");
  work.Write("cut.bmp", {'B', 'M', 0, 0});
  work.Write("bomb.bmp", BombBmp());
  work.Write("short.bmp", ShortBmp());
  // Something that is no file: a FIFO nobody writes (reading it would wait for
  // good) where the system has them, else a folder.
#ifndef _WIN32
  ASSERT_EQ(mkfifo((work.Path() + "fifo.png").c_str(), 0600), 0);
#else
  fs::create_directory(work.Path() + "fifo.png");
#endif
  const std::string dir = work.Path() + "set";
  fs::create_directories(dir);
  std::ofstream(dir + "/teste0.bmp") << "the old skin";
  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    if (arg == "DIR") arg = dir;
    if (arg.starts_with("WORK/")) arg = work.Path() + arg.substr(5);
    args.push_back(arg);
  }
  for (const skin_tool::Command& command : skin_tool::Commands()) {
    if (command.name != "import") continue;
    try {
      command.run(args);
      ADD_FAILURE() << "no failure";
    } catch (const skin_tool::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(GetParam().words), std::string::npos) << error.what();
    }
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"teste0.bmp"});
  const std::vector<std::uint8_t> old = platform::ReadFileBytes(dir + "/teste0.bmp");
  EXPECT_EQ(std::string(old.begin(), old.end()), "the old skin");
}

#ifndef _WIN32
const char* const kSpecialFileReason = "fifo.png: is a FIFO";
#else
const char* const kSpecialFileReason = "fifo.png: is a folder";
#endif

INSTANTIATE_TEST_SUITE_P(
    Inputs, ImportFailures,
    ::testing::Values(
        FailureCase{"MissingFile", {"DIR", "--skin", "WORK/body.bmp", "--sprite", "WORK/nowhere.png"}, "nowhere.png"},
        FailureCase{"AnotherKind",
                    {"DIR", "--skin", "WORK/body.bmp", "--scene", "WORK/notes.txt"},
                    "notes.txt is not a PNG, WebP or BMP picture"},
        FailureCase{"DamagedBmp", {"DIR", "--skin", "WORK/cut.bmp"}, "cut.bmp: cannot read it as BMP"},
        FailureCase{"SpecialFile", {"DIR", "--skin", "WORK/body.bmp", "--scene", "WORK/fifo.png"}, kSpecialFileReason},
        FailureCase{"NoPicture", {"DIR"}, "name at least one picture"},
        FailureCase{"ThresholdOutOfRange",
                    {"DIR", "--skin", "WORK/body.bmp", "--alpha-threshold", "256"},
                    "--alpha-threshold wants a whole number from 0 to 255"},
        FailureCase{"FolderIsAFile", {"WORK/body.bmp", "--skin", "WORK/body.bmp"}, "body.bmp: not a folder"},
        FailureCase{"DeclaredFarBeyondTheFile",
                    {"DIR", "--skin", "WORK/bomb.bmp"},
                    "bomb.bmp: the header declares 16384x16384 pixels, 1024 MB in memory, but the file holds pixel "
                    "data for 0 rows"},
        FailureCase{"DeclaredFarBeyondEvenWhenAccepted",
                    {"DIR", "--skin", "WORK/bomb.bmp", "--accept-short"},
                    "; import refuses it"},
        FailureCase{"CutShort",
                    {"DIR", "--skin", "WORK/body.bmp", "--sprite", "WORK/short.bmp"},
                    "short.bmp: the pixel data is cut short: the file holds 1280 bytes of the 4096 bytes its header "
                    "declares, 22 of 32 rows missing; the program shows the top 22 rows black; import writes it "
                    "only with --accept-short"}),
    casenames::ByName());

std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every target is looked at before anything is written: one that is no file
// refuses the whole import, and the pictures before it stay as they were.
TEST(Import, ATargetThatIsNoFileRefusesTheWholeImport) {
  TempDir work;
  work.Write("body.bmp", BodyBmp());
  const std::string dir = work.Path() + "set";
  fs::create_directories(dir + "/teste3.bmp");
  std::ofstream(dir + "/teste0.bmp") << "the old skin";
  const ImportRun run = RunImport({dir, "--skin", work.Path() + "body.bmp", "--sprite", work.Path() + "body.bmp"});
  EXPECT_EQ(run.status, skin_tool::kExitFailed);
  EXPECT_NE(run.error.find("teste3.bmp (it is a folder); nothing in " + dir + " was changed"), std::string::npos)
      << run.error;
  EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"teste0.bmp", "teste3.bmp"}));
  const std::vector<std::uint8_t> old = platform::ReadFileBytes(dir + "/teste0.bmp");
  EXPECT_EQ(std::string(old.begin(), old.end()), "the old skin");
}

#ifndef _WIN32
// A disk that fills up while the pictures are written (the file size limit
// stands in for it): every folder import made for the set goes again.
TEST(Import, AFailedWriteRemovesEveryFolderItMade) {
  TempDir work;
  work.Write("body.bmp", BodyBmp());
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  const ImportRun run = RunImport({work.Path() + "full/x/y/z", "--skin", work.Path() + "body.bmp"});
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(run.status, skin_tool::kExitFailed);
  EXPECT_NE(run.error.find("was changed"), std::string::npos) << run.error;
  EXPECT_EQ(SortedNames(work.Path()), std::vector<std::string>{"body.bmp"});
}
#endif

// While it lives, a rename over path fails, though path is a regular file
// that import may replace: on Linux another file is mounted over it (a mount
// point is never renamed over; it takes the right to mount), on Windows it is
// held open by a reader that does not share deletion.
class RenameRefused {
 public:
  RenameRefused(const std::string& path, const std::string& cover) : path_(path) {
#ifdef _WIN32
    (void)cover;
    handle_ = ::CreateFileW(base::PathFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) why_ = "cannot open " + path;
#else
    if (::mount(cover.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = "cannot mount a file over " + path + ": " + std::strerror(errno);
    }
#endif
  }
  ~RenameRefused() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
#else
    if (why_.empty()) ::umount(path_.c_str());
#endif
  }
  RenameRefused(const RenameRefused&) = delete;
  RenameRefused& operator=(const RenameRefused&) = delete;
  // Why it could not be set up; empty when in place.
  const std::string& Why() const { return why_; }

 private:
  std::string path_;
  std::string why_;
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

// A rename that fails after another one succeeded (no check before the
// renames rules that out) is told with the files already replaced, each a
// whole picture, and those not changed; no temporary is left.
TEST(Import, ARenameThatFailsAfterTheFirstSaysWhichFilesWereAlreadyReplaced) {
  TempDir work;
  work.Write("body.bmp", BodyBmp());
  work.WriteText("cover", "a file over the scene");
  const std::string dir = work.Path() + "set";
  fs::create_directories(dir);
  for (const char* name : {"teste0.bmp", "teste2.bmp", "teste3.bmp"}) std::ofstream(dir + "/" + name) << "old " << name;
  const std::string body = work.Path() + "body.bmp";
  ImportRun run;
  {
    const RenameRefused refused(base::Utf8FromPath(base::PathFromUtf8(dir) / "teste2.bmp"), work.Path() + "cover");
    if (!refused.Why().empty()) GTEST_SKIP() << refused.Why();
    run = RunImport({dir, "--skin", body, "--scene", body, "--sprite", body});
  }
  EXPECT_EQ(run.status, skin_tool::kExitFailed);
  const std::string scene = base::Utf8FromPath(base::PathFromUtf8(dir) / "teste2.bmp");
  const std::string start = "import: Cannot write file " + scene + " (";
  const std::string end = "); already replaced in " + dir + ": teste0.bmp; not changed: teste2.bmp, teste3.bmp";
  EXPECT_TRUE(run.error.starts_with(start) && run.error.ends_with(end)) << run.error;
  EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"teste0.bmp", "teste2.bmp", "teste3.bmp"}));
  const gfx::Bitmap skin = ReadWritten(dir + "/teste0.bmp");
  const gfx::Bitmap input = ReadWritten(body);
  EXPECT_EQ(std::pair(skin.Width(), skin.Height()), std::pair(input.Width(), input.Height()));
  for (const char* name : {"teste2.bmp", "teste3.bmp"}) {
    const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(dir + "/" + name);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("old ") + name);
  }
}

// ChangeNothing starts with an existing folder; here there is none, and a refused picture must not
// leave an empty one behind.
TEST(Import, AFailedImportMakesNoFolder) {
  TempDir work;
  work.WriteText("notes.txt", "not a picture");
  EXPECT_EQ(RunImport({work.Path() + "new", "--skin", work.Path() + "notes.txt"}).status, skin_tool::kExitUsage);
  EXPECT_FALSE(fs::exists(work.Path() + "new"));
}

}  // namespace

namespace {

long long CutAwayIn(const std::string& path) {
  const gfx::Bitmap written = ReadWritten(path);
  long long n = 0;
  for (int y = 0; y < written.Height(); ++y) {
    for (int x = 0; x < written.Width(); ++x) n += written.IsKeyColour(x, y) ? 1 : 0;
  }
  return n;
}

// The way the issue came up: a paint program's PNG with a transparent
// background. Converted straight to BMP (ImageMagick's 32-bit BMP with
// alpha), check warns that the program shows its background black; imported,
// the skin is cut away there and check has nothing to say. ImageMagick also
// reads the PNG on its own, and every written pixel follows the rules.
TEST(ImportOfAPaintProgramsPng, ChecksCleanWhereAStraightConversionDoesNot) {
  if (!bmptest::HaveImageMagick()) GTEST_SKIP() << "no ImageMagick here";
  TempDir dir;
  coretest::WriteAssets(dir, coretest::SmallSet());
  const std::string png = dir.Path() + "body.png";
  ASSERT_TRUE(bmptest::RunConvert({"-size", "64x48", "xc:none", "-fill", "rgb(90,90,100)", "-draw",
                                   "roundrectangle 2,2 61,45 9,9", "PNG32:" + png}));
  ASSERT_TRUE(bmptest::RunConvert({png, dir.Path() + "teste0.bmp"}));
  const std::string converted = skin_tool::FormatFindings(skin_tool::CheckSkin(dir.Path()).findings);
  EXPECT_NE(converted.find("teste0.bmp: warning: a 32-bit picture with an alpha channel: the program ignores alpha, "
                           "so its "),
            std::string::npos)
      << converted;

  const ImportRun run = RunImport({dir.Path(), "--skin", png});
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out;
  EXPECT_EQ(run.out, dir.Path() + "teste0.bmp: 64 x 48, " + std::to_string(CutAwayIn(dir.Path() + "teste0.bmp")) +
                         " pixels cut away\n" + dir.Path() + ": no problems found\n");
  const std::optional<bmptest::RgbaImage> source = bmptest::ReadWithImageMagick(png);
  ASSERT_TRUE(source);
  const RgbaPicture picture{source->width, source->height, source->rgba};
  EXPECT_TRUE(importtest::WrittenAsTheRulesSay(ReadWritten(dir.Path() + "teste0.bmp"), picture, importtest::Role::Keyed,
                                               skin_tool::kDefaultAlphaThreshold));
}

}  // namespace

namespace {

// --- What import prints, and what check finds in what it wrote -------------

// A round body of one hue on a transparent background, its edge smoothed by
// coverage, stored the way paint programs store it: premultiplied in 8 bits
// and divided out again on export, so the edge's colour is the body's give or
// take the rounding. A little shading across keeps it from being flat.
RgbaPicture SmoothedDisc(int width, int height, std::array<int, 3> body) {
  RgbaPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  const double cx = (width - 1) / 2.0;
  const double cy = (height - 1) / 2.0;
  const double radius = std::min(width, height) / 2.0 - 1.5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double distance = std::hypot(x - cx, y - cy);
      const int alpha = static_cast<int>(std::lround(std::clamp(radius - distance + 0.5, 0.0, 1.0) * 255));
      std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      px[3] = static_cast<std::uint8_t>(alpha);
      if (alpha == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const int shaded = std::clamp(body[static_cast<std::size_t>(c)] + (x - width / 2) / 4, 0, 255);
        const int premultiplied = (shaded * alpha + 127) / 255;
        px[c] = static_cast<std::uint8_t>(std::min(255, (premultiplied * 255 + alpha / 2) / alpha));
      }
    }
  }
  return p;
}

struct Hue {
  const char* name;
  std::array<int, 3> rgb;
};

const Hue kHues[] = {
    {"magenta_like", {230, 40, 200}},
    {"violet", {150, 60, 200}},
    {"exact_magenta", {255, 0, 255}},
    {"near_magenta", {245, 20, 240}},
    {"pink", {255, 105, 180}},
    {"hot_pink", {255, 20, 147}},
    {"purple", {128, 0, 128}},
    {"dark_purple", {70, 10, 80}},
    {"red", {220, 20, 30}},
    {"blue", {30, 40, 220}},
    {"grey", {128, 128, 128}},
    {"white", {250, 250, 250}},
    {"black", {5, 5, 5}},
    {"orange", {240, 140, 20}},
    {"green", {20, 200, 60}},
};

// A body of any hue imported from a transparent picture keeps its edge in its
// own colour: never a fringe, as skin or as sprite, at any threshold.
TEST(ImportedBodies, OfAnyHueGetNoFringeWarning) {
  for (const Hue& hue : kHues) {
    for (const int threshold : {1, 128, 250}) {
      TempDir work;
      const std::string dir = work.Path() + "set";
      fs::create_directories(dir);
      const coretest::AssetSet set = coretest::SmallSet();
      work.WriteText("set/teste.def", set.layout);
      work.Write("set/teste1.bmp", coretest::Bmp24(set.screen));
      work.Write("set/teste2.bmp", coretest::Bmp24(set.scene));
      work.Write("skin.bmp", Bmp32(SmoothedDisc(64, 48, hue.rgb), true));
      work.Write("sprite.bmp", Bmp32(SmoothedDisc(15, 13, hue.rgb), false));
      const ImportRun run = RunImport({dir, "--skin", work.Path() + "skin.bmp", "--sprite", work.Path() + "sprite.bmp",
                                       "--alpha-threshold", std::to_string(threshold)});
      EXPECT_NE(run.status, skin_tool::kExitUsage) << run.out;
      EXPECT_EQ(run.out.find("magenta-tinted"), std::string::npos) << hue.name << " at threshold " << threshold << ":\n"
                                                                   << run.out;
    }
  }
}

// The same body drawn on magenta with smoothing (not imported) still warns:
// its edge is a blend of the two.
TEST(ImportedBodies, TheSameBodySmoothedOntoMagentaStillWarns) {
  for (const Hue& hue : kHues) {
    if (std::string(hue.name).find("magenta") != std::string::npos) continue;  // a blend with itself
    const RgbaPicture disc = SmoothedDisc(64, 48, hue.rgb);
    gfx::Bitmap skin(64, 48);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const auto p = disc.At(x, y);
        const auto over = [&](int c, int key) {
          return (p[static_cast<std::size_t>(c)] * p[3] + key * (255 - p[3]) + 127) / 255;
        };
        skin.SetPixel(x, y, p[3] == 0 ? gfx::kKeyColour : gfx::MakeColour(over(0, 255), over(1, 0), over(2, 255)));
      }
    }
    TempDir dir;
    coretest::AssetSet set = coretest::SmallSet();
    set.skin = skin;
    coretest::WriteAssets(dir, set);
    const std::string found = skin_tool::FormatFindings(skin_tool::CheckSkin(dir.Path()).findings);
    EXPECT_NE(found.find("teste0.bmp: warning: "), std::string::npos) << hue.name << ":\n" << found;
    EXPECT_NE(found.find("magenta-tinted pixels touch the cut-away area"), std::string::npos) << hue.name << ":\n"
                                                                                              << found;
  }
}

TEST(ImportSays, WhatItWroteAndThatCheckFoundNothing) {
  TempDir work;
  const std::string dir = work.Path() + "set";
  const coretest::AssetSet set = coretest::SmallSet();
  fs::create_directories(dir);
  work.WriteText("set/teste.def", set.layout);
  work.Write("skin.bmp", Bmp32(importtest::SmoothedBody(64, 48, {90, 90, 100}), true));
  work.Write("screen.bmp", coretest::Bmp8(20, 16, {gfx::kBlack, gfx::kWhite}, std::vector<std::uint8_t>(20 * 16, 1)));
  work.Write("scene.bmp", coretest::Bmp24(coretest::Solid(60, 16, gfx::MakeColour(30, 60, 150))));
  work.Write("sprite.bmp", Bmp32(importtest::SmoothedBody(20, 16, {250, 250, 250}), true));
  const ImportRun run = RunImport({dir, "--sprite", work.Path() + "sprite.bmp", "--screen", work.Path() + "screen.bmp",
                                   "--scene", work.Path() + "scene.bmp", "--skin", work.Path() + "skin.bmp"});
  EXPECT_EQ(run.status, skin_tool::kExitOk) << run.out;
  const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  // In the order of the program's files, whatever the order of the options;
  // SmoothedBody cuts away its outer three rings.
  const long long skinCut = 64 * 48 - 58 * 42;
  const long long spriteCut = 20 * 16 - 14 * 10;
  EXPECT_EQ(run.out, dir + sep + "teste0.bmp: 64 x 48, " + std::to_string(skinCut) + " pixels cut away\n" + dir + sep +
                         "teste1.bmp: 20 x 16\n" + dir + sep + "teste2.bmp: 60 x 16\n" + dir + sep +
                         "teste3.bmp: 20 x 16, " + std::to_string(spriteCut) + " pixels cut away\n" + dir +
                         ": no problems found\n");
}

// --- The check import ends with ----------------------------------------------

// The set before the import, in a folder of its own (WORK/set/).
enum class SetBefore { Whole, NoLayout, BadLayoutLine, Empty };

struct CheckAfterCase {
  const char* name;
  SetBefore before;
  std::vector<std::string> args;  // after DIR; "WORK/" stands for the scratch folder
};

void PrintTo(const CheckAfterCase& c, std::ostream* out) { *out << c.name; }

class CheckAfterImport : public ::testing::TestWithParam<CheckAfterCase> {};

// Import checks the bytes it has just written instead of reading them back:
// what it reports at the end, and its status, are exactly what check says of
// the folder afterwards, whichever files the import wrote (pictures, the
// layout file, a screen of the viewport's size, a page strip) and whatever
// is wrong with the files it left.
TEST_P(CheckAfterImport, FindsWhatCheckAloneFinds) {
  const CheckAfterCase& c = GetParam();
  TempDir work;
  const std::string dir = work.Path() + "set";
  fs::create_directories(dir);
  coretest::AssetSet set = coretest::SmallSet();
  if (c.before != SetBefore::Empty) {
    work.Write("set/teste0.bmp", coretest::Bmp24(set.skin));
    work.Write("set/teste1.bmp", coretest::Bmp24(set.screen));
    work.Write("set/teste2.bmp", coretest::Bmp24(set.scene));
    work.Write("set/teste3.bmp", coretest::Bmp24(set.sprite));
  }
  if (c.before == SetBefore::Whole) work.WriteText("set/teste.def", set.layout);
  if (c.before == SetBefore::BadLayoutLine) work.WriteText("set/teste.def", "0\n0\n8\nsix\n3\n1\nxx\n");
  // A body with its screen area left transparent, one whose edge is pink
  // against magenta, a half-transparent scene, an 8-bit screen, two pages.
  RgbaPicture holed = importtest::SmoothedBody(64, 48, {90, 90, 100});
  for (int y = 12; y < 32; ++y) {
    for (int x = 16; x < 46; ++x) holed.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3] = 0;
  }
  work.Write("holed.bmp", Bmp32(holed, true));
  work.Write("pink.bmp", Bmp32(importtest::SmoothedBody(20, 16, {250, 40, 250}), true));
  RgbaPicture veiled = importtest::SmoothedBody(60, 16, {30, 60, 150});
  work.Write("veiled.bmp", Bmp32(veiled, true));
  work.Write("screen8.bmp", coretest::Bmp8(20, 16, {gfx::kBlack, gfx::kWhite}, std::vector<std::uint8_t>(20 * 16, 1)));
  work.Write("page1.bmp", coretest::Bmp24(coretest::Solid(20, 16, gfx::MakeColour(200, 10, 10))));
  work.Write("page2.bmp", coretest::Bmp24(coretest::Solid(20, 16, gfx::MakeColour(10, 200, 10))));
  std::vector<std::string> args = {dir};
  for (const std::string& arg : c.args) args.push_back(arg.starts_with("WORK/") ? work.Path() + arg.substr(5) : arg);

  const ImportRun imported = RunImport(args);
  ASSERT_NE(imported.status, skin_tool::kExitUsage) << imported.error;
  const commandtest::CommandRun checked = commandtest::RunCommand("check", {dir});
  ASSERT_FALSE(checked.out.empty());
  EXPECT_TRUE(imported.out.ends_with(checked.out)) << "import:\n" << imported.out << "check:\n" << checked.out;
  EXPECT_EQ(imported.status, checked.status) << imported.out;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, CheckAfterImport,
    ::testing::Values(
        CheckAfterCase{"SkinWithItsScreenArea", SetBefore::Whole, {"--skin", "WORK/holed.bmp"}},
        CheckAfterCase{"SkinScreenAndLayoutLines",
                       SetBefore::Whole,
                       {"--skin", "WORK/holed.bmp", "--mode", "steer", "--step", "5", "--screen-fill", "10,20,30"}},
        CheckAfterCase{
            "ViewportPlacedOverTheCutAwayArea", SetBefore::Whole, {"--skin", "WORK/holed.bmp", "--viewport", "0,0"}},
        CheckAfterCase{
            "PinkSpriteAndVeiledScene", SetBefore::Whole, {"--sprite", "WORK/pink.bmp", "--scene", "WORK/veiled.bmp"}},
        CheckAfterCase{"EightBitScreenIntoASetWithoutLayout", SetBefore::NoLayout, {"--screen", "WORK/screen8.bmp"}},
        CheckAfterCase{"SpriteIntoABadLayoutLine", SetBefore::BadLayoutLine, {"--sprite", "WORK/pink.bmp"}},
        CheckAfterCase{"PagesIntoAWholeSet", SetBefore::Whole, {"--pages", "WORK/page1.bmp", "WORK/page2.bmp"}},
        CheckAfterCase{"SkinAloneIntoAnEmptyFolder", SetBefore::Empty, {"--skin", "WORK/holed.bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// --- Soft shadows and glows ---------------------------------------------------

// A picture made of layers: a transparent background, an effect painted
// round a rectangle (alpha falling off with the distance from it, capped at
// peak), and the opaque body over it with an edge smoothed over edgeWidth
// pixels. The effect's colour is shadow; the body's body.
RgbaPicture Effect(int width, int height, gfx::Rect body, int effectWidth, int peak, int edgeWidth,
                   std::array<std::uint8_t, 3> bodyColour, std::array<std::uint8_t, 3> effectColour,
                   gfx::Point offset = {0, 0}) {
  RgbaPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
  const auto outside = [](gfx::Rect r, int x, int y) {
    const int dx = std::max({r.left - x, 0, x - (r.Right() - 1)});
    const int dy = std::max({r.top - y, 0, y - (r.Bottom() - 1)});
    return std::max(dx, dy);  // steps outside r, 0 inside
  };
  const gfx::Rect shadow{body.left + offset.x, body.top + offset.y, body.width, body.height};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      const int fromShadow = outside(shadow, x, y);
      if (effectWidth > 0 && fromShadow <= effectWidth) {
        std::copy(effectColour.begin(), effectColour.end(), px);
        px[3] = static_cast<std::uint8_t>(peak * (effectWidth + 1 - fromShadow) / (effectWidth + 1));
      }
      // The body's edge: inside the rectangle, alpha rising over edgeWidth pixels.
      const int inside = std::min({x - body.left, body.Right() - 1 - x, y - body.top, body.Bottom() - 1 - y});
      if (inside < 0) continue;
      const int alpha = inside >= edgeWidth ? 255 : 255 * (inside + 1) / (edgeWidth + 1);
      if (alpha >= px[3]) {
        std::copy(bodyColour.begin(), bodyColour.end(), px);
        px[3] = static_cast<std::uint8_t>(alpha);
      }
    }
  }
  return p;
}

struct SoftCase {
  const char* name;
  const char* option;
  RgbaPicture picture;
  int threshold;
  std::string words;  // of the warning; "" for none
};

void PrintTo(const SoftCase& c, std::ostream* out) { *out << c.name; }

class SoftEffects : public ::testing::TestWithParam<SoftCase> {};

TEST_P(SoftEffects, AreWarnedOfWhileAThinEdgeIsNot) {
  const SoftCase& c = GetParam();
  TempDir work;
  work.Write("in.bmp", Bmp32(c.picture, true));
  const ImportRun run = RunImport(
      {work.Path() + "set", c.option, work.Path() + "in.bmp", "--alpha-threshold", std::to_string(c.threshold)});
  const std::string prefix = work.Path() + "in.bmp: warning: ";
  const std::size_t at = run.out.find(prefix);
  if (c.words.empty()) {
    EXPECT_EQ(at, std::string::npos) << run.out;
    return;
  }
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
  EXPECT_NE(line.find(c.words), std::string::npos) << line;
  EXPECT_NE(line.find("--alpha-threshold"), std::string::npos) << line;
  EXPECT_NE(line.find("(at "), std::string::npos) << line;
}

constexpr std::array<std::uint8_t, 3> kGreyBody = {120, 120, 130};
constexpr std::array<std::uint8_t, 3> kBlack = {0, 0, 0};
constexpr std::array<std::uint8_t, 3> kGlow = {255, 250, 200};

// A round hole: its rim smoothed over one pixel, a shadow inside it on one side.
RgbaPicture SkinWithShadowedHole() {
  RgbaPicture p = Effect(64, 48, {0, 0, 64, 48}, 0, 0, 0, kGreyBody, kBlack);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 32, y - 24);
      std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * 64 + x) * 4;
      if (d < 12) {
        // Inside the hole: transparent but for a crescent of shadow under its upper rim.
        const double fromRim = 12 - std::hypot(x - 32, y - 21);
        const int alpha = fromRim < 0 ? 0 : std::max(0, 170 - static_cast<int>(fromRim * 25));
        std::fill(px, px + 3, 0);
        px[3] = static_cast<std::uint8_t>(y < 24 ? 0 : alpha);
      } else if (d < 13) {
        px[3] = static_cast<std::uint8_t>(255 * (d - 12));
      }
    }
  }
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SoftEffects,
    ::testing::Values(
        SoftCase{"DropShadowBecomesABand", "--skin",
                 Effect(64, 48, {4, 4, 48, 34}, 8, 170, 1, kGreyBody, kBlack, {4, 4}), 128, "a soft shadow or glow"},
        SoftCase{"DropShadowCutAwayAtAHighThreshold", "--skin",
                 Effect(64, 48, {4, 4, 48, 34}, 8, 170, 1, kGreyBody, kBlack, {4, 4}), 200,
                 " 0 with alpha 200 or more"},
        SoftCase{"SpriteGlowVanishes", "--sprite", Effect(30, 30, {10, 10, 10, 10}, 6, 120, 1, kBlack, kGlow), 128,
                 "become solid in their stored colour, "},
        SoftCase{"HoleWithAShadow", "--skin", SkinWithShadowedHole(), 128, "a soft shadow or glow"},
        SoftCase{"OnePixelEdge", "--skin", Effect(64, 48, {4, 4, 56, 40}, 0, 0, 1, kGreyBody, kBlack), 128, ""},
        SoftCase{"TwoPixelEdge", "--sprite", Effect(20, 16, {2, 2, 16, 12}, 0, 0, 2, kGreyBody, kBlack), 128, ""},
        SoftCase{"RoundBodySmoothed", "--skin", importtest::SmoothedBody(64, 48, {90, 90, 100}), 128, ""},
        SoftCase{"OpaquePicture", "--skin", Opaque(importtest::SmoothedBody(64, 48, {90, 90, 100})), 128, ""}),
    casenames::ByName());

}  // namespace
