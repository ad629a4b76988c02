#pragma once
// Everything check finds about a skin folder: the program's own start-up
// failures, all of them, then the warnings and notes for a set that starts.
#include <memory>
#include <string>
#include <vector>

#include "app/headless_session.h"
#include "app/served_files.h"
#include "finding.h"
#include "platform/headless/headless_platform.h"

namespace skin_tool {

struct SkinCheck {
  std::vector<Finding> findings;  // sorted by file and line
  bool startsClean = false;       // the program would start without a message box
};

// A set read once and checked: the files as read, the program started on
// them (when every file read; nothing has ticked it yet), and the findings.
struct CheckedSet {
  std::shared_ptr<const app::ServedFiles> files;
  std::unique_ptr<app::HeadlessSession> session;
  SkinCheck check;
};

// Reads each file of the set once: check, render and watch go on from what
// this read and started. A session that will not be ticked for its frames
// (render does) keeps none: the findings are the same either way.
CheckedSet ReadAndCheck(const std::string& skinDir, app::ShownFrames frames = app::ShownFrames::Kept);
// The same for a set read already.
CheckedSet CheckFiles(const std::string& skinDir, std::shared_ptr<const app::ServedFiles> files,
                      app::ShownFrames frames = app::ShownFrames::Kept);

// The findings alone, from a session that keeps no frames.
SkinCheck CheckSkin(const std::string& skinDir);

// The findings, one line each, for a terminal or an editor.
std::string FormatFindings(const std::vector<Finding>& findings);
// The same, or, with no finding, "myskin: no problems found": a clean check
// says so.
std::string FormatCheck(const std::string& skinDir, const SkinCheck& check);

}  // namespace skin_tool
