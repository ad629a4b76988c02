// miniview-skin import DIR [--skin FILE] [--screen FILE] [--scene FILE]
//                          [--sprite FILE] [--alpha-threshold N] [--accept-short]
//                          [--pages P1 P2 ... [--pages-down] [--fit]]
//                          [--viewport X,Y|keep] [--screen-fill R,G,B]
//                          [--mode MODE] [--step N] [--arrows AXES]
// A paint program's pictures made into the program's files: each is decoded,
// given the rules of its part (import_rules.h) and written into DIR as a BMP
// under a temporary name, then renamed into place, so that a watch running on
// DIR never reads half a picture and a failure leaves DIR as it was. Then the
// set is checked as check does, on the bytes just written (the other files of
// the set read from the disk), and the exit status is check's. A BMP is
// first looked at as check looks at it: one check would not read is refused,
// and one cut short is written only when the user accepts it so.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/served_files.h"
#include "app/set_files.h"
#include "app/startup_files.h"
#include "base/failure.h"
#include "base/utf8_path.h"
#include "platform/file_bytes.h"
#include "platform/interrupt_cleanup.h"
#include "bmp_writing.h"
#include "command.h"
#include "command_line.h"
#include "import_layout.h"
#include "import_rules.h"
#include "input_picture.h"
#include "page_strip_builder.h"
#include "made_folders.h"
#include "set_lock.h"
#include "output_file.h"
#include "skin_check.h"

