#include "skin_check.h"

#include "app/startup_files.h"
#include "set_warnings.h"
#include "started_set.h"

namespace skin_tool {

SkinCheck CheckSkin(const std::string& skinDir) {
  SkinCheck check;
  const app::StartupFiles files = app::ReadStartupFiles(skinDir);
  for (const app::StartupFailure& failure : files.failures) {
    check.findings.push_back({app::AssetFileName(failure.file), failure.line, Severity::Error, failure.message, {}});
  }
  if (files.failures.empty()) {
    const StartedSet set = StartSet(skinDir);
    // Every file read, yet start-up showed a box (no memory for a bitmap, say):
    // that is what the program would show too.
    for (const std::string& box : set.boxes) {
      check.findings.push_back({app::AssetFileName(app::AssetFile::Skin), 0, Severity::Error, box, {}});
    }
    if (set.boxes.empty()) {
      for (Finding& finding : WarningsFor(set, files)) check.findings.push_back(std::move(finding));
    }
  }
  SortFindings(check.findings);
  check.startsClean = !HasErrors(check.findings);
  return check;
}

std::string FormatFindings(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) text += FormatFinding(finding) + "\n";
  return text;
}

}  // namespace skin_tool
