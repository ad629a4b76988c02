#include "started_set.h"

#include "app/headless_runner.h"
#include "app/tform1.h"

namespace skin_tool {

StartedSet StartSet(const std::string& skinDir) {
  StartedSet set;
  const app::HeadlessResult result =
      app::RunHeadless(skinDir, 0, {}, "miniview", {}, [&set](const app::TForm1& form) {
        set.skin = form.skin.Picture();
        set.skinPlace = form.skin.FormRect();
        set.viewport = form.viewport.FormRect();
        set.screen = form.screen.Picture();
        set.scene = form.scene.Picture();
        set.sceneWidth = form.scene.Width();
        set.sceneHeight = form.scene.Height();
        set.sprite = form.sprite.Picture();
        set.spriteWidth = form.sprite.Width();
        set.spriteHeight = form.sprite.Height();
        set.scrollMode = form.viewer.scrollMode;
        set.scrollStep = form.viewer.scrollStep;
        set.axes = form.viewer.moveAxes;
      });
  if (!result.windows.empty()) {
    set.windowWidth = result.windows.front().width;
    set.windowHeight = result.windows.front().height;
  }
  set.region = result.region;
  for (const app::HeadlessBox& box : result.boxes) set.boxes.push_back(box.text);
  return set;
}

}  // namespace skin_tool
