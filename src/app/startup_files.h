#pragma once
// The asset set read the way start-up reads it, but without stopping at the
// first failure: every file is read and every layout line converted, so that
// all of a set's failures are known at once. The first failure is the one
// start-up would show in its message box.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/set_files.h"
#include "gfx/bitmap.h"
#include "platform/file_bytes.h"

namespace app {

// The path of a file of the set in assetDir (which may end with a separator
// or not), joined as start-up joins the program's folder and a file's name.
std::string SetFilePath(const std::string& assetDir, const std::string& name);

struct StartupFailure {
  AssetFile file = AssetFile::Skin;
  // The layout file's line (from 1) the failure is about; 0 for a whole file.
  int line = 0;
  // The text of the failure's message box, full stop included.
  std::string message;
};

struct StartupFiles {
  // A picture whose file failed is absent; an empty file gives an empty picture.
  std::array<std::optional<gfx::Bitmap>, 4> pictures;
  // The layout file's lines as read, when it could be read at all.
  std::optional<std::vector<std::string>> layoutLines;
  // Layout lines 1 to 6 as start-up converts them; absent where a line is
  // missing or is not a number.
  std::array<std::optional<std::int32_t>, kLayoutNumberLines> numbers;
  // Line 7, when present.
  std::optional<std::string> moveAxes;
  // In the order start-up would meet them.
  std::vector<StartupFailure> failures;

  const std::optional<gfx::Bitmap>& Picture(AssetFile file) const { return pictures[static_cast<std::size_t>(file)]; }
};

// How a file is read: platform::ReadFileBytes, or a set read already.
using FileReader = std::function<platform::SharedBytes(const std::string& utf8Path)>;

// assetDir may end with a separator or not; the messages name each file as
// start-up would, the folder followed by the file's name. A picture marked in
// leaveUnread is not read (it stays absent, without a failure): the skin
// makers' check leaves a picture declared far larger than its file alone.
StartupFiles ReadStartupFiles(const std::string& assetDir, const FileReader& read = {},
                              const std::array<bool, 4>& leaveUnread = {});

}  // namespace app
