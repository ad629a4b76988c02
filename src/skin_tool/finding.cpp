#include "finding.h"

#include <algorithm>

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

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace skin_tool
