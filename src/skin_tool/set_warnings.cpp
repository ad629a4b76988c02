/*
 * Examines a set that has started and reports what will look or behave wrong in it, as warnings,
 * or what is merely worth knowing, as notes. WarningsFor runs the checks one after another, and
 * they append to one shared vector, so the order of the calls is the order of the findings. The
 * pictures are judged by their pixels, the viewport by the window's region, and the scroll step
 * and scene size by the check that belongs to the scroll mode. The set itself is only read.
 */
#include "display_rows.h"
#include "set_warnings.h"

#include <cstdint>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "picture_survey.h"
#include "viewport/page_strip.h"

namespace skin_tool {
namespace {

using app::AssetFile;
using app::AssetFileName;
using app::LayoutLine;

using viewport::ScrollMode;

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The picture checks pass 0 as the line, since a picture has none; the overload for layout lines
// looks the number up.
Finding Warn(AssetFile file, int line, std::string text, std::optional<gfx::Point> at = std::nullopt) {
  return {AssetFileName(file), line, Severity::Warning, std::move(text), at};
}

Finding Note(AssetFile file, int line, std::string text) {
  return {AssetFileName(file), line, Severity::Note, std::move(text), std::nullopt};
}

// A finding about one line of the layout file.
Finding Warn(LayoutLine line, std::string text, std::optional<gfx::Point> at = std::nullopt) {
  return Warn(AssetFile::Layout, app::LineNumberOf(line), std::move(text), at);
}

Finding Note(LayoutLine line, std::string text) {
  return Note(AssetFile::Layout, app::LineNumberOf(line), std::move(text));
}

// An empty file gives its control an empty picture.
void WarnEmptyPictures(const StartedSet& set, std::vector<Finding>& out) {
  const std::pair<AssetFile, const gfx::Bitmap*> pictures[] = {{AssetFile::Skin, set.skin},
                                                               {AssetFile::Screen, set.screen},
                                                               {AssetFile::Scene, set.scene},
                                                               {AssetFile::Sprite, set.sprite}};
  for (const auto& [file, picture] : pictures) {
    // A picture that is not there (null) is passed over; only one that is there and has no pixels
    // is reported.
    if (picture && picture->Empty()) {
      out.push_back(Warn(file, 0, "the picture is empty: its control keeps its designed size and shows nothing"));
    }
  }
}

// Just adds an s, so the word must form its plural that way: 1 gives "1 pixel", 0 and 2 give "0
// pixels" and "2 pixels".
std::string Count(long long n, const std::string& one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// Skin and sprite are counted alike; the file only chooses the wording. However many pixels are
// tinted, there is one finding, placed at the first of them.
void WarnFringe(AssetFile file, const gfx::Bitmap& picture, std::vector<Finding>& out) {
  const PixelCount fringe = CountFringe(picture);
  if (fringe.count == 0) return;
  const bool skin = file == AssetFile::Skin;
  out.push_back(Warn(file, 0,
                     Count(fringe.count, "magenta-tinted pixel") + (fringe.count == 1 ? " touches" : " touch") +
                         (skin ? " the cut-away area: a pink fringe round the outline"
                               : " the sprite's magenta: a pink ring round it in every frame") +
                         " (turn off smoothing, or export on a transparent background and use miniview-skin "
                         "import; magenta must be exactly 255,0,255)",
                     fringe.first));
}

// Four corners of one colour and no magenta anywhere: most likely a
// transparent background that was saved as that colour.
std::optional<gfx::Colour> SharedCorner(const gfx::Bitmap& picture) {
  // With a side of one pixel, corners coincide and would agree by themselves. Magenta is not
  // looked at here: both callers come only after finding no key colour in the picture.
  if (picture.Width() < 2 || picture.Height() < 2) return std::nullopt;
  const int right = picture.Width() - 1;
  const int bottom = picture.Height() - 1;
  const gfx::Colour c = picture.PixelAt(0, 0);
  if (picture.PixelAt(right, 0) != c || picture.PixelAt(0, bottom) != c || picture.PixelAt(right, bottom) != c) {
    return std::nullopt;
  }
  return c;
}

bool HasKeyColour(const gfx::Bitmap& picture) { return KeyedPixels(picture, true) > 0; }

// Begins with a semicolon because it is appended to a sentence that the caller has already
// written.
std::string LostBackground(gfx::Colour corner) {
  return "; its four corners are all " + ColourName(corner) +
         ", likely a transparent background saved as that colour (export with transparency and use "
         "miniview-skin import)";
}

void WarnSkinWithoutMagenta(const gfx::Bitmap& skin, std::vector<Finding>& out) {
  if (skin.Empty() || HasKeyColour(skin)) return;
  const std::optional<gfx::Colour> corner = SharedCorner(skin);
  // Corners that differ give no sign of a lost background, so such a skin passes without a warning
  // although its window is a rectangle too.
  if (!corner) return;
  out.push_back(Warn(AssetFile::Skin, 0,
                     "the skin has no magenta pixel, so the window is a plain rectangle" + LostBackground(*corner),
                     gfx::Point{0, 0}));
}

void WarnSkinPlace(const StartedSet& set, std::vector<Finding>& out) {
  if (set.skinPlace.left == 0 && set.skinPlace.top == 0) return;
  // A finding names one line, so the left offset goes first: a skin at 3,5 is reported on the
  // SkinLeft line, one at 0,5 on the SkinTop line.
  out.push_back(Warn(set.skinPlace.left != 0 ? LayoutLine::SkinLeft : LayoutLine::SkinTop,
                     "the skin is placed at " + std::to_string(set.skinPlace.left) + "," +
                         std::to_string(set.skinPlace.top) +
                         ", but the window's outline is taken as if it lay at 0,0: outline and picture "
                         "disagree"));
}

// The viewport against the window's region: what of it lies outside the
// window, and what over the skin's cut-away area.
void WarnViewportPlace(const StartedSet& set, std::vector<Finding>& out) {
  const gfx::Rect& view = set.viewport;
  if (view.Empty() || !set.region) return;
  const int width = set.windowWidth;
  const int height = set.windowHeight;
  // In 64 bits: a viewport placed near the ends of the int range reaches past
  // them, and its pixels past the window are counted, not lost to overflow.
  const std::int64_t left = view.left;
  const std::int64_t top = view.top;
  // Clips the viewport to the window, with x1 and y1 exclusive. A viewport 100 wide at left -10 in
  // a window 60 wide gives x0 = 0 and x1 = 60.
  const std::int64_t x0 = std::max<std::int64_t>(left, 0);
  const std::int64_t x1 = std::min<std::int64_t>(left + view.width, width);
  const std::int64_t y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t y1 = std::min<std::int64_t>(top + view.height, height);
  // Both directions must overlap before multiplying: for a viewport beyond the window's corner
  // both lengths are negative, and -5 times -4 would count as 20 pixels inside.
  const std::int64_t inside = x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
  // A 100 x 50 viewport of which 60 x 50 lies inside leaves 5000 - 3000 = 2000 pixels outside.
  const long long outside = static_cast<std::int64_t>(view.width) * view.height - inside;
  long long overHole = 0;
  std::optional<gfx::Point> firstHole;
  if (inside > 0) {
    // The region's pixels inside the window's part of the viewport, one byte
    // each, row by row.
    const std::size_t across = static_cast<std::size_t>(x1 - x0);
    // Everything starts as cut away, and the region's rectangles then mark what is kept. Marking
    // pixels rather than adding up areas counts overlapping rectangles once and lets the first
    // hole be found in row order. The size is bounded by the window, not by the viewport.
    std::vector<std::uint8_t> opaque(across * static_cast<std::size_t>(y1 - y0), 0);
    for (const gfx::Rect& run : *set.region) {
      const std::int64_t runX0 = std::max<std::int64_t>(run.left, x0);
      const std::int64_t runX1 = std::min<std::int64_t>(static_cast<std::int64_t>(run.left) + run.width, x1);
      // A rectangle wholly to one side of the clipped viewport would hand std::fill a range whose
      // end lies before its start. Rows need no such test, as their loop then does not run.
      if (runX1 <= runX0) continue;
      const std::int64_t runY1 = std::min<std::int64_t>(static_cast<std::int64_t>(run.top) + run.height, y1);
      for (std::int64_t y = std::max<std::int64_t>(run.top, y0); y < runY1; ++y) {
        std::uint8_t* row = opaque.data() + static_cast<std::size_t>(y - y0) * across;
        std::fill(row + (runX0 - x0), row + (runX1 - x0), std::uint8_t{1});
      }
    }
    for (std::size_t i = 0; i < opaque.size(); ++i) {
      if (opaque[i]) continue;
      if (!firstHole) {
        // Turns the index back into window coordinates: with x0 = 10, y0 = 20 and 60 pixels
        // across, index 125 is column 5 of row 2, so the point is 15,22.
        firstHole = gfx::Point{static_cast<int>(x0 + static_cast<std::int64_t>(i % across)),
                               static_cast<int>(y0 + static_cast<std::int64_t>(i / across))};
      }
      ++overHole;
    }
  }
  const std::string where = "the viewport (" + Size(view.width, view.height) + " at " + std::to_string(view.left) +
                            "," + std::to_string(view.top) + ")";
  // The two counts do not overlap, since holes are counted only inside the window; a viewport can
  // therefore earn both warnings.
  if (outside > 0) {
    out.push_back(Warn(LayoutLine::ViewportLeft, where + " reaches past the window's " + Size(width, height) + ": " +
                                                     std::to_string(outside) + " of its pixels are never seen"));
  }
  if (overHole > 0) {
    out.push_back(Warn(LayoutLine::ViewportLeft,
                       where + " lies over the skin's cut-away area: " + std::to_string(overHole) +
                           " of its pixels are cut away with it",
                       firstHole));
  }
}

// The mean difference across the loop's join against the strongest between
// neighbours inside the scene, over the rows (columns) the loop shows.
void WarnLoopSeam(const StartedSet& set, bool horizontal, std::vector<Finding>& out) {
  const gfx::Bitmap& scene = *set.scene;
  // One piece of code serves both directions: along runs the way the view scrolls, across is the
  // other side, cut to what the viewport shows. A 400 x 120 scene in a 200 x 80 viewport, looping
  // horizontally, gives along = 400 and across = 80.
  const int along = horizontal ? scene.Width() : scene.Height();
  const int across =
      std::min(horizontal ? scene.Height() : scene.Width(), horizontal ? set.viewport.height : set.viewport.width);
  // A single column or row has no neighbour to compare with, and across = 0 would divide by zero
  // below. An empty picture leaves here as well.
  if (along < 2 || across < 1) return;
  const auto pixel = [&](int a, int c) { return horizontal ? scene.PixelAt(a, c) : scene.PixelAt(c, a); };
  double seam = 0;
  double worst = -1;
  int worstAt = 0;
  for (int c = 0; c < across; ++c) {
    const double d = ColourDifference(pixel(along - 1, c), pixel(0, c));
    seam += d;
    if (d > worst) {
      worst = d;
      worstAt = c;
    }
  }
  seam /= across;
  // The strongest join between neighbours inside the scene.
  double inner = 0;
  for (int a = 0; a + 1 < along; ++a) {
    double sum = 0;
    for (int c = 0; c < across; ++c) sum += ColourDifference(pixel(a, c), pixel(a + 1, c));
    // Averaged over the same pixels as the seam, so that the two figures can be compared; one
    // harsh pixel does not make a strong join.
    inner = std::max(inner, sum / across);
  }
  // The seam must be strong in itself and also stronger than every join inside. A seam of 40 is
  // not reported when two inner neighbours differ by 55, because the scene already shows harder
  // edges than that.
  if (seam < kSeamMinDifference || seam <= inner) return;
  const char* ends = horizontal ? "columns" : "rows";
  // snprintf cuts the text off at this size, so a longer wording needs a larger array.
  char figures[200];
  std::snprintf(figures, sizeof figures,
                "where the loop wraps, the colours jump by %.0f on average (out of 255), more than between any two "
                "neighbouring %s inside the scene (at most %.0f), so the seam will show",
                seam, ends, inner);
  // Points at the last column or row, where the single greatest jump across the join was found.
  const gfx::Point at = horizontal ? gfx::Point{along - 1, worstAt} : gfx::Point{worstAt, along - 1};
  out.push_back(Warn(AssetFile::Scene, 0,
                     std::string(horizontal ? "the right edge does not join the left edge: "
                                            : "the bottom edge does not join the top edge: ") +
                         figures,
                     at));
}

// The step tests form one chain and give at most one finding; the scene's length is then judged
// separately, so a bad step and a short scene are both reported.
void WarnLoop(const StartedSet& set, bool horizontal, std::vector<Finding>& out) {
  const int sceneLength = horizontal ? set.sceneWidth : set.sceneHeight;
  const int viewLength = horizontal ? set.viewport.width : set.viewport.height;
  const std::string step = std::to_string(set.scrollStep);
  if (set.scrollStep == 0) {
    out.push_back(Warn(LayoutLine::ScrollStep, "scroll step 0 in a loop mode: the view never moves"));
  } else if (set.scrollStep < 0) {
    out.push_back(Warn(LayoutLine::ScrollStep,
                       "scroll step " + step +
                           " is negative: the view leaves the scene and never comes back (the loop only wraps "
                           "at the far edge)"));
  } else if (set.scrollStep == sceneLength) {
    out.push_back(Warn(LayoutLine::ScrollStep, "scroll step " + step + " is the scene's " +
                                                   (horizontal ? "width" : "height") +
                                                   ": every step wraps back to the start, so the view stands still"));
  } else if (sceneLength > 0 && set.scrollStep >= 2 * sceneLength) {
    // For a scene 300 long, a step of 300 was caught above, 600 is caught here, and 301 to 599
    // draw no warning about the step. Without the test for a length above 0, every positive step
    // would qualify on a scene of length 0.
    out.push_back(Warn(LayoutLine::ScrollStep,
                       "scroll step " + step + " is twice the scene's " + (horizontal ? "width" : "height") + " (" +
                           std::to_string(sceneLength) + ") or more: the view leaves the scene"));
  }
  if (sceneLength < viewLength) {
    out.push_back(Warn(AssetFile::Scene, 0,
                       std::string("the scene is ") + (horizontal ? "narrower" : "lower") + " than the viewport (" +
                           std::to_string(sceneLength) + " against " + std::to_string(viewLength) +
                           "): part of the viewport is never refreshed"));
    // The seam is not examined for a scene that cannot even fill the viewport.
    return;
  }
  WarnLoopSeam(set, horizontal, out);
}

void WarnSteered(const StartedSet& set, std::vector<Finding>& out) {
  // Either side being too small is enough here, whereas a loop compares only the side it scrolls
  // along.
  if (set.sceneWidth < set.viewport.width || set.sceneHeight < set.viewport.height) {
    out.push_back(Warn(AssetFile::Scene, 0,
                       "the scene (" + Size(set.sceneWidth, set.sceneHeight) + ") is smaller than the viewport (" +
                           Size(set.viewport.width, set.viewport.height) +
                           "): the steered view shows parts past its edge"));
  }
  if (set.scrollStep <= 0) {
    out.push_back(
        Warn(LayoutLine::ScrollStep, "scroll step " + std::to_string(set.scrollStep) +
                                         " in the steered view: the arrow keys do not move the view as they should"));
  }
}

void WarnPages(const StartedSet& set, std::vector<Finding>& out) {
  const viewport::PageStrip strip =
      viewport::PageStripOf(set.viewport.width, set.viewport.height, set.sceneWidth, set.sceneHeight);
  const int pages = strip.Count();
  const int over = strip.Leftover();
  // A strip too short for a single page is reported even if nothing is counted as left over.
  if (pages > 0 && over == 0) return;
  const std::string dimension = strip.across ? "wide" : "high";
  // The text ends with the length that one page more would need, so the reader can choose between
  // cutting the picture and extending it.
  std::string text = "the scene is a " + std::string(strip.across ? "horizontal" : "vertical") + " strip " +
                     std::to_string(strip.sceneExtent) + " pixels " + dimension + ": " + std::to_string(pages) +
                     " page" + (pages == 1 ? "" : "s") + " of " + std::to_string(strip.viewExtent) +
                     " plus the 1-pixel gap, and " + std::to_string(over) + " pixels over that F4 never reaches (" +
                     std::to_string(pages + 1) + " pages make " +
                     std::to_string(viewport::PageStripLength(pages + 1, strip.viewExtent)) + ")";
  out.push_back(Warn(AssetFile::Scene, 0, text));
}

void WarnSprite(const StartedSet& set, std::vector<Finding>& out) {
  const gfx::Bitmap& sprite = *set.sprite;
  // Uses the sizes held in the set, not the bitmap's, and therefore comes before the test for an
  // empty picture: an empty sprite can still be reported as too large.
  if (set.spriteWidth > set.viewport.width || set.spriteHeight > set.viewport.height) {
    out.push_back(Warn(AssetFile::Sprite, 0,
                       "the sprite (" + Size(set.spriteWidth, set.spriteHeight) + ") is larger than the viewport (" +
                           Size(set.viewport.width, set.viewport.height) + ")"));
  }
  if (sprite.Empty()) return;
  const long long keyed = KeyedPixels(sprite);
  if (keyed == 0) {
    const std::optional<gfx::Colour> corner = SharedCorner(sprite);
    // Unlike the skin, a sprite without magenta is reported whatever its corners are; corners that
    // agree only add the likely cause.
    out.push_back(Warn(AssetFile::Sprite, 0,
                       "the sprite has no magenta pixel: it shows as a rectangle" +
                           (corner ? LostBackground(*corner) : std::string())));
  } else if (keyed == static_cast<long long>(sprite.Width()) * sprite.Height()) {
    out.push_back(Warn(AssetFile::Sprite, 0, "the sprite is all magenta: it never shows"));
  }
}

void WarnAxes(const StartedSet& set, const app::StartupFiles& files, std::vector<Finding>& out) {
  const std::string axes = EchoedText(files.moveAxes.value_or(""));
  const bool leftRight = set.axes.leftRight;
  const bool upDown = set.axes.upDown;
  // The set's axes say what was enabled, while this looks at the raw text to explain why something
  // was not. Only the first two characters count, so the last letter of "xxX" is ignored. A line
  // that is absent is treated as an empty one.
  const bool upperX = files.moveAxes.value_or("").substr(0, 2).find('X') != std::string::npos;
  // Reported even without an upper-case X, as for an empty line; the X only adds the explanation.
  if (!leftRight && !upDown) {
    out.push_back(
        Warn(LayoutLine::ArrowAxes, "the arrow-key line '" + axes + "' enables no key" +
                                        (upperX ? ": only a lower-case x enables, an upper-case X does not" : "")));
  } else if (upperX) {
    out.push_back(Warn(LayoutLine::ArrowAxes, "the arrow-key line '" + axes + "' enables only " +
                                                  (leftRight ? "Left/Right" : "Up/Down") +
                                                  ": an upper-case X enables nothing, only a lower-case x does"));
  }
}

void NoteScreenColours(const StartedSet& set, std::vector<Finding>& out) {
  // Only an indexed picture has a colour table to speak of, so other formats get no note.
  if (!gfx::IsIndexed(set.screen->Format())) return;
  const std::size_t colours = set.screen->Palette().size();
  out.push_back(Note(AssetFile::Screen, 0,
                     "the screen picture has a table of " + std::to_string(colours) + " colour" +
                         (colours == 1 ? "" : "s") + ": every frame is shown in those colours"));
}

void NoteScrollMode(const StartedSet& set, const app::StartupFiles& files, std::vector<Finding>& out) {
  const std::optional<std::int32_t>& line = files.numbers[app::IndexOf(LayoutLine::ScrollMode)];
  const int mode = static_cast<int>(set.scrollMode);
  // The file's number is compared with the mode in effect. A line reading 258 is 256 + 2, so its
  // low 8 bits give mode 2, and the note shows both figures. Without a number in the file there is
  // nothing to compare.
  if (line && *line != mode) {
    out.push_back(Note(LayoutLine::ScrollMode, "line " + std::to_string(app::LineNumberOf(LayoutLine::ScrollMode)) +
                                                   " reads " + std::to_string(*line) +
                                                   ": only its low 8 bits count, scroll mode " + std::to_string(mode)));
  }
  // Relies on the moving modes being numbered without a gap from HorizontalLoop to Pages. A mode
  // added outside that range would be described as the fixed view.
  if (mode < static_cast<int>(ScrollMode::HorizontalLoop) || mode > static_cast<int>(ScrollMode::Pages)) {
    out.push_back(Note(LayoutLine::ScrollMode, "scroll mode " + std::to_string(mode) +
                                                   " is the fixed view: the scene's top-left corner stands still"));
  }
}

}  // namespace

// The skin, sprite and screen pointers are followed without a test, so they must be set; a loop
// mode needs the scene as well, once its seam is examined.
std::vector<Finding> WarningsFor(const StartedSet& set, const app::StartupFiles& files) {
  std::vector<Finding> out;
  WarnEmptyPictures(set, out);
  WarnFringe(AssetFile::Skin, *set.skin, out);
  WarnSkinWithoutMagenta(*set.skin, out);
  WarnSkinPlace(set, out);
  WarnViewportPlace(set, out);
  // Exactly one check fits each moving mode. Other values are the fixed view, which has no
  // movement to judge and is covered by NoteScrollMode at the end.
  switch (set.scrollMode) {
    case ScrollMode::HorizontalLoop: WarnLoop(set, true, out); break;
    case ScrollMode::VerticalLoop: WarnLoop(set, false, out); break;
    case ScrollMode::Steered: WarnSteered(set, out); break;
    case ScrollMode::Pages: WarnPages(set, out); break;
    default: break;
  }
  WarnSprite(set, out);
  WarnFringe(AssetFile::Sprite, *set.sprite, out);
  WarnAxes(set, files, out);
  NoteScreenColours(set, out);
  NoteScrollMode(set, files, out);
  return out;
}

}  // namespace skin_tool
