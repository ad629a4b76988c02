#include "base/path_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The program's folder is found this way from its executable's path, with
// either separator, as Windows accepts both.
TEST(PathParts, SplitAtTheLastSeparatorOfEitherKind) {
  struct Case {
    std::string path, directory, fileName;
  };
  const Case cases[] = {
      {"/opt/miniview/miniview", "/opt/miniview/", "miniview"},
      {"C:\\Apps\\MINIVIEW.EXE", "C:\\Apps\\", "MINIVIEW.EXE"},
      {"C:\\Apps/sub\\x.exe", "C:\\Apps/sub\\", "x.exe"},
      {"C:\\Apps\\sub/x.exe", "C:\\Apps\\sub/", "x.exe"},
      {"miniview", "", "miniview"},
      {"/opt/", "/opt/", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::DirectoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(base::FileNameOf(c.path), c.fileName) << c.path;
    EXPECT_EQ(base::DirectoryOf(c.path) + base::FileNameOf(c.path), c.path) << c.path;
  }
}

}  // namespace
