/*
 * Orders findings and turns them into printable lines, and holds the helpers for the paths and
 * quoted file text that go into them. Formatting copies the finding's text unchanged, so text
 * taken from a file has to go through the escaping helper before it is put into a finding.
 */
#include "finding.h"

#include <algorithm>
#include <filesystem>

#include "app/startup_files.h"

namespace skin_tool {
namespace {

const char* SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  return "note";
}

// The rank is the file's place in the start-up list. A name that matches no entry exactly, such as
// a full path, ranks after all of them.
int FileOrder(const std::string& file) {
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    if (app::AssetFileName(static_cast<app::AssetFile>(i)) == file) return i;
  }
  return app::kAssetFileCount;
}

}  // namespace

std::string FormatFinding(const Finding& finding) {
  // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+ as
  // overlapping copies (-Wrestrict).
  std::string text = finding.file;
  if (finding.line > 0) text.append(":").append(std::to_string(finding.line));
  text.append(": ").append(SeverityWord(finding.severity)).append(": ").append(finding.text);
  if (finding.at) {
    text.append(" (at ").append(std::to_string(finding.at->x)).append(",");
    text.append(std::to_string(finding.at->y)).append(")");
  }
  return text;
}

void SortFindings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    const int fileA = FileOrder(a.file);
    const int fileB = FileOrder(b.file);
    if (fileA != fileB) return fileA < fileB;
    return a.line < b.line;
  });
}

std::string PathInFolder(const std::string& folder, const std::string& fileName) {
  // Without this an empty folder would give a path starting with a separator, at the root instead
  // of the current folder.
  if (folder.empty()) return fileName;
  if (folder.back() == '/' || folder.back() == '\\') return folder + fileName;
  return folder + static_cast<char>(std::filesystem::path::preferred_separator) + fileName;
}

std::string EchoedText(const std::string& text) {
  // Cut at a character's start: a UTF-8 continuation byte is 10xxxxxx.
  std::size_t cut = text.size();
  if (text.size() > kEchoLimit) {
    // If byte 200 is the second byte of a character begun at 199, the cut moves back to 199 and
    // drops that character whole.
    cut = kEchoLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(cut + 32);
  for (std::size_t i = 0; i < cut; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Byte 0x1b becomes the four characters \x1b. The limit counts bytes before escaping, so 200
    // control bytes print as 800 characters.
    if (c < 0x20 || c == 0x7F) {
      out.append("\\x").push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  if (cut < text.size()) out.append("\u2026 (").append(std::to_string(text.size())).append(" characters)");
  return out;
}

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace skin_tool
