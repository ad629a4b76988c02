#pragma once
// What import makes of a picture for each of the program's pictures. The skin
// and the sprite are colour-keyed: a pixel more transparent than the
// threshold becomes exact magenta, every other pixel keeps its colour, fully
// opaque, and an opaque pixel that happens to be exact magenta is moved one
// step off it (255,0,254) so that it does not cut a hole. The screen and the
// scene have no transparency: what is not opaque is composited over black.
#include <optional>
#include <string>
#include <vector>

#include "finding.h"
#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "input_picture.h"
#include "soft_edge.h"

namespace skin_tool {

enum class PictureRole { Skin, Screen, Scene, Sprite };

inline constexpr int kDefaultAlphaThreshold = 128;
// An opaque pixel of exact magenta is written as this.
inline constexpr gfx::Colour kOffMagenta = gfx::MakeColour(255, 0, 254);

struct ImportedPicture {
  PictureRole role = PictureRole::Skin;
  // The picture as written: rgba holds the final colours (alpha 255), or, for
  // an 8-bit screen, table holds the final colours beside the indices.
  InputPicture picture;
  bool eightBit = false;
  PixelCount movedOffMagenta;        // skin and sprite
  PixelCount cutAway;                // skin and sprite: made magenta
  SoftEdge softEdge;                 // skin and sprite, before the threshold
  bool withoutTransparency = false;  // read from a JPEG
  int alphaThreshold = 0;
  PixelCount composited;  // screen and scene
};

// Applies the rules to the picture (taken over, changed in place).
ImportedPicture ApplyImportRules(InputPicture picture, PictureRole role, int alphaThreshold);

// The notes and warnings about what the rules changed, naming the input file.
std::vector<Finding> ImportFindings(const ImportedPicture& imported, const std::string& inputPath);

// What was written, for the line import prints about each file:
// "320 x 240, 1453 pixels cut away".
std::string WrittenSummary(const ImportedPicture& imported);

}  // namespace skin_tool
