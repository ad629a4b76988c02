/*
 * Gathers what a started session holds into one plain struct: places, sizes, viewer state and box
 * texts by value, the pictures as pointers into the session's form.
 */
#include "started_set.h"

#include "app/headless_session.h"
#include "app/tform1.h"

namespace skin_tool {

StartedSet StartedSetOf(const app::HeadlessSession& session) {
  StartedSet set;
  const app::TForm1& form = session.Form();
  // The form must stay a reference: pointers into a local copy would dangle on return.
  set.skin = &form.skin.Picture();
  set.skinPlace = form.skin.FormRect();
  set.viewport = form.viewport.FormRect();
  set.screen = &form.screen.Picture();
  set.scene = &form.scene.Picture();
  set.sceneWidth = form.scene.Width();
  set.sceneHeight = form.scene.Height();
  set.sprite = &form.sprite.Picture();
  set.spriteWidth = form.sprite.Width();
  set.spriteHeight = form.sprite.Height();
  set.scrollMode = form.viewer.scrollMode;
  set.scrollStep = form.viewer.scrollStep;
  set.axes = form.viewer.moveAxes;
  set.windowWidth = session.Window().width;
  set.windowHeight = session.Window().height;
  set.region = session.Region();
  // An empty list is what lets CheckFiles go on to WarningsFor.
  for (const app::HeadlessBox& box : session.Boxes()) set.boxes.push_back(box.text);
  return set;
}

}  // namespace skin_tool
