/*
 * Turns a decoded picture into the colours a set can hold and words what that changed.
 * ApplyImportRules takes the picture over and sends it one of two ways: a skin or sprite is
 * surveyed for soft edges and then keyed to magenta, a screen or scene is blended over black.
 * Either way the pixels touched are counted in the ImportedPicture. ImportFindings and
 * WrittenSummary read those counts and flags, so they belong after ApplyImportRules.
 */
#include "import_rules.h"

namespace skin_tool {
namespace {

// The + 127 rounds to the nearest value, since the division truncates: channel 200 at alpha 128
// gives (25600 + 127) / 255 = 100. Alpha 255 gives the channel back and alpha 0 gives 0, so the
// result fits a byte.
std::uint8_t OverBlack(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

void KeyByAlpha(ImportedPicture& out, int threshold) {
  InputPicture& p = out.picture;
  std::uint8_t* px = p.rgba.data();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x, px += 4) {
      // Alpha equal to the threshold is kept: at 128, a pixel of alpha 127 is cut and one of 128
      // stays.
      if (px[3] < threshold) {
        out.cutAway.Add(x, y);
        px[0] = 255;
        px[1] = 0;
        px[2] = 255;
      } else if (px[0] == 255 && px[1] == 0 && px[2] == 255) {
        // The same colour as kOffMagenta; the two must stay in step. Only a kept pixel gets here,
        // so the magenta written for a cut one is not moved.
        px[2] = 254;
        out.movedOffMagenta.Add(x, y);
      }
      // Set last, because the threshold test reads the picture's own alpha.
      px[3] = 255;
    }
  }
  // Written as 24-bit: the table goes.
  p.table.clear();
  p.indices.clear();
}

void CompositeOverBlack(ImportedPicture& out) {
  InputPicture& p = out.picture;
  std::uint8_t* px = p.rgba.data();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x, px += 4) {
      // Skipped so that composited counts only the pixels that were not opaque.
      if (px[3] == 255) continue;
      for (int c = 0; c < 3; ++c) px[c] = OverBlack(px[c], px[3]);
      // After the three channels, which are blended with the old alpha.
      px[3] = 255;
      out.composited.Add(x, y);
    }
  }
  // An 8-bit screen is written from its table and indices, so the table needs the same blending as
  // rgba. Nothing is counted here: the pixels were counted above. Without a table the loop does
  // nothing.
  for (Rgba& entry : p.table) {
    for (int c = 0; c < 3; ++c)
      entry[static_cast<std::size_t>(c)] = OverBlack(entry[static_cast<std::size_t>(c)], entry[3]);
    entry[3] = 255;
  }
}

std::string Pixels(long long count) { return std::to_string(count) + (count == 1 ? " pixel" : " pixels"); }

// A shadow or a glow: what import makes of it, and how to choose otherwise.
Finding SoftEffectWarning(const ImportedPicture& imported, const std::string& inputPath) {
  const SoftEdge& edge = imported.softEdge;
  const std::string threshold = std::to_string(imported.alphaThreshold);
  std::string text = Pixels(edge.partly) + " are partly transparent, " + std::to_string(edge.beyondEdge.count) +
                     " of them more than " + std::to_string(kThinEdgeWidth) +
                     " pixels from the opaque body: a soft shadow or glow, which the program cannot show (it "
                     "keeps a pixel or cuts it away). ";
  text.append(std::to_string(edge.kept)).append(" with alpha ").append(threshold);
  text.append(" or more become solid in their stored colour, ").append(std::to_string(edge.cutAway));
  text.append(
      " below it are cut away; remove the effect in the paint program, or choose with --alpha-threshold "
      "how much of it is kept");
  return {inputPath, 0, Severity::Warning, text, edge.beyondEdge.first};
}

}  // namespace

ImportedPicture ApplyImportRules(InputPicture picture, PictureRole role, int alphaThreshold) {
  ImportedPicture out;
  out.role = role;
  out.picture = std::move(picture);
  out.alphaThreshold = alphaThreshold;
  // Read from out.picture, as the parameter has been moved from by now.
  out.withoutTransparency = out.picture.withoutTransparency;
  if (role == PictureRole::Skin || role == PictureRole::Sprite) {
    // Before the keying, which sets every alpha to 255 and would leave no soft edge to find.
    out.softEdge = SurveySoftEdge(out.picture, alphaThreshold);
    KeyByAlpha(out, alphaThreshold);
  } else {
    // A palette screen keeps its table: its format decides every frame's colours.
    out.eightBit = role == PictureRole::Screen && out.picture.Indexed() && out.picture.table.size() <= 256;
    CompositeOverBlack(out);
    // Without eightBit the colours are in rgba alone; a table left behind would still make
    // Indexed() true.
    if (!out.eightBit) {
      out.picture.table.clear();
      out.picture.indices.clear();
    }
  }
  return out;
}

// A zero count adds nothing. The moved pixels belong to a skin or sprite and the composited ones
// to a screen or scene, so one picture cannot give both of those findings.
std::vector<Finding> ImportFindings(const ImportedPicture& imported, const std::string& inputPath) {
  std::vector<Finding> findings;
  if (imported.movedOffMagenta.count > 0) {
    const long long n = imported.movedOffMagenta.count;
    findings.push_back({inputPath, 0, Severity::Note,
                        Pixels(n) + " of exact magenta 255,0,255 " + (n == 1 ? "is" : "are") +
                            " opaque and would cut holes: written as 255,0,254",
                        imported.movedOffMagenta.first});
  }
  if (imported.softEdge.IsEffect()) findings.push_back(SoftEffectWarning(imported, inputPath));
  // A screen or scene needs no transparency, so a JPEG loses nothing there and gets no warning.
  if (imported.withoutTransparency && (imported.role == PictureRole::Skin || imported.role == PictureRole::Sprite)) {
    findings.push_back({inputPath, 0, Severity::Warning,
                        std::string("a JPEG has no transparency: the ") +
                            (imported.role == PictureRole::Skin ? "skin" : "sprite") +
                            " will be a plain rectangle (export it as PNG on a transparent background)",
                        std::nullopt});
  }
  if (imported.composited.count > 0) {
    const long long n = imported.composited.count;
    findings.push_back({inputPath, 0, Severity::Warning,
                        Pixels(n) + (n == 1 ? " is" : " are") + " not opaque, but the " +
                            (imported.role == PictureRole::Screen ? "screen" : "scene") +
                            " has no transparency: composited over black",
                        imported.composited.first});
  }
  return findings;
}

std::string WrittenSummary(const ImportedPicture& imported) {
  std::string text = std::to_string(imported.picture.width) + " x " + std::to_string(imported.picture.height);
  if (imported.role == PictureRole::Skin || imported.role == PictureRole::Sprite) {
    text.append(", ").append(Pixels(imported.cutAway.count)).append(" cut away");
  } else if (imported.eightBit) {
    // This is the size of the table, not the number of colours in use: a screen with 16 entries
    // gives "320 x 240, 16 colours".
    text.append(", ").append(std::to_string(imported.picture.table.size())).append(" colours");
  }
  return text;
}

}  // namespace skin_tool
