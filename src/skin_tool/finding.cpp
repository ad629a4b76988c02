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

namespace {

// The length of the UTF-8 character that starts at i and ends before end; 0
// when the bytes there are not one.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t i, std::size_t end) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    length = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    length = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    length = 4;
  else
    return 0;
  if (i + length > end) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string EchoedText(const std::string& text) {
  // Cut at a character's start: a UTF-8 continuation byte is 10xxxxxx.
  std::size_t cut = text.size();
  if (text.size() > kEchoLimit) {
    cut = kEchoLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(cut + 32);
  for (std::size_t i = 0; i < cut; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A byte-order mark is invisible: shown as its bytes.
    if (c == 0xEF && text.compare(i, 3, "\xEF\xBB\xBF") == 0) {
      out.append("\\xef\\xbb\\xbf");
      i += 2;
      continue;
    }
    const std::size_t sequence = Utf8SequenceAt(text, i, cut);
    if (c < 0x20 || c == 0x7F || sequence == 0) {
      // A control character, or a byte that is no part of UTF-8 text (UTF-16,
      // an 8-bit code page): shown as its value.
      out.append("\\x").push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else {
      out.append(text, i, sequence);
      i += sequence - 1;
    }
  }
  if (cut < text.size()) out.append("\u2026 (").append(std::to_string(text.size())).append(" characters)");
  return out;
}

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace skin_tool
