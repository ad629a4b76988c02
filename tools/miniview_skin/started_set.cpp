/*
 * Starts the app headless on a skin folder and gathers what it shows into one StartedSet. The
 * callback copies pictures, places and scroll settings from the form; window size, region and box
 * texts come from the result once the run has returned.
 */
#include "started_set.h"

#include "app/headless_runner.h"
#include "app/tform1.h"

namespace skin_tool {

StartedSet StartSet(const std::string& skinDir) {
  StartedSet set;
  const app::HeadlessResult result =
      app::RunHeadless(skinDir, 0, {}, "miniview", {}, [&set](const app::TForm1& form) {
        set.skin = form.Painel.Picture();
        set.skinPlace = form.Painel.FormRect();
        set.viewport = form.Visor.FormRect();
        set.screen = form.Tela.Picture();
        set.scene = form.Cena.Picture();
        set.sceneWidth = form.Cena.Width();
        set.sceneHeight = form.Cena.Height();
        set.sprite = form.Jog.Picture();
        set.spriteWidth = form.Jog.Width();
        set.spriteHeight = form.Jog.Height();
        set.scrollMode = form.Viewer.ScrollMode;
        set.scrollStep = form.Viewer.ScrollStep;
        set.moveAxes = form.Viewer.MoveAxes;
      });
  // Calling front() on an empty list is undefined, so without a window the size keeps its initial
  // value.
  if (!result.windows.empty()) {
    set.windowWidth = result.windows.front().width;
    set.windowHeight = result.windows.front().height;
  }
  set.region = result.region;
  for (const app::HeadlessBox& box : result.boxes) set.boxes.push_back(box.text);
  return set;
}

}  // namespace skin_tool
