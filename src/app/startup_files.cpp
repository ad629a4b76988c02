#include "app/startup_files.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <new>

#include "base/failure.h"
#include "platform/file_bytes.h"
#include "gfx/bmp_reader.h"
#include "layout/layout_file.h"
#include "layout/str_to_int.h"
#include "ui/control.h"
#include "ui/failure_text.h"

namespace app {
namespace {

// Runs one step as the application's failure display would see it: the text
// of the box it would show, or nothing when the step succeeds.
std::optional<std::string> FailureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    return ui::FailureText(base::kOutOfMemory);
  } catch (const std::exception& failure) {
    return ui::FailureText(failure.what());
  }
  return std::nullopt;
}

}  // namespace

std::string SetFilePath(const std::string& assetDir, const std::string& name) {
  // The system's own separator, as the program's folder comes from the system.
  std::string path = assetDir;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') {
    path += static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return path + name;
}

StartupFiles ReadStartupFiles(const std::string& assetDir, const FileReader& read,
                              const std::array<bool, 4>& leaveUnread) {
  const FileReader bytesOf =
      read ? read : FileReader([](const std::string& at) { return platform::ShareBytes(platform::ReadFileBytes(at)); });
  const auto path = [&assetDir](AssetFile file) { return SetFilePath(assetDir, AssetFileName(file)); };

  StartupFiles files;
  const auto fail = [&files](AssetFile file, int line, const std::optional<std::string>& message) {
    if (message) files.failures.push_back({file, line, *message});
  };

  for (const AssetFile picture : {AssetFile::Skin, AssetFile::Screen, AssetFile::Scene, AssetFile::Sprite}) {
    auto& slot = files.pictures[static_cast<std::size_t>(picture)];
    if (leaveUnread[static_cast<std::size_t>(picture)]) continue;
    fail(picture, 0, FailureOf([&] { slot = gfx::ReadBmp(*bytesOf(path(picture))); }));
  }

  layout::LineList lines;
  fail(AssetFile::Layout, 0, FailureOf([&] { lines = layout::LayoutLines(*bytesOf(path(AssetFile::Layout))); }));
  if (!files.failures.empty() && files.failures.back().file == AssetFile::Layout) return files;
  files.layoutLines = lines.Lines();

  // Each line as start-up takes it: a missing line fails in the list, a line
  // that is there in the conversion.
  for (int index = 0; index < kLayoutNumberLines; ++index) {
    auto& slot = files.numbers[static_cast<std::size_t>(index)];
    fail(AssetFile::Layout, index + 1, FailureOf([&] { slot = layout::StrToInt(lines.At(index)); }));
    // Past the end of the list every further line fails the same way; once is enough.
    if (index >= lines.Count()) return files;
  }
  fail(AssetFile::Layout, kLayoutLineCount,
       FailureOf([&] { files.moveAxes = lines.At(IndexOf(LayoutLine::ArrowAxes)); }));
  return files;
}

}  // namespace app
