#include "app/tform1.h"

#include "app/set_files.h"
#include "base/path_parts.h"
#include "layout/layout_file.h"
#include "layout/str_to_int.h"
#include "skin/window_region.h"
#include "viewport/back_buffer.h"
#include "viewport/frame_tick.h"

namespace app {

TForm1::TForm1(ui::Application& application)
    : ui::Form(application, "Form1", {192, 107, 290, 334}, kButtonFace),
      skin(*this, nullptr, "skin", {0, 0, 211, 186}),
      scene(*this, nullptr, "scene", {10, 195, 100, 100}, false),
      sprite(*this, nullptr, "sprite", {115, 195, 100, 50}, false),
      viewport(*this, nullptr, "viewport", {60, 28, 100, 118}, gfx::kWhite),
      screen(*this, &viewport, "screen", {0, 0, 100, 100}),
      frameTimer(*this, 33, false),
      frames_(screen, scene, sprite, viewer.backBuffer, viewer.scrollMode) {
  onCreate = [this] { FormCreate(); };
  onDestroy = [this] { FormDestroy(); };
  onSeenAgain = [this] { FrameSeenAgain(); };
  skin.onMouseDown = [this](platform::MouseButton button, int x, int y) { SkinMouseDown(button, x, y); };
  skin.onMouseMove = [this](int x, int y) { SkinMouseMove(x, y); };
  skin.onMouseUp = [this](platform::MouseButton button, int x, int y) { SkinMouseUp(button, x, y); };
  frameTimer.onTimer = [this] { FrameTimerTick(); };
}

void TForm1::FormCreate() {
  // The assets lie beside the executable, wherever the program was started.
  viewer.appDir = base::DirectoryOf(App().ExeName());
  const auto path = [this](AssetFile file) { return viewer.appDir + AssetFileName(file); };

  // The four pictures, each control taking its picture's size. A failure
  // anywhere below stops start-up there: its box is shown and the window opens
  // as far as it got, bordered and without frames.
  skin.LoadFromFile(path(AssetFile::Skin));
  screen.LoadFromFile(path(AssetFile::Screen));
  scene.LoadFromFile(path(AssetFile::Scene));
  sprite.LoadFromFile(path(AssetFile::Sprite));

  // The viewport takes the screen picture's size.
  viewport.SetWidth(screen.Width());
  viewport.SetHeight(screen.Height());

  // A white back buffer of the screen's size.
  viewer.backBuffer = viewport::MakeBackBuffer(screen.Width(), screen.Height(), screen.Picture());
  // The scene and the sprite go into every frame: converted once here to the
  // frames' display pixels (a 24-bit scene grows by a third), each frame
  // copies them as whole rows instead of converting them again.
  if (viewport::ComposesInDisplayPixels(screen.Picture())) {
    scene.KeepInDisplayFormat();
    sprite.KeepInDisplayFormat();
  }

  // The layout, each line converted and applied before the next is taken, so a
  // bad line keeps what the lines before it set.
  const layout::LineList lines = layout::LayoutLines(*Platform().ReadFile(path(AssetFile::Layout)));
  const auto line = [&lines](LayoutLine which) { return lines.At(IndexOf(which)); };
  skin.SetLeft(layout::StrToInt(line(LayoutLine::SkinLeft)));
  skin.SetTop(layout::StrToInt(line(LayoutLine::SkinTop)));
  viewport.SetLeft(layout::StrToInt(line(LayoutLine::ViewportLeft)));
  viewport.SetTop(layout::StrToInt(line(LayoutLine::ViewportTop)));
  viewer.scrollStep = layout::StrToInt(line(LayoutLine::ScrollStep));
  // The scroll mode keeps the low 8 bits of its line: 257 is a horizontal
  // loop, -1 (255) a fixed view.
  viewer.scrollMode =
      static_cast<viewport::ScrollMode>(static_cast<std::uint8_t>(layout::StrToInt(line(LayoutLine::ScrollMode))));
  viewer.moveAxes = layout::ParseArrowAxes(line(LayoutLine::ArrowAxes));

  // The view starts at the scene's top-left corner.
  viewer.sceneX = 0;
  viewer.sceneY = 0;

  // The sprite starts centred in the viewport (dividing toward zero, so a
  // sprite larger than the viewport starts at a small negative place).
  viewer.spriteX = (screen.Width() - sprite.Width()) / 2;
  viewer.spriteY = (screen.Height() - sprite.Height()) / 2;

  // The window takes the skin's outline and loses its border.
  ShapeWindow();

  // Frames from now on; the timer starts only after a whole start-up.
  frameTimer.SetEnabled(true);
}

void TForm1::FormDestroy() { viewer.backBuffer.reset(); }

void TForm1::ShapeWindow() {
  RemoveBorder();
  const int width = skin.Width();
  const int height = skin.Height();

  // The mask is complete before the size is set and the region's rectangles
  // are built after it, so a failure while making the mask leaves the window
  // borderless at its designed size, and one while building the rectangles
  // leaves it at the skin's size with no region. The outline is taken at the
  // window's corner over the window's whole size; where the skin picture has
  // no pixels (an empty skin keeps the control's initial size) the mask is
  // opaque, so no pixel that is not there is ever read.
  const gfx::Bitmap mask = skin::MakeMask(skin.Picture(), width, height);
  SetOuterSize(width, height);
  SetRegion(skin::MaskRuns(mask));
}

void TForm1::SkinMouseDown(platform::MouseButton /*button*/, int x, int y) { skin::DragPress(viewer, x, y); }

void TForm1::SkinMouseMove(int x, int y) {
  const skin::DragStep step = skin::DragMoveTo(viewer, x, y, Position());
  if (step.newLeft) SetPosition(*step.newLeft, Top());
  if (step.newTop) SetPosition(Left(), *step.newTop);
}

void TForm1::SkinMouseUp(platform::MouseButton /*button*/, int /*x*/, int /*y*/) { skin::DragRelease(viewer); }

void TForm1::FrameTimerTick() {
  if (!viewer.backBuffer) return;  // the timer only starts after a whole start-up
  const viewport::TickSizes sizes{screen.Width(), screen.Height(), scene.Width(),
                                  scene.Height(), sprite.Width(),  sprite.Height()};
  platform::Platform& os = Platform();
  const viewport::KeyQuery keyHeld = [&os](int key) { return os.KeyHeld(key); };

  // The keys held now: F4/F1 turn the page (page mode only), then the arrow
  // keys move the view (steered view) or the sprite.
  viewport::ApplyPageKeys(viewer, sizes, keyHeld);
  viewport::ApplyArrowKeys(viewer, sizes, keyHeld);

  // The scene under the view window into the back buffer, then the loops move
  // the view on for the next frame, then the sprite over the scene and the
  // frame shown. Only a frame that differs from the one on screen is made,
  // and it is shown only when the window can be seen.
  const FramePresenter::TickFrame frame =
      frames_.ComposeScene({viewer.sceneX, viewer.sceneY, viewer.spriteX, viewer.spriteY}, Seen());
  viewport::AdvanceLoop(viewer, sizes);
  frames_.Finish(frame);

  // While F1 or F4 is held in page mode the pending events run (this frame's
  // repaint, input, even a further tick), then a 300 ms pause, so a held key
  // turns about three pages a second instead of thirty.
  if (viewport::PagePauseWanted(viewer, keyHeld)) {
    os.HandlePendingEvents();
    os.Sleep(viewport::kPagePauseMs);
  }
}

void TForm1::FrameSeenAgain() { frames_.ShowOwed(); }

}  // namespace app
