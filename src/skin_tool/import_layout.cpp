/*
 * Plans what an import does to the set beyond the pictures given by name: the layout lines to
 * change, a plain screen picture and a strip of pages. Nothing is written to disk here; the
 * results are a list of files and notes, plus changes made directly in the caller's skin picture.
 * The layout changes asked for by options are gathered first, the viewport found in the skin is
 * added to them, and the layout text is edited last, when they are complete. The page strip comes
 * after the viewport search because that may decide the view size. Refusals are thrown as
 * UsageError.
 */
#include "import_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/set_files.h"
#include "app/startup_files.h"
#include "platform/file_bytes.h"
#include "command.h"
#include "gfx/bmp_header.h"
#include "input_picture.h"
#include "layout/line_list.h"
#include "layout/str_to_int.h"
#include "layout_edit.h"
#include "layout_options.h"
#include "page_strip_builder.h"
#include "screen_area.h"

namespace skin_tool {
namespace {

using app::AssetFile;
using app::LayoutLine;

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }
std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Ends planning by throwing, so code after a call may rely on the condition that was tested. The
// promise in the message holds because planning comes before any writing.
[[noreturn]] void Refuse(const std::string& dir, const std::string& message) {
  throw UsageError("import: " + message + "; nothing in " + dir + " was changed");
}

// Black when the option is absent. The text is cut at its first two commas and the third piece is
// all that remains: in "10,20,30" the commas are at 2 and 5, so the pieces start at 0, 3 and 6. A
// missing comma, a piece that is no whole number or one outside 0 to 255 refuses the text.
gfx::Colour FillColour(const CommandLine& line) {
  const std::optional<std::string> text = line.Value("--screen-fill");
  if (!text) return gfx::MakeColour(0, 0, 0);
  std::array<int, 3> rgb{};
  std::size_t at = 0;
  bool good = true;
  for (std::size_t i = 0; i < 3 && good; ++i) {
    const std::size_t comma = i < 2 ? text->find(',', at) : text->size();
    if (comma == std::string::npos) {
      good = false;
      break;
    }
    const std::optional<int> value = ParseWholeNumber(std::string_view(*text).substr(at, comma - at));
    good = value && *value >= 0 && *value <= 255;
    if (good) rgb[i] = *value;
    at = comma + 1;
  }
  if (!good) throw UsageError("import: --screen-fill wants R,G,B, three numbers from 0 to 255, not '" + *text + "'");
  const gfx::Colour colour = gfx::MakeColour(rgb[0], rgb[1], rgb[2]);
  if (colour == gfx::kKeyColour) {
    throw UsageError("import: --screen-fill 255,0,255 is the key colour: it would cut the screen away");
  }
  return colour;
}

// The size of the set's screen picture as the program reads it, when there
// is one it can read.
std::optional<gfx::Size> SetScreenSize(const std::string& dir) {
  // Any failure to read the file or its header counts as having no screen, so the caller plans a
  // new one or asks for one instead of stopping on a damaged file.
  try {
    const std::vector<std::uint8_t> bytes =
        platform::ReadFileBytes(app::SetFilePath(dir, app::AssetFileName(AssetFile::Screen)));
    const gfx::BmpHeader header = gfx::ReadBmpHeader(bytes);
    return gfx::Size{static_cast<int>(header.width), static_cast<int>(header.height)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// No cut-away pixels are counted, since FillColour refuses the key colour and the picture has no
// other.
ImportedPicture SolidScreen(gfx::Size size, gfx::Colour fill) {
  ImportedPicture screen;
  screen.role = PictureRole::Screen;
  InputPicture& p = screen.picture;
  p.width = size.width;
  p.height = size.height;
  p.rgba.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = static_cast<std::uint8_t>(gfx::RedOf(fill));
    p.rgba[i + 1] = static_cast<std::uint8_t>(gfx::GreenOf(fill));
    p.rgba[i + 2] = static_cast<std::uint8_t>(gfx::BlueOf(fill));
    p.rgba[i + 3] = 255;
  }
  return screen;
}

// Every pixel of the box written opaque in the fill colour: the window is not
// cut there, and the viewport covers it.
void FillBox(ImportedPicture& skin, const gfx::Rect& box, gfx::Colour fill) {
  // The box is not clipped, so it must lie inside the picture.
  InputPicture& p = skin.picture;
  const auto cut = [](const std::uint8_t* px) { return px[0] == 255 && px[1] == 0 && px[2] == 255; };
  long long cutInBox = 0;
  for (int y = box.top; y < box.Bottom(); ++y) {
    for (int x = box.left; x < box.Right(); ++x) {
      std::uint8_t* px =
          p.rgba.data() +
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
      // Tested before the colour is overwritten, or the pixel would no longer be seen as cut away.
      cutInBox += cut(px) ? 1 : 0;
      px[0] = static_cast<std::uint8_t>(gfx::RedOf(fill));
      px[1] = static_cast<std::uint8_t>(gfx::GreenOf(fill));
      px[2] = static_cast<std::uint8_t>(gfx::BlueOf(fill));
    }
  }
  // The count of cut-away pixels import reports, without those of the box;
  // the first of them is looked for again from the old first on when it lay
  // in the box (the fill colour is never magenta).
  PixelCount& cutAway = skin.cutAway;
  // With 500 cut-away pixels, 300 of them in the box, 200 are left to report.
  cutAway.count -= cutInBox;
  const auto inBox = [&box](gfx::Point at) {
    return at.x >= box.left && at.x < box.Right() && at.y >= box.top && at.y < box.Bottom();
  };
  // A first pixel outside the box was not touched and is still the first.
  if (!cutAway.first || !inBox(*cutAway.first)) return;
  const gfx::Point from = *cutAway.first;
  cutAway.first.reset();
  if (cutAway.count == 0) return;
  const std::size_t width = static_cast<std::size_t>(p.width);
  // The search runs row by row and can start at the old first pixel, as none before it was cut
  // away. At width 100 an old first of 5,2 starts it at index 205, and a hit at 312 is reported as
  // 12,3.
  for (std::size_t i = static_cast<std::size_t>(from.y) * width + static_cast<std::size_t>(from.x);
       i < width * static_cast<std::size_t>(p.height); ++i) {
    if (cut(p.rgba.data() + i * 4)) {
      cutAway.first = gfx::Point{static_cast<int>(i % width), static_cast<int>(i / width)};
      return;
    }
  }
}

// The skin's place in the window, lines 1 and 2 as the layout will hold them.
gfx::Point SkinPlace(const std::string& dir, const EditedLayout& layout) {
  // Takes the edited text, not the file on disk, so that a skin position changed by the same
  // command counts.
  const std::vector<std::string> lines = layout::SplitLines(layout.bytes);
  std::array<int, 2> place{};
  for (const LayoutLine which : {LayoutLine::SkinLeft, LayoutLine::SkinTop}) {
    const std::string& text = lines.at(static_cast<std::size_t>(app::IndexOf(which)));
    const std::optional<std::int32_t> value = layout::TryStrToInt(text);
    if (!value) {
      Refuse(dir, app::AssetFileName(AssetFile::Layout) + " line " + std::to_string(app::LineNumberOf(which)) + " '" +
                      EchoedText(text) +
                      "' is not a whole number, so the viewport's place in the window is not known: mend it, or "
                      "place the viewport with --viewport X,Y");
    }
    // The line's index doubles as the slot in the array, which works because these are the first
    // two lines: left goes to 0 and top to 1.
    place[static_cast<std::size_t>(app::IndexOf(which))] = *value;
  }
  return {place[0], place[1]};
}

// "line 3", "lines 3 and 4", "lines 3, 4 and 6": the lines that differ.
std::string ChangedLines(const std::optional<std::string>& before, const std::string& after) {
  // A set without a layout file compares as empty text. Lines past the layout's own count are left
  // out of the list.
  const std::vector<std::string> old = layout::SplitLines(before.value_or(""));
  const std::vector<std::string> now = layout::SplitLines(after);
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < now.size() && i < static_cast<std::size_t>(app::kLayoutLineCount); ++i) {
    // A line the old text did not have counts as changed.
    if (i >= old.size() || old[i] != now[i]) numbers.push_back(std::to_string(i + 1));
  }
  std::string list = numbers.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // For 3, 4 and 6 the second number gets a comma and the last, where i + 1 reaches the size,
    // gets "and".
    list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + numbers[i];
  }
  return list;
}

}  // namespace

