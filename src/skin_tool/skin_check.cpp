#include "skin_check.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "app/startup_files.h"
#include "failure_notes.h"
#include "near_miss_names.h"
#include "platform/file_bytes.h"
#include "picture_survey.h"
#include "set_warnings.h"
#include "started_set.h"

namespace skin_tool {
namespace {

constexpr app::AssetFile kPictures[] = {app::AssetFile::Skin, app::AssetFile::Screen, app::AssetFile::Scene,
                                        app::AssetFile::Sprite};

// The file's bytes as read (the same bytes at every look, not copies); none
// when it could not be read (start-up reports it).
platform::SharedBytes FileBytes(const app::FileReader& read, const std::string& skinDir, app::AssetFile file) {
  try {
    return read(app::SetFilePath(skinDir, app::AssetFileName(file)));
  } catch (const std::exception&) {
    return platform::ShareBytes({});
  }
}

// A layout failure that quotes its line quotes it safely.
std::string SafeMessage(const app::StartupFailure& failure, const app::StartupFiles& files) {
  if (failure.file != app::AssetFile::Layout || failure.line < 1 || !files.layoutLines ||
      static_cast<std::size_t>(failure.line) > files.layoutLines->size()) {
    return failure.message;
  }
  const std::string& line = (*files.layoutLines)[static_cast<std::size_t>(failure.line - 1)];
  // Appended piece by piece: GCC 12 at -O3 misreads chains of operator+ as
  // overlapping copies (-Wrestrict).
  std::string quoted(1, '\'');
  quoted.append(line).push_back('\'');
  if (failure.message.compare(0, quoted.size(), quoted) != 0) return failure.message;
  std::string safe(1, '\'');
  safe.append(EchoedText(line)).append(1, '\'').append(failure.message, quoted.size());
  return safe;
}

// What the files' own bytes say, before anything is decoded.
struct FileSurveys {
  // A picture declared far larger than its file is not read, so check stays
  // small and fast.
  std::array<bool, 4> leaveUnread{};
  std::array<bool, 4> mayHaveAlpha{};
  bool allRead = true;
};

FileSurveys SurveyFiles(const std::string& skinDir, const app::FileReader& read, std::vector<Finding>& findings) {
  FileSurveys surveys;
  for (const app::AssetFile file : kPictures) {
    const std::size_t i = static_cast<std::size_t>(file);
    const PictureSurvey survey = SurveyPictureFile(app::AssetFileName(file), *FileBytes(read, skinDir, file));
    for (const Finding& finding : survey.findings) findings.push_back(finding);
    surveys.leaveUnread[i] = survey.tooLargeToRead;
    surveys.mayHaveAlpha[i] = survey.mayHaveAlpha;
    if (survey.tooLargeToRead) surveys.allRead = false;
  }
  return surveys;
}

// Every failure start-up would meet, each with the notes that explain it.
void AddStartupFailures(const std::string& skinDir, const app::FileReader& read, const app::StartupFiles& files,
                        const std::vector<std::string>& folderNames, std::vector<Finding>& findings) {
  for (const app::StartupFailure& failure : files.failures) {
    findings.push_back(
        {app::AssetFileName(failure.file), failure.line, Severity::Error, SafeMessage(failure, files), {}});
    for (Finding& note : NotesAfterFailure(failure, *FileBytes(read, skinDir, failure.file), folderNames)) {
      // A note two failures share (a layout saved as UTF-16) is said once.
      const bool said = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == Severity::Note && f.file == note.file && f.text == note.text;
      });
      if (!said) findings.push_back(std::move(note));
    }
  }
}

// A picture whose alpha channel the program ignores.
void AddAlphaWarnings(const std::string& skinDir, const app::FileReader& read, const app::StartupFiles& files,
                      const FileSurveys& surveys, std::vector<Finding>& findings) {
  for (const app::AssetFile file : kPictures) {
    const auto& picture = files.Picture(file);
    if (!surveys.mayHaveAlpha[static_cast<std::size_t>(file)] || !picture) continue;
    if (auto warning = AlphaWarning(app::AssetFileName(file), *FileBytes(read, skinDir, file), *picture,
                                    file == app::AssetFile::Skin || file == app::AssetFile::Sprite)) {
      findings.push_back(std::move(*warning));
    }
  }
}

// The program started on the files as read, and the warnings about what it
// shows; a box it showed although every file read (no memory for a bitmap,
// say) is an error, as the program would show it too.
void StartAndWarn(const std::string& skinDir, const app::StartupFiles& files, app::ShownFrames frames,
                  CheckedSet& checked) {
  checked.session = std::make_unique<app::HeadlessSession>(skinDir, "miniview", checked.files, frames);
  const StartedSet set = StartedSetOf(*checked.session);
  std::vector<Finding>& findings = checked.check.findings;
  for (const std::string& box : set.boxes) {
    findings.push_back({app::AssetFileName(app::AssetFile::Skin), 0, Severity::Error, box, {}});
  }
  if (set.boxes.empty()) {
    for (Finding& finding : WarningsFor(set, files)) findings.push_back(std::move(finding));
  }
}

}  // namespace

CheckedSet ReadAndCheck(const std::string& skinDir, app::ShownFrames frames) {
  return CheckFiles(skinDir, app::ReadSetFiles(skinDir), frames);
}

CheckedSet CheckFiles(const std::string& skinDir, std::shared_ptr<const app::ServedFiles> served,
                      app::ShownFrames frames) {
  CheckedSet checked;
  checked.files = std::move(served);
  std::vector<Finding>& findings = checked.check.findings;
  // Every look at a file is at the bytes read once.
  const app::FileReader read = [&checked](const std::string& path) {
    return app::ReadServedFile(checked.files.get(), path);
  };
  const FileSurveys surveys = SurveyFiles(skinDir, read, findings);
  app::StartupFiles files = app::ReadStartupFiles(skinDir, read, surveys.leaveUnread);
  const std::vector<std::string> folderNames = FolderNames(skinDir);
  AddStartupFailures(skinDir, read, files, folderNames, findings);
  for (Finding& warning : NameCaseWarnings(files, folderNames)) findings.push_back(std::move(warning));
  AddAlphaWarnings(skinDir, read, files, surveys, findings);
  // From here on check looks at the started program's own pictures: these go
  // first, so a large set is not held twice.
  files.pictures = {};
  if (files.failures.empty() && surveys.allRead) StartAndWarn(skinDir, files, frames, checked);

  SortFindings(findings);
  checked.check.startsClean = !HasErrors(findings);
  for (Finding& finding : findings) finding.file = PathInFolder(skinDir, finding.file);
  return checked;
}

SkinCheck CheckSkin(const std::string& skinDir) { return ReadAndCheck(skinDir, app::ShownFrames::NotKept).check; }

std::string FormatFindings(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) text += FormatFinding(finding) + "\n";
  return text;
}

std::string FormatCheck(const std::string& skinDir, const SkinCheck& check) {
  if (check.findings.empty()) return skinDir + ": no problems found\n";
  return FormatFindings(check.findings);
}

}  // namespace skin_tool
