/*
 * Checks how a layout file gets from disk to parsed values, and which failure message each bad
 * input gives. Most tests write exact bytes into a folder of their own, then read them back,
 * either raw through platform::ReadFileBytes or split into lines through layout::LayoutLines, and
 * compare the lines, bytes or message with what is expected. Paths travel as UTF-8 strings,
 * because the reader takes them so and its messages quote them. The last, table-driven test needs
 * no disk: it gives short lines straight to layout::ParseArrowAxes.
 */
#include "layout/layout_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/file_bytes.h"
#include "layout/str_to_int.h"
#include "case_names.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#endif

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

// A folder of its own for each test, removed afterwards.
class LayoutFileTest : public testing::Test {
 protected:
  // The folder name joins the test's name and the fixture's address, which keeps tests apart;
  // anything left under that name by an earlier run is cleared first, so every test starts empty.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("miniview-layout-") + info->name() + "-" +
                                        std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The error_code form keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Binary mode keeps "\r\n" and zero bytes as given on every platform. The stream closes when the
  // function returns, so the caller can read the complete file at once. A folder within the name
  // must already exist.
  std::string Write(const fs::path& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Utf8(path);
  }

  fs::path dir_;
};

// A layout file read from the disk, as start-up reads it.
layout::LineList ReadLayoutLines(const std::string& utf8Path) {
  return layout::LayoutLines(platform::ReadFileBytes(utf8Path));
}

// Only base::Failure is turned into text; any other exception passes through and fails the test.
// The fallback text matches no expected message, so an action that wrongly succeeds is noticed.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const base::Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

TEST_F(LayoutFileTest, ReadsTheLinesOfAFile) {
  const std::string path = Write("teste.def", "0\r\n0\r\n60\r\n28\r\n4\r\n1\r\nx.\r\nextra\r\n");
  const layout::LineList lines = ReadLayoutLines(path);
  // The line end after "extra" closes the eighth line and starts no ninth.
  ASSERT_EQ(lines.Count(), 8);
  EXPECT_EQ(layout::StrToInt(lines.At(2)), 60);
  EXPECT_EQ(lines.At(6), "x.");
}

TEST_F(LayoutFileTest, MissingFileNamesThePathAsGiven) {
  const std::string path = Utf8(dir_ / "nothing.def");
  EXPECT_EQ(FailureOf([&] { ReadLayoutLines(path); }), "Cannot open file " + path);
  EXPECT_EQ(FailureOf([] { ReadLayoutLines("no/such/dir/teste.def"); }), "Cannot open file no/such/dir/teste.def");
  EXPECT_EQ(FailureOf([] { ReadLayoutLines(""); }), "Cannot open file ");
}

TEST_F(LayoutFileTest, ANameWithAZeroByteOpensNoOtherFile) {
  const std::string path = Write("teste.def", "1\n");
  // Code that handed this name to the system as a C string would stop at the zero byte and open
  // teste.def, which exists.
  const std::string cut = path + std::string(1, '\0') + "more";
  // The message holds the whole name; what() shows it up to the zero byte.
  EXPECT_EQ(FailureOf([&] { platform::ReadFileBytes(cut); }), "Cannot open file " + path);
}

TEST_F(LayoutFileTest, AFolderCannotBeOpened) {
  const std::string path = Utf8(dir_);
  EXPECT_EQ(FailureOf([&] { platform::ReadFileBytes(path); }), "Cannot open file " + path);
}

#ifndef _WIN32
// Something other than a regular file under the name cannot be opened, and
// says so at once: a FIFO with no writer would otherwise wait for one for good.
TEST_F(LayoutFileTest, SpecialFilesCannotBeOpenedAndNothingWaits) {
  const std::string fifo = Utf8(dir_ / "fifo.def");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = Utf8(dir_ / "socket.def");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The size must be strictly smaller: copy() adds no ending zero, so the last one comes from the
  // zeroed address.
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's name on the disk; no listen() is needed, as nothing
  // connects.
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  const std::string link = Utf8(dir_ / "link.def");
  fs::create_symlink(fifo, link);

  // The link leads to the FIFO, so the type that counts is the target's. /dev/zero never ends, so
  // reading it to its end would never finish.
  for (const std::string& path : {fifo, socketPath, link, std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FailureOf([&] { platform::ReadFileBytes(path); }), "Cannot open file " + path);
    EXPECT_EQ(FailureOf([&] { ReadLayoutLines(path); }), "Cannot open file " + path);
  }
  close(listener);
}

// A file replaced, cut short or removed while it is being read gives its bytes
// as they were met, or one of the program's failures; never a crash.
TEST_F(LayoutFileTest, AFileChangedWhileBeingReadGivesBytesOrAFailure) {
  const std::string big(4 << 20, '7');
  const std::string path = Write("teste.def", big);
  std::atomic<bool> done{false};
  std::thread changer([&] {
    for (int round = 0; !done; ++round) {
      const fs::path other = dir_ / ("next" + std::to_string(round % 2));
      { std::ofstream(other, std::ios::binary) << big.substr(0, static_cast<std::size_t>(round * 4099) % big.size()); }
      // Errors are collected and ignored here, since an exception leaving the thread's function
      // would end the whole program.
      std::error_code ec;
      // Of three rounds, one cuts the file to under 1000 bytes, one removes it and one leaves it;
      // each then tries to move a new file over the name. Round 4 writes 16396 bytes to next0,
      // removes the old file and renames.
      if (round % 3 == 0) fs::resize_file(path, static_cast<std::uintmax_t>(round) % 1000, ec);
      if (round % 3 == 1) fs::remove(path, ec);
      fs::rename(other, path, ec);
    }
  });
  for (int i = 0; i < 200; ++i) {
    try {
      const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(path);
      // No version is longer than the first: the replacements' sizes are taken modulo it, and a
      // resize stays below 1000 bytes.
      EXPECT_LE(bytes.size(), big.size());
    } catch (const base::Failure& failure) {
      const std::string message = failure.what();
      EXPECT_TRUE(message == "Cannot open file " + path || message == base::kStreamReadError) << message;
    }
  }
  // The thread uses this test's locals by reference, so it must be stopped and joined before they
  // go.
  done = true;
  changer.join();
}
#else
// The device names open on Windows as devices; the type of what was opened
// refuses them.
TEST_F(LayoutFileTest, DevicesCannotBeOpened) {
  for (const std::string path : {"NUL", "nul", "CON"}) {
    EXPECT_EQ(FailureOf([&] { platform::ReadFileBytes(path); }), "Cannot open file " + path);
  }
}
#endif

