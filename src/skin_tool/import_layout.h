#pragma once
// What import decides about the layout from the pictures it was given, so
// that nobody measures a pixel: the viewport found in the skin drawing (the
// area left transparent for the screen, or the screen picture's own place in
// it), a screen picture of that area's size when the set needs one, the page
// strip made from --pages, and the layout lines the options name. Nothing is
// written here; import writes what this plans with its other files.
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "finding.h"
#include "import_rules.h"
#include "input_picture.h"

namespace skin_tool {

// The options beside import's pictures that this reads.
std::vector<KnownOption> ImportLayoutOptions();

// A file to write into the set: a picture, or the layout file's bytes.
struct PlannedSetFile {
  std::string fileName;  // teste1.bmp, teste2.bmp, teste.def
  std::optional<ImportedPicture> picture;
  std::string bytes;    // when there is no picture
  std::string summary;  // what was written, for the line import prints
};

struct ImportLayoutPlan {
  std::vector<PlannedSetFile> files;
  std::vector<Finding> notes;
};

// The pictures import read, after their rules; skin is changed in place (its
// screen area filled opaque). pages are the words after --pages, when given.
// Throws UsageError for a request that cannot be met; then nothing has been
// written.
ImportLayoutPlan PlanImportLayout(const CommandLine& line, const std::string& dir,
                                  const std::optional<std::vector<std::string>>& pages, ImportedPicture* skin,
                                  const std::string& skinInput, const ImportedPicture* screen,
                                  const std::string& screenInput, int alphaThreshold, ShortPictures* shortPictures);

}  // namespace skin_tool
