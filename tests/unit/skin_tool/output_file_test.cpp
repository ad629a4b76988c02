// The one way the tool writes a file: a planted link, a full disk or a file
// in the way never changes anything but the target, and a failure leaves the
// target as it was with no temporary behind.
#include "output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "base/failure.h"
#include "core_support.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The names a test lets the writer choose from, in order; past the end it
// repeats the last.
skin_tool::TemporaryNamePart Sequence(std::vector<std::string> parts) {
  auto next = std::make_shared<std::size_t>(0);
  return [parts, next] { return parts[std::min((*next)++, parts.size() - 1)]; };
}

std::string Temporary(const std::string& target, const std::string& part) { return "." + target + "." + part + ".tmp"; }

#ifndef _WIN32
// Another user's folder holds a file of theirs; links to it are planted at
// every name the writer could pick, and at the target.
class PlantedLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    outside.WriteText("victim", "not yours");
    victim = outside.Path() + "victim";
  }
  void Plant(const std::string& name) const { fs::create_symlink(victim, dir.Path() + name); }
  void ExpectVictimUnchanged() const {
    EXPECT_EQ(ReadText(victim), "not yours");
    EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{"victim"});
  }

  coretest::TempDir dir;
  coretest::TempDir outside;
  std::string victim;
};

TEST_F(PlantedLinks, AreSkippedAndTheLinkAtTheTargetIsReplacedNotFollowed) {
  const std::vector<std::string> parts = {"one", "two", "three", "four"};
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) Plant(Temporary("out.png", parts[i]));
  Plant("out.png");
  {
    skin_tool::OutputFile file(dir.Path() + "out.png", Sequence(parts));
    EXPECT_EQ(file.Temporary().filename().string(), Temporary("out.png", "four"));
    std::fputs("picture", file.Stream());
    file.Commit();
  }
  ExpectVictimUnchanged();
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path() + "out.png")));
  EXPECT_EQ(ReadText(dir.Path() + "out.png"), "picture");
  // The planted links are not the writer's to remove.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.Path() + Temporary("out.png", parts[i]))));
  }
}

TEST_F(PlantedLinks, AtEveryNameMakeTheWriteFailAndChangeNothing) {
  Plant(Temporary("out.png", "only"));
  Plant("out.png");
  try {
    skin_tool::OutputFile file(dir.Path() + "out.png", Sequence({"only"}));
    ADD_FAILURE() << "opened " << file.Temporary();
  } catch (const base::Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("every temporary name tried was taken"), std::string::npos)
        << failure.what();
  }
  ExpectVictimUnchanged();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.Path() + "out.png")));
}

TEST_F(PlantedLinks, ALinkThatPointsNowhereIsSkippedToo) {
  fs::create_symlink(outside.Path() + "not-yet", dir.Path() + Temporary("out.png", "a"));
  {
    skin_tool::OutputFile file(dir.Path() + "out.png", Sequence({"a", "b"}));
    EXPECT_EQ(file.Temporary().filename().string(), Temporary("out.png", "b"));
    file.Commit();
  }
  EXPECT_FALSE(fs::exists(outside.Path() + "not-yet"));
}

TEST(OutputFile, IsTheOwnersOnlyUntilItIsInPlace) {
  coretest::TempDir dir;
  const mode_t mask = umask(022);
  {
    skin_tool::OutputFile file(dir.Path() + "out.png");
    struct stat status {};
    ASSERT_EQ(stat(file.Temporary().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    file.Commit();
  }
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat((dir.Path() + "out.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// A disk that fills up half way: the file size limit makes writes past it fail
// as a full disk would.
TEST(OutputFile, AWriteThatFailsHalfWayLeavesTheTargetAsItWas) {
  coretest::TempDir dir;
  dir.WriteText("out.png", "old");
  const std::string payload(1 << 20, 'p');
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  try {
    skin_tool::WriteWholeFile(dir.Path() + "out.png", payload);
  } catch (const base::Failure& failure) {
    error = failure.what();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(error.rfind("Cannot write file " + dir.Path() + "out.png (", 0), 0u) << error;
  EXPECT_EQ(ReadText(dir.Path() + "out.png"), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.png"});
}

TEST(OutputFile, ATargetThatIsNoFileIsRefused) {
  coretest::TempDir dir;
  ASSERT_EQ(mkfifo((dir.Path() + "pipe.png").c_str(), 0600), 0);
  EXPECT_THROW(skin_tool::OutputFile(dir.Path() + "pipe.png"), base::Failure);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"pipe.png"});
}
#endif

TEST(OutputFile, AFileAtATemporaryNameIsNeitherTruncatedNorRemoved) {
  coretest::TempDir dir;
  dir.WriteText(Temporary("out.png", "mine"), "keep");
  {
    skin_tool::OutputFile file(dir.Path() + "out.png", Sequence({"mine", "fresh"}));
    std::fputs("new", file.Stream());
    // Dropped without Commit: its own temporary goes, the other stays.
  }
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{Temporary("out.png", "mine")});
  EXPECT_EQ(ReadText(dir.Path() + Temporary("out.png", "mine")), "keep");
}

TEST(OutputFile, ReplacesAnExistingFileWhole) {
  coretest::TempDir dir;
  dir.WriteText("teste.def", "a much longer old layout than the new one");
  skin_tool::WriteWholeFile(dir.Path() + "teste.def", "short");
  EXPECT_EQ(ReadText(dir.Path() + "teste.def"), "short");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"teste.def"});
}

TEST(OutputFile, TemporaryNamesDiffer) {
  EXPECT_NE(skin_tool::RandomNamePart(), skin_tool::RandomNamePart());
  EXPECT_EQ(skin_tool::RandomNamePart().size(), 12u);
}

}  // namespace
