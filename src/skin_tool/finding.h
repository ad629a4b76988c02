#pragma once
// One thing check found about a skin, printed the way compilers print theirs so
// that editors can jump to it:
//   myskin/teste.def:3: error: '12 ' is not a valid integer value.
//   myskin/teste0.bmp: warning: 14 near-magenta pixels touch the cut-away area (at 31,2)
// The file is named as the folder was given on the command line, so the
// editor or terminal that ran the command can open it.
#include <optional>
#include <string>
#include <vector>

#include "gfx/rect.h"

namespace skin_tool {

enum class Severity { Error, Warning, Note };

struct Finding {
  std::string file;  // the file's name inside the skin folder, or its path
  int line = 0;      // from 1; 0 when the finding is about the whole file
  Severity severity = Severity::Warning;
  std::string text;
  std::optional<gfx::Point> at;  // a pixel of a picture, when there is one to name
};

// How many pixels of a picture something holds for, and the first of them.
struct PixelCount {
  long long count = 0;
  std::optional<gfx::Point> first;
  void Add(int x, int y) {
    if (!first) first = gfx::Point{x, y};
    ++count;
  }
};

std::string FormatFinding(const Finding& finding);

// The files in the order start-up reads them, each file's findings by line;
// findings of one place keep their order.
void SortFindings(std::vector<Finding>& findings);

bool HasErrors(const std::vector<Finding>& findings);

// A file of the folder as a path to print: "myskin" and "teste.def" give
// "myskin/teste.def" ("myskin\teste.def" on Windows); a folder that ends in a
// separator keeps it.
std::string PathInFolder(const std::string& folder, const std::string& fileName);

// Text taken from a file (a layout line) made safe to print: control
// characters are written as \x1b, a byte-order mark as \xef\xbb\xbf, and a
// text longer than kEchoLimit characters is cut there, followed by its whole length ("… (50000053
// characters)"). Message boxes show the text as it is; only printed findings
// pass through here.
inline constexpr std::size_t kEchoLimit = 200;
std::string EchoedText(const std::string& text);

}  // namespace skin_tool
