/*
 * Builds the six sample asset sets in memory and saves a set as its files. MakeSampleSets draws
 * all the pictures up front and returns finished SampleSet values, so a caller can still change
 * fields such as indexedScreen or scrollMode before WriteSampleSet reads them. WriteSampleSet
 * encodes the four pictures and takes the text of the layout file from LayoutText.
 */
#include "sample_sets.h"

#include <utility>

#include "app/set_files.h"
#include "art.h"
#include "bmp_writer.h"
#include "geometry.h"

namespace samples {

namespace {

SampleSet Make(std::string name, std::string label, int mode, int step, Rgb body, Image scene, Image sprite) {
  SampleSet set;
  set.name = std::move(name);
  set.scrollMode = mode;
  set.scrollStep = step;
  set.moveAxes = "xx";
  set.viewLeft = kViewLeft;
  set.viewTop = kViewTop;
  // Both drawing calls read label, so it is not moved from; name, scene and sprite can be moved
  // because nothing reads the parameters again.
  set.skin = DrawSkin(body, label);
  set.screen = DrawBootScreen(label);
  set.scene = std::move(scene);
  set.sprite = std::move(sprite);
  return set;
}

}  // namespace

std::vector<SampleSet> MakeSampleSets() {
  std::vector<SampleSet> sets;
  sets.push_back(Make("hloop", "H-LOOP", 1, 2, Rgb{196, 192, 180}, DrawSkylineScene(), DrawPlaneSprite()));
  sets.push_back(Make("vloop", "V-LOOP", 2, 2, Rgb{130, 100, 180}, DrawSpaceScene(), DrawUfoSprite()));
  sets.push_back(Make("steer", "STEER", 3, 3, Rgb{120, 156, 96}, DrawMapScene(), DrawPinSprite()));
  sets.push_back(Make("pages", "PAGES", 4, 0, Rgb{80, 160, 170}, DrawPagesScene(), DrawStarSprite()));
  sets.push_back(Make("fixed", "FIXED", 0, 0, Rgb{232, 140, 100}, DrawSunsetScene(), DrawBallSprite()));
  // One screen picture with a colour table: every frame of that set is shown in
  // its 252 colours, which the smooth sunset sky makes visible as bands.
  sets.back().indexedScreen = true;

  // A widescreen set with a 1280 x 720 viewport, as users make for large skins.
  SampleSet wide;
  // Filled in field by field because Make always uses the standard viewport offsets, skin and boot
  // screen.
  wide.name = "wide";
  wide.scrollMode = 1;
  wide.scrollStep = 4;
  wide.moveAxes = "xx";
  wide.viewLeft = kWideViewLeft;
  wide.viewTop = kWideViewTop;
  wide.skin = DrawWideSkin(Rgb{60, 62, 70}, "WIDE");
  wide.screen = DrawWideBootScreen("WIDE");
  wide.scene = DrawPanoramaScene();
  wide.sprite = DrawBalloonSprite();
  sets.push_back(std::move(wide));
  return sets;
}

std::string LayoutText(const SampleSet& set) {
  const std::string nl = "\r\n";
  // The position of a line is its only meaning, so the order must not change. The step comes
  // before the mode, the reverse of Make's parameters: for "hloop" the last three lines are 2, 1
  // and xx.
  return "0" + nl + "0" + nl + std::to_string(set.viewLeft) + nl + std::to_string(set.viewTop) + nl +
         std::to_string(set.scrollStep) + nl + std::to_string(set.scrollMode) + nl + set.moveAxes + nl;
}

void WriteSampleSet(const SampleSet& set, const std::string& folder) {
  using app::AssetFile;
  const auto path = [&](AssetFile file) { return folder + "/" + app::AssetFileName(file); };
  WriteFile(path(AssetFile::Skin), EncodeBmp24(set.skin));
  WriteFile(path(AssetFile::Screen),
            set.indexedScreen ? EncodeBmp8(set.screen, CubePalette()) : EncodeBmp24(set.screen));
  WriteFile(path(AssetFile::Scene), EncodeBmp24(set.scene));
  WriteFile(path(AssetFile::Sprite), EncodeBmp24(set.sprite));
  const std::string def = LayoutText(set);
  WriteFile(path(AssetFile::Layout), std::vector<std::uint8_t>(def.begin(), def.end()));
}

}  // namespace samples