TEST_F(LayoutFileTest, OpensNamesOutsideAscii) {
  const fs::path folder = dir_ / fs::path(u8"d\u00e9j\u00e0 \u30d3\u30e5\u30fc");
  fs::create_directories(folder);
  // Write puts its argument under dir_, so the folder is passed relative to it.
  const std::string path = Write(folder.lexically_relative(dir_) / "teste.def", "1\n2\n");
  EXPECT_NE(path.find("\xC3\xA9"), std::string::npos);  // the é is UTF-8 in the name
  EXPECT_EQ(ReadLayoutLines(path).Lines(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(LayoutFileTest, ShortFilesFailAtTheFirstMissingLine) {
  const layout::LineList six = ReadLayoutLines(Write("six.def", "0\n0\n60\n28\n4\n1\n"));
  EXPECT_EQ(FailureOf([&] { (void)six.At(6); }), "List index out of bounds (6)");
  // A last line without a line end still counts, so both files hold indices 0 to 5 and fail first
  // at 6.
  const layout::LineList sixNoEnd = ReadLayoutLines(Write("six2.def", "0\n0\n60\n28\n4\n1"));
  EXPECT_EQ(FailureOf([&] { (void)sixNoEnd.At(6); }), "List index out of bounds (6)");
  const layout::LineList empty = ReadLayoutLines(Write("empty.def", ""));
  EXPECT_EQ(FailureOf([&] { (void)empty.At(0); }), "List index out of bounds (0)");
}

TEST_F(LayoutFileTest, AByteOrderMarkBelongsToTheFirstLine) {
  // The literal is split because a hex escape takes every hex digit after it: "\xBF0" would be
  // read as one escape.
  const layout::LineList lines = ReadLayoutLines(Write("bom.def",
                                                       "\xEF\xBB\xBF"
                                                       "0\r\n0\r\n"));
  EXPECT_EQ(lines.At(0),
            "\xEF\xBB\xBF"
            "0");
  EXPECT_EQ(FailureOf([&] { layout::StrToInt(lines.At(0)); }),
            "'\xEF\xBB\xBF"
            "0' is not a valid integer value");
}

TEST_F(LayoutFileTest, AZeroByteEndsTheText) {
  // The length of 9 is given because a string built from the bare literal would stop at the zero
  // byte.
  const layout::LineList lines = ReadLayoutLines(Write("zero.def", std::string("1\n2\0\n3\n4\n", 9)));
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(LayoutFileTest, ReadsEveryByteOfALargeFile) {
  std::string bytes(300 * 1024 + 7, '\0');
  // As 31 is odd, each run of 256 bytes holds every byte value once, line ends and zero included:
  // index 0 gives 7, index 8 gives 255, index 9 wraps to 30.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  const std::string path = Write("big.bin", bytes);
  const std::vector<std::uint8_t> read = platform::ReadFileBytes(path);
  ASSERT_EQ(read.size(), bytes.size());
  EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST_F(LayoutFileTest, AnAbsurdlyLargeFileIsRefusedBeforeReading) {
  const std::string path = Write("huge.bmp", "");
  // Sparse on the usual file systems, so this costs no disk space.
  std::error_code ec;
  // One byte past the limit is the smallest size that must be refused.
  fs::resize_file(dir_ / "huge.bmp", platform::kMaxFileBytes + 1, ec);
  if (ec) GTEST_SKIP() << "cannot make a large file here: " << ec.message();
  EXPECT_EQ(FailureOf([&] { platform::ReadFileBytes(path); }), "Out of memory");
}

struct AxesCase {
  const char* line;
  bool leftRight;
  bool upDown;
};

// The quotes make an empty line or a leading space visible in a failure report.
void PrintTo(const AxesCase& c, std::ostream* os) { *os << "'" << c.line << "'"; }

class MoveAxesTest : public testing::TestWithParam<AxesCase> {};

// The first character decides left and right, the second up and down: " x" enables only the
// latter, and "..xx" neither, since later characters don't count.
TEST_P(MoveAxesTest, LowerCaseXEnablesAPair) {
  const layout::ArrowAxes axes = layout::ParseArrowAxes(GetParam().line);
  EXPECT_EQ(axes.leftRight, GetParam().leftRight);
  EXPECT_EQ(axes.upDown, GetParam().upDown);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, MoveAxesTest,
    testing::Values(AxesCase{"xx", true, true}, AxesCase{"x.", true, false}, AxesCase{".x", false, true},
                    AxesCase{"....", false, false}, AxesCase{"XX", false, false}, AxesCase{"x", true, false},
                    AxesCase{"", false, false}, AxesCase{" x", false, true}, AxesCase{"..xx", false, false}),
    [](const testing::TestParamInfo<AxesCase>& info) { return casenames::Spelled(info.param.line); });

}  // namespace