namespace skin_tool {
namespace {

namespace fs = std::filesystem;

struct PictureOption {
  const char* option;
  PictureRole role;
  const char* fileName;
};

constexpr PictureOption kPictures[] = {
    {"--skin", PictureRole::Skin, app::SetFileName(app::AssetFile::Skin)},
    {"--screen", PictureRole::Screen, app::SetFileName(app::AssetFile::Screen)},
    {"--scene", PictureRole::Scene, app::SetFileName(app::AssetFile::Scene)},
    {"--sprite", PictureRole::Sprite, app::SetFileName(app::AssetFile::Sprite)},
};

std::string WrittenFileName(const std::string& option) {
  for (const PictureOption& picture : kPictures) {
    if (option == picture.option) return picture.fileName;
  }
  return "";
}

std::vector<KnownOption> Options() {
  std::vector<KnownOption> options = {{"--skin"},   {"--screen"},          {"--scene"},
                                      {"--sprite"}, {"--alpha-threshold"}, {"--accept-short", false}};
  for (KnownOption& option : ImportLayoutOptions()) options.push_back(std::move(option));
  return options;
}

struct Planned {
  std::string input;
  fs::path target;
  std::unique_ptr<OutputFile> file;
  ImportedPicture picture;
  std::optional<std::string> bytes;  // the layout file's, instead of a picture
  std::string summary;               // the line printed once it is written
  platform::SharedBytes written;     // the file's bytes, once made
};

std::vector<std::uint8_t> PictureFile(const ImportedPicture& imported) {
  const InputPicture& p = imported.picture;
  const std::size_t width = static_cast<std::size_t>(p.width);
  if (imported.eightBit) {
    std::vector<gfx::Colour> table;
    for (const Rgba& entry : p.table) table.push_back(gfx::MakeColour(entry[0], entry[1], entry[2]));
    return Bmp8File(p.width, p.height, table, [&](int y, std::span<std::uint8_t> row) {
      std::copy_n(p.indices.data() + static_cast<std::size_t>(y) * width, width, row.data());
    });
  }
  return Bmp24File(p.width, p.height, [&](int y, std::span<std::uint8_t> row) {
    const std::uint8_t* from = p.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    std::uint8_t* to = row.data();
    for (std::size_t x = 0; x < width; ++x, from += 4, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  });
}

std::string FileNames(const std::vector<Planned>& planned, std::size_t from, std::size_t to) {
  std::string names;
  for (std::size_t i = from; i < to; ++i)
    names += (names.empty() ? "" : ", ") + base::Utf8FromPath(planned[i].target.filename());
  return names;
}

}  // namespace

int RunImport(std::span<const std::string> words) {
  const PagesTaken taken = TakePages(words);
  const CommandLine line("import", taken.rest, Options(), 1);
  const std::string& dir = line.Positional(0);
  const int threshold = line.IntValue("--alpha-threshold", kDefaultAlphaThreshold, 0, 255);
  bool any = false;
  for (const PictureOption& option : kPictures) any = any || line.Has(option.option);
  if (!any && !taken.pages) {
    throw UsageError("import: name at least one picture (--skin, --screen, --scene or --sprite FILE, or --pages)");
  }
  const fs::path folder = base::PathFromUtf8(dir);
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (fs::exists(status) && !fs::is_directory(status)) throw UsageError("import: " + dir + ": not a folder");

  // Every picture is read before anything is written.
  std::vector<Planned> planned;
  ShortPictures shortPictures{line.Has("--accept-short"), {}};
  for (const PictureOption& option : kPictures) {
    const std::optional<std::string> input = line.Value(option.option);
    if (!input) continue;
    Planned p;
    p.input = *input;
    p.target = folder / option.fileName;
    try {
      p.picture = ApplyImportRules(ReadInputPicture(*input, &shortPictures), option.role, threshold);
      p.summary = PathInFolder(dir, option.fileName) + ": " + WrittenSummary(p.picture);
    } catch (const InputPictureError& failure) {
      throw UsageError(std::string("import: ") + failure.what());
    }
    planned.push_back(std::move(p));
  }
  const auto pictureFor = [&](const char* option) -> Planned* {
    for (Planned& p : planned) {
      if (p.target.filename() == base::PathFromUtf8(WrittenFileName(option))) return &p;
    }
    return nullptr;
  };
  Planned* const skin = pictureFor("--skin");
  const Planned* const screen = pictureFor("--screen");
  ImportLayoutPlan layout =
      PlanImportLayout(line, dir, taken.pages, skin ? &skin->picture : nullptr, skin ? skin->input : "",
                       screen ? &screen->picture : nullptr, screen ? screen->input : "", threshold, &shortPictures);
  if (skin) skin->summary = PathInFolder(dir, WrittenFileName("--skin")) + ": " + WrittenSummary(skin->picture);
  for (PlannedSetFile& file : layout.files) {
    Planned p;
    p.target = folder / base::PathFromUtf8(file.fileName);
    p.summary = PathInFolder(dir, file.fileName) + ": " + file.summary;
    if (file.picture) {
      p.picture = std::move(*file.picture);
    } else {
      p.bytes = std::move(file.bytes);
    }
    planned.push_back(std::move(p));
  }

  // Written and reported in the set's order, teste0.bmp to teste.def.
  const auto rank = [](const Planned& p) {
    const std::string name = base::Utf8FromPath(p.target.filename());
    return static_cast<int>(std::find(std::begin(app::kSetFileNames), std::end(app::kSetFileNames), name) -
                            std::begin(app::kSetFileNames));
  };
  std::stable_sort(planned.begin(), planned.end(),
                   [&](const Planned& a, const Planned& b) { return rank(a) < rank(b); });

  // Every target is checked (by opening its temporary) before anything is
  // written: a folder or a special file under one of the names refuses the
  // whole import.
  MadeFolders folders;
  // One writer at a time; in a folder import made, the lock file goes with it.
  std::optional<SetWriteLock> lock;
  const fs::path lockFile = folder / kLockFileName;
  int lockCleanup = 0;
  const auto undo = [&] {
    for (Planned& p : planned) p.file.reset();
    lock.reset();
    if (folders.Any()) {
      std::error_code ignored;
      fs::remove(lockFile, ignored);
    }
    platform::UnlistForCleanup(lockCleanup);
    folders.RemoveAll();
  };
  const auto fail = [&](const std::string& message) {
    undo();
    throw std::runtime_error("import: " + message + "; nothing in " + dir + " was changed");
  };
  if (!fs::exists(status)) {
    try {
      folders.Make(folder);
    } catch (const std::runtime_error& failure) {
      throw std::runtime_error(std::string("import: ") + failure.what());
    }
    lockCleanup = platform::ListForCleanup(lockFile, platform::CleanupKind::File);
  }
  try {
    lock.emplace(dir, "import", kLockWait, [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  } catch (const std::runtime_error&) {
    undo();
    throw;
  }
  try {
    for (Planned& p : planned) p.file = std::make_unique<OutputFile>(base::Utf8FromPath(p.target));
  } catch (const base::Failure& failure) {
    fail(failure.what());
  }
  for (Planned& p : planned) {
    try {
      p.written = platform::ShareBytes(p.bytes ? std::vector<std::uint8_t>(p.bytes->begin(), p.bytes->end())
                                               : PictureFile(p.picture));
      // The decoded picture is no longer needed.
      p.picture.picture = InputPicture{};
      p.file->Write(p.written->data(), p.written->size());
      p.file->Finish();
    } catch (const base::Failure& failure) {
      fail(failure.what());
    } catch (const std::bad_alloc&) {
      fail(std::string("Cannot write file ") + base::Utf8FromPath(p.target) + " (" + base::kOutOfMemory + ")");
    }
  }
  // A rename can still fail (no check rules that out); those already in place
  // stay, each a whole picture, and the message says which they are.
  for (std::size_t i = 0; i < planned.size(); ++i) {
    try {
      planned[i].file->Commit();
    } catch (const base::Failure& failure) {
      if (i == 0) fail(failure.what());
      for (Planned& p : planned) p.file.reset();
      platform::UnlistForCleanup(lockCleanup);
      throw std::runtime_error(std::string("import: ") + failure.what() + "; already replaced in " + dir + ": " +
                               FileNames(planned, 0, i) + "; not changed: " + FileNames(planned, i, planned.size()));
    }
  }
  lock.reset();
  platform::UnlistForCleanup(lockCleanup);

  for (const Planned& p : planned) std::printf("%s\n", p.summary.c_str());
  std::vector<Finding> findings = std::move(shortPictures.warnings);
  for (Finding& note : layout.notes) findings.push_back(std::move(note));
  for (const Planned& p : planned) {
    if (p.input.empty()) continue;
    for (Finding& f : ImportFindings(p.picture, p.input)) findings.push_back(std::move(f));
  }
  std::fputs(FormatFindings(findings).c_str(), stdout);
  // The check looks at the bytes just written, as check would read them
  // from the disk; the set's other files are read from there.
  app::ServedFiles written;
  for (Planned& p : planned) {
    written[app::SetFilePath(dir, base::Utf8FromPath(p.target.filename()))].bytes = std::move(p.written);
  }
  planned.clear();
  const SkinCheck check = CheckFiles(dir, app::ReadSetFiles(dir, std::move(written)), app::ShownFrames::NotKept).check;
  std::fputs(FormatCheck(dir, check).c_str(), stdout);
  return check.startsClean ? kExitOk : kExitFailed;
}

}  // namespace skin_tool
