/*
 * Explains start-up failures further by looking at the message's opening words, the file's bytes
 * and the names in the folder. NotesAfterFailure handles one failure: a file that did not open is
 * matched against similar names, a layout file goes to LayoutNotes, and a picture is identified by
 * RealKindOf. NameCaseWarnings looks at the whole set instead and covers the files that did open.
 * Several branches depend on the exact wording of the failure messages, so a change of wording
 * there silently drops the notes.
 */
#include "failure_notes.h"

#include <algorithm>
#include <cstring>

#include "near_miss_names.h"

namespace skin_tool {
namespace {

using app::AssetFile;

// The length is passed in because some signatures contain zero bytes, where strlen would stop
// early. The size test comes first so that memcmp stays inside the file's bytes.
bool StartsWith(std::span<const std::uint8_t> bytes, const char* start, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), start, length) == 0;
}

bool HasUtf8Mark(std::span<const std::uint8_t> bytes) { return StartsWith(bytes, "\xEF\xBB\xBF", 3); }

// A mark of either order, or ASCII text with a zero byte beside every
// character.
bool LooksUtf16(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2)) return true;
  // Without a mark two whole characters are needed: "AB" is 41 00 42 00 in one order and 00 41 00
  // 42 in the other.
  return bytes.size() >= 4 && ((bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0) ||
                               (bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0));
}

// Printable ASCII, line ends and tabs, or the bytes of UTF-8 beyond ASCII,
// over the first 512 bytes.
bool LooksText(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return false;
  const std::size_t n = std::min<std::size_t>(bytes.size(), 512);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = bytes[i];
    // Bytes from 0x80 up pass without a check that they form valid UTF-8.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    if (c == 0x7F) return false;
  }
  return true;
}

const char* const kLineMeanings[7] = {
    "the skin's left in the window, e.g. 0",
    "the skin's top in the window, e.g. 0",
    "the viewport's left, e.g. 8",
    "the viewport's top, e.g. 6",
    "the scroll step, e.g. 3",
    "the scroll mode, 1 to 4",
    "the arrow-key axes, e.g. xx",
};

Finding Note(const app::StartupFailure& failure, std::string text) {
  return {app::AssetFileName(failure.file), failure.line, Severity::Note, std::move(text), std::nullopt};
}

void LayoutNotes(const app::StartupFailure& failure, std::span<const std::uint8_t> bytes, std::vector<Finding>& out) {
  if (LooksUtf16(bytes)) {
    // Said once, at the first failure it causes.
    if (failure.line <= 1 || failure.message.starts_with("List index out of bounds")) {
      out.push_back(Note(failure,
                         "the file is saved as UTF-16, and the program reads 8-bit text: save it as plain "
                         "text without a byte-order mark"));
    }
    // Returns even when no note was added, so later failures of the same UTF-16 file do not get
    // advice about their symptoms.
    return;
  }
  if (failure.line == 1 && HasUtf8Mark(bytes)) {
    out.push_back(Note(failure,
                       "the file starts with a UTF-8 byte-order mark (\\xef\\xbb\\xbf), which the program "
                       "reads as part of line 1: save it as plain text without a byte-order mark"));
  }
  constexpr const char kShort[] = "List index out of bounds (";
  if (failure.message.starts_with(kShort)) {
    // sizeof counts the closing zero, so subtracting 1 lands on the first digit; atoi then stops
    // at the first character after the number.
    const int lines = std::atoi(failure.message.c_str() + sizeof kShort - 1);
    // Keeps the index into kLineMeanings within 0 to 6.
    if (lines < 0 || lines >= 7) return;
    std::string text =
        "the file has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + ", and the program reads 7:";
    for (int i = lines; i < 7; ++i) {
      text.append(i == lines ? " " : "; ").append("line ").append(std::to_string(i + 1)).append(" is ");
      text.append(kLineMeanings[i]);
    }
    out.push_back(Note(failure, text));
  }
}

}  // namespace

std::string RealKindOf(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, "\x89PNG", 4)) return "a PNG picture";
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return "a JPEG picture";
  if (StartsWith(bytes, "GIF8", 4)) return "a GIF picture";
  // RIFF is a container shared by other formats; the four bytes after it are a size, so the kind
  // stands at offset 8.
  if (StartsWith(bytes, "RIFF", 4) && bytes.size() >= 12 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
    return "a WebP picture";
  }
  if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4)) return "a TIFF picture";
  // Tested before the text check, because a short or odd file starting with these two letters
  // could pass as text.
  if (StartsWith(bytes, "BM", 2)) return "";
  // LooksText rejects zero bytes, so UTF-16 needs its own test.
  if (LooksUtf16(bytes) || LooksText(bytes)) return "text";
  return "";
}

std::vector<Finding> NotesAfterFailure(const app::StartupFailure& failure, std::span<const std::uint8_t> bytes,
                                       const std::vector<std::string>& folderNames) {
  std::vector<Finding> out;
  const std::string fileName = app::AssetFileName(failure.file);
  // The name is the only clue for a file that did not open, so its bytes are not looked at, even
  // when no similar name is found.
  if (failure.message.starts_with("Cannot open file")) {
    if (const std::optional<NearMiss> miss = FindNearMiss(folderNames, fileName)) {
      out.push_back(Note(failure, NearMissText(*miss, fileName)));
    }
    return out;
  }
  if (failure.file == AssetFile::Layout) {
    LayoutNotes(failure, bytes, out);
    return out;
  }
  const std::string kind = RealKindOf(bytes);
  // These comparisons use the exact strings RealKindOf returns; change both together. An empty
  // kind adds no note.
  if (kind == "text") {
    out.push_back(Note(failure, "the file is text, not a picture: the program reads only a BMP picture here"));
  } else if (kind == "a TIFF picture") {
    out.push_back(Note(failure,
                       "the file is a TIFF picture, not a BMP: save it as PNG in the paint program and use "
                       "miniview-skin import"));
  } else if (!kind.empty()) {
    out.push_back(Note(failure, "the file is " + kind + ", not a BMP, whatever its name: use miniview-skin import"));
  }
  return out;
}

std::vector<Finding> NameCaseWarnings(const app::StartupFiles& files, const std::vector<std::string>& folderNames) {
  std::vector<Finding> out;
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    const AssetFile file = static_cast<AssetFile>(i);
    // A file that failed to open already gets its similar name from NotesAfterFailure, so it is
    // skipped here.
    const bool failedToOpen = std::any_of(files.failures.begin(), files.failures.end(), [&](const auto& failure) {
      return failure.file == file && failure.message.starts_with("Cannot open file");
    });
    if (failedToOpen) continue;
    const std::string fileName = app::AssetFileName(file);
    const std::optional<NearMiss> miss = FindNearMiss(folderNames, fileName);
    if (!miss || miss->kind != NearMissKind::OtherCase) continue;
    out.push_back({fileName, 0, Severity::Warning,
                   "the folder holds it as " + miss->name +
                       ": this folder ignores letter case, but where case counts "
                       "(Linux) the program looks for " +
                       fileName + " exactly and the set fails (rename it)",
                   std::nullopt});
  }
  return out;
}

}  // namespace skin_tool
