#pragma once
// The scene of page mode made from pages: laid side by side (or one under
// another) with the one-pixel gap after each that the page arithmetic counts
// (viewport/page_strip.h), so that F4 reaches every page and check finds
// nothing over.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "finding.h"
#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "import_rules.h"
#include "input_picture.h"

namespace skin_tool {

struct StripPage {
  std::string input;     // the file, as given
  InputPicture picture;  // after the scene's import rules (opaque)
};

// A strip that cannot be made as asked; the message names the page or says
// what to change.
class PageStripError : public std::runtime_error {
 public:
  explicit PageStripError(const std::string& message) : std::runtime_error(message) {}
};

// The strip for a viewport of view's size: every page must have that size,
// unless fit, which pads or crops it (centred) with the fill colour and says
// so in a note. The gaps are the fill colour. Throws PageStripError.
ImportedPicture BuildPageStrip(std::span<const StripPage> pages, gfx::Size view, bool down, bool fit, gfx::Colour fill,
                               std::vector<Finding>& notes);

// The words after --pages up to the next option, taken out of args.
struct PagesTaken {
  std::vector<std::string> rest;
  std::optional<std::vector<std::string>> pages;
};
PagesTaken TakePages(std::span<const std::string> args);

}  // namespace skin_tool