// The command adds these to its own options. Those marked false are switches, looked up by
// presence and not for a value.
std::vector<KnownOption> ImportLayoutOptions() {
  std::vector<KnownOption> options = LayoutOptions(false);
  options.push_back({"--viewport"});
  options.push_back({"--screen-fill"});
  options.push_back({"--pages-down", false});
  options.push_back({"--fit", false});
  return options;
}

// A null skin or screen means that picture was not given. The skin may come back with its screen
// area filled and its cut-away count lowered, so a summary of it made earlier is out of date.
ImportLayoutPlan PlanImportLayout(const CommandLine& line, const std::string& dir,
                                  const std::optional<std::vector<std::string>>& pages, ImportedPicture* skin,
                                  const std::string& skinInput, const ImportedPicture* screen,
                                  const std::string& screenInput, int alphaThreshold, ShortPictures* shortPictures) {
  ImportLayoutPlan plan;
  // Read even when nothing will be filled, so a malformed colour is refused in every import.
  const gfx::Colour fill = FillColour(line);
  LayoutChanges changes = LayoutChangesOf(line, "import");
  if (pages) {
    if (pages->empty()) throw UsageError("import: --pages wants the pages' pictures, in their order");
    if (line.Has("--scene")) throw UsageError("import: --pages makes the scene: give --scene or --pages, not both");
    // Asking for mode 4 outright agrees with the pages and passes; with no mode given it is set
    // below.
    if (const auto& mode = changes.Get(LayoutLine::ScrollMode); mode && mode != "4") {
      throw UsageError("import: --pages makes a strip for page mode, but --mode asks for another");
    }
    changes.Set(LayoutLine::ScrollMode, "4");
  } else if (line.Has("--pages-down") || line.Has("--fit")) {
    throw UsageError(std::string("import: ") + (line.Has("--fit") ? "--fit" : "--pages-down") + " goes with --pages");
  }
  const std::optional<std::string> layoutFile = ReadLayoutForEdit(dir);
  // Applies the changes gathered so far to the text as it was read, so it can be called again
  // after more are added. It runs once to learn the skin's place and once for the final file, and
  // the second run does not build on the first.
  const auto editLayout = [&] {
    try {
      return EditLayout(layoutFile, changes);
    } catch (const LayoutEditError& failure) {
      Refuse(dir, app::AssetFileName(AssetFile::Layout) + ": " + failure.what());
    }
  };

  // The viewport's size: the screen picture's, whichever this import leaves.
  std::optional<gfx::Size> view;
  if (screen) view = gfx::Size{screen->picture.width, screen->picture.height};

  const std::optional<std::string> placeByHand = line.Value("--viewport");
  // A viewport given by hand skips both searches, and the skin's transparent area is then not
  // filled.
  if (skin && !placeByHand) {
    std::optional<gfx::Rect> box = FindScreenArea(skin->picture);
    std::string how;
    if (box) {
      how = "the transparent screen area " + Size(box->width, box->height) + " at " + At(box->left, box->top);
      if (screen && (screen->picture.width != box->width || screen->picture.height != box->height)) {
        Refuse(dir, screenInput + " is " + Size(screen->picture.width, screen->picture.height) +
                        ", but the transparent screen area of " + skinInput + " is " + Size(box->width, box->height) +
                        " and the viewport takes the screen picture's size: export the screen at " +
                        Size(box->width, box->height) + ", or place the viewport by hand with --viewport X,Y");
      }
      FillBox(*skin, *box, fill);
      if (!screen) {
        // A screen already in the set is kept when its size matches the area, whatever its
        // colours; otherwise a plain one of the right size is planned in its place.
        const std::optional<gfx::Size> had = SetScreenSize(dir);
        if (!had || had->width != box->width || had->height != box->height) {
          PlannedSetFile file;
          file.fileName = app::AssetFileName(AssetFile::Screen);
          file.picture = SolidScreen({box->width, box->height}, fill);
          file.summary = WrittenSummary(*file.picture) + ", the screen area's size in the fill colour" +
                         (had ? " (it was " + Size(had->width, had->height) + ")" : "");
          plan.files.push_back(std::move(file));
        }
        // True in both cases, kept or replaced, and the pages below take this size.
        view = gfx::Size{box->width, box->height};
      }
    } else if (screen && !ScreenSearchFeasible(skin->picture, screen->picture)) {
      // Only a note: the import goes on without setting the viewport.
      plan.notes.push_back(
          {skinInput, 0, Severity::Note,
           "the skin is too large to look for " + screenInput + " in it: place the viewport with --viewport X,Y",
           std::nullopt});
    } else if (screen) {
      // The second way to find the viewport, for a skin without a transparent area: the screen
      // picture is looked for in the drawing itself. When it is not there, box stays empty and the
      // viewport lines are not set here.
      if (const std::optional<gfx::Point> found = FindScreenInSkin(skin->picture, screen->picture)) {
        box = gfx::Rect{found->x, found->y, screen->picture.width, screen->picture.height};
        how = screenInput + " " + Size(box->width, box->height) + ", found in the drawing at " +
              At(box->left, box->top) + ",";
      }
    }
    if (box) {
      // Lines 1 and 2 as the file will hold them give the skin's place.
      const gfx::Point skinAt = SkinPlace(dir, editLayout());
      // The box is measured from the skin's corner and the layout from the window's. A skin at
      // 10,20 with its box at 30,40 puts the viewport at 40,60.
      const int left = skinAt.x + box->left;
      const int top = skinAt.y + box->top;
      changes.Set(LayoutLine::ViewportLeft, std::to_string(left));
      changes.Set(LayoutLine::ViewportTop, std::to_string(top));
      plan.notes.push_back({skinInput, 0, Severity::Note,
                            how + " is the viewport (" + app::AssetFileName(AssetFile::Layout) +
                                " lines 3 and 4: " + std::to_string(left) + ", " + std::to_string(top) + ")",
                            std::nullopt});
    }
  }

  if (pages) {
    // The size on disk is the last resort, after a screen given in this import and an area found
    // in the skin; either of those will replace or match the file.
    if (!view) view = SetScreenSize(dir);
    if (!view) {
      Refuse(dir,
             "the pages take the viewport's size, which is the screen picture's, and the set has no screen "
             "picture: give --screen FILE (or a skin with its screen area left transparent)");
    }
    // All pages are decoded under the scene's rules before the strip is built, so one that cannot
    // be read ends the import first.
    std::vector<StripPage> read;
    for (const std::string& input : *pages) {
      try {
        read.push_back(
            {input,
             ApplyImportRules(ReadInputPicture(input, shortPictures), PictureRole::Scene, alphaThreshold).picture});
      } catch (const InputPictureError& failure) {
        throw UsageError(std::string("import: ") + failure.what());
      }
    }
    PlannedSetFile file;
    file.fileName = app::AssetFileName(AssetFile::Scene);
    try {
      file.picture = BuildPageStrip(read, *view, line.Has("--pages-down"), line.Has("--fit"), fill, plan.notes);
    } catch (const PageStripError& failure) {
      Refuse(dir, failure.what());
    } catch (const std::runtime_error& failure) {
      Refuse(dir, std::string("the page strip: ") + failure.what());
    }
    file.summary = WrittenSummary(*file.picture) + ", " + std::to_string(pages->size()) + " page" +
                   (pages->size() == 1 ? "" : "s") + " of " + Size(view->width, view->height) +
                   (line.Has("--pages-down") ? " one under another" : " side by side") + " with their 1-pixel gaps";
    plan.files.push_back(std::move(file));
  }

  // This edit includes the page mode and the viewport lines set above. If the text comes out
  // unchanged, no layout file is planned and the one on disk is left alone.
  if (changes.Any()) {
    const EditedLayout edited = editLayout();
    if (edited.changed) {
      PlannedSetFile file;
      file.fileName = app::AssetFileName(AssetFile::Layout);
      file.bytes = edited.bytes;
      const std::string lines = ChangedLines(layoutFile, edited.bytes);
      file.summary = !layoutFile ? "written with the lines of a new set and the changes"
                                 : lines + " rewritten, the others kept as they were";
      plan.files.push_back(std::move(file));
    }
  }
  return plan;
}

}  // namespace skin_tool
