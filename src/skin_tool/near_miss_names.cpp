#include "near_miss_names.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/utf8_path.h"

namespace skin_tool {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Extensions of pictures import reads or a paint program saves.
constexpr const char* kPictureExtensions[] = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".tif", ".tiff", ".bmp"};

bool IsPictureName(const std::string& fileName) {
  return fileName.size() > 4 && Lower(fileName.substr(fileName.size() - 4)) == ".bmp";
}

}  // namespace

std::optional<NearMiss> FindNearMiss(const std::vector<std::string>& folderNames, const std::string& fileName) {
  if (std::find(folderNames.begin(), folderNames.end(), fileName) != folderNames.end()) return std::nullopt;
  const std::string wanted = Lower(fileName);
  for (const std::string& name : folderNames) {
    if (Lower(name) == wanted) return NearMiss{NearMissKind::OtherCase, name};
  }
  // teste.def.txt: the name, a dot and something more, in any case.
  for (const std::string& name : folderNames) {
    const std::string lower = Lower(name);
    if (lower.size() > wanted.size() + 1 && lower.starts_with(wanted) && lower[wanted.size()] == '.') {
      return NearMiss{NearMissKind::AddedExtension, name};
    }
  }
  if (!IsPictureName(fileName)) return std::nullopt;
  const std::string stem = wanted.substr(0, wanted.size() - 4);
  for (const std::string& name : folderNames) {
    const std::string lower = Lower(name);
    for (const char* extension : kPictureExtensions) {
      if (lower == stem + extension) return NearMiss{NearMissKind::OtherFormat, name};
    }
  }
  return std::nullopt;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  try {
    std::error_code error;
    fs::directory_iterator it(base::PathFromUtf8(folder.empty() ? "." : folder), error);
    // A folder of thousands of files is not a skin folder worth more of a look.
    for (int n = 0; !error && it != fs::directory_iterator() && n < 10000; it.increment(error), ++n) {
      names.push_back(base::Utf8FromPath(it->path().filename()));
    }
  } catch (const std::exception&) {
    // A name that is not UTF-8: the ones listed so far serve.
  }
  return names;
}

std::string NearMissText(const NearMiss& miss, const std::string& fileName) {
  switch (miss.kind) {
    case NearMissKind::OtherFormat:
      return miss.name + " is here: use miniview-skin import to make " + fileName + " of it";
    case NearMissKind::OtherCase:
    case NearMissKind::AddedExtension: break;
  }
  return miss.name + " is here: the program looks for " + fileName + " exactly (rename it)";
}

}  // namespace skin_tool
