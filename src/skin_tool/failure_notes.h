#pragma once
// Plain words after the program's own messages, where the files can tell
// more than the message says: the real kind of a picture that is no BMP, a
// layout file saved with a byte-order mark or as UTF-16, or one too short,
// and names in the folder that were most likely meant for a missing file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/startup_files.h"
#include "finding.h"

namespace skin_tool {

// The notes to print right after the failure's own line, named by the
// failure's file and line. bytes are the file's as read (empty when it could
// not be read); folderNames the names in the set's folder.
std::vector<Finding> NotesAfterFailure(const app::StartupFailure& failure, std::span<const std::uint8_t> bytes,
                                       const std::vector<std::string>& folderNames);

// A file of the set that opened although the folder holds it only under a
// name of other letter case (a folder that ignores case, as on Windows): the
// same set fails where case counts.
std::vector<Finding> NameCaseWarnings(const app::StartupFiles& files, const std::vector<std::string>& folderNames);

// What the first bytes of a file show it to be: "a PNG picture", "a JPEG
// picture", "text", ...; "" for a BMP or a kind not known.
std::string RealKindOf(std::span<const std::uint8_t> bytes);

}  // namespace skin_tool
