#include "app/tform1.h"

#include "app/app_dir.h"
#include "app/set_files.h"
#include "layout/layout_file.h"
#include "layout/str_to_int.h"
#include "skin/window_region.h"
#include "viewport/back_buffer.h"
#include "viewport/compose_scene.h"
#include "viewport/draw_keyed.h"
#include "viewport/frame_tick.h"

namespace app {

TForm1::TForm1(ui::Application& application)
    : ui::Form(application, "Form1", {192, 107, 290, 334}, kButtonFace),
      skin(*this, nullptr, "skin", {0, 0, 211, 186}),
      scene(*this, nullptr, "scene", {10, 195, 100, 100}, false),
      sprite(*this, nullptr, "sprite", {115, 195, 100, 50}, false),
      viewport(*this, nullptr, "viewport", {60, 28, 100, 118}, gfx::kWhite),
      screen(*this, &viewport, "screen", {0, 0, 100, 100}),
      frameTimer(*this, 33, false) {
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
  viewer.appDir = DirectoryOf(App().ExeName());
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

  // The layout, each line converted and applied before the next is taken, so a
  // bad line keeps what the lines before it set.
  const layout::LineList lines = layout::LayoutLines(Platform().ReadFile(path(AssetFile::Layout)));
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

void TForm1::DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture,
                       std::int16_t srcLeft, std::int16_t srcTop, std::int16_t width,
                       std::int16_t height) {
  viewport::DrawKeyed(target, x, y, picture, srcLeft, srcTop, width, height);
}

void TForm1::ComposeScene(int sceneX, int sceneY) {
  viewport::ComposeScene(scene.Picture(), *viewer.backBuffer, screen.Width(), screen.Height(),
                         viewer.scrollMode, sceneX, sceneY);
}

void TForm1::SkinMouseDown(platform::MouseButton /*button*/, int x, int y) {
  skin::DragPress(viewer, x, y);
}

void TForm1::SkinMouseMove(int x, int y) {
  const skin::DragStep step = skin::DragMoveTo(viewer, x, y, Position());
  if (step.newLeft) SetPosition(*step.newLeft, Top());
  if (step.newTop) SetPosition(Left(), *step.newTop);
}

void TForm1::SkinMouseUp(platform::MouseButton /*button*/, int /*x*/, int /*y*/) {
  skin::DragRelease(viewer);
}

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

  // The frame is made only when it differs from the one on screen, and shown
  // only when the window can be seen.
  const viewport::FrameInputs next = FrameInputsAt(viewer.sceneX, viewer.sceneY, viewer.spriteX, viewer.spriteY);
  const gfx::Size target{viewer.backBuffer->Width(), viewer.backBuffer->Height()};
  const viewport::ScenePlan plan = viewport::PlanScene({scene.Width(), scene.Height()}, screen.Width(),
                                                       screen.Height(), target, viewer.scrollMode,
                                                       viewer.sceneX, viewer.sceneY);
  const bool covers = viewport::CoversView(plan, target);
  const viewport::FrameAction action = frames_.Decide(next, Seen(), covers);
  const bool draw = action == viewport::FrameAction::Make || action == viewport::FrameAction::Compose;

  // The scene under the view window into the back buffer, then the loops move
  // the view on for the next frame.
  if (draw) {
    // A frame that keeps pixels of the frames before it needs the last of
    // them in the back buffer, also one the hidden window still owes.
    const std::optional<viewport::FrameRecord::Debt> owed = frames_.Owing();
    frames_.Forget();
    PlaceBackBuffer();
    if (!covers && owed && !owed->composed) {
      ComposeScene(owed->inputs.sceneX, owed->inputs.sceneY);
      DrawSprite(owed->inputs.spriteX, owed->inputs.spriteY);
    }
    ComposeScene(next.sceneX, next.sceneY);
  }
  viewport::AdvanceLoop(viewer, sizes);

  // The sprite over it, magenta left out; then the frame into the screen
  // picture, in that picture's own format, the repaint handled with the
  // window's other events.
  if (draw) DrawSprite(next.spriteX, next.spriteY);
  const viewport::FrameInputs after = FrameInputsAt(next.sceneX, next.sceneY, next.spriteX, next.spriteY);
  switch (action) {
    case viewport::FrameAction::Make:
      ShowFrame();
      frames_.Shown(FrameInputsAt(next.sceneX, next.sceneY, next.spriteX, next.spriteY));
      break;
    case viewport::FrameAction::Compose: frames_.Owed(next, true, after); break;
    case viewport::FrameAction::Owe: frames_.Owed(next, false, after); break;
    case viewport::FrameAction::Keep: break;
  }

  // While F1 or F4 is held in page mode the pending events run (this frame's
  // repaint, input, even a further tick), then a 300 ms pause, so a held key
  // turns about three pages a second instead of thirty.
  if (viewport::PagePauseWanted(viewer, keyHeld)) {
    os.HandlePendingEvents();
    os.Sleep(viewport::kPagePauseMs);
  }
}

void TForm1::FrameSeenAgain() {
  if (!viewer.backBuffer || !frames_.Owing()) return;
  const viewport::FrameRecord::Debt debt = *frames_.Owing();
  const viewport::FrameInputs& at = debt.inputs;
  frames_.Forget();
  if (!debt.composed) {
    PlaceBackBuffer();
    ComposeScene(at.sceneX, at.sceneY);
    DrawSprite(at.spriteX, at.spriteY);
  }
  ShowFrame();
  frames_.Shown(FrameInputsAt(at.sceneX, at.sceneY, at.spriteX, at.spriteY));
}

viewport::FrameInputs TForm1::FrameInputsAt(int sceneX, int sceneY, int spriteX, int spriteY) const {
  return {sceneX, sceneY, spriteX, spriteY, viewer.backBuffer ? viewer.backBuffer->Stamp() : 0,
          screen.Picture().Stamp()};
}

void TForm1::PlaceBackBuffer() {
  // A screen picture that holds every colour lives in the surface, when it is
  // shown whole with nothing over it: the frame is composed straight into
  // what the window shows.
  const bool inSurface = screen.MoveIntoSurface();
  if (viewer.backBuffer->SharesPixelsWith(screen.Picture())) return;
  if (!inSurface && !viewport::KeepsDrawnPixels(screen.Picture())) return;
  // The frames so far left their pixels in the back buffer; they go into the
  // screen picture as showing them would put them there, and from now on the
  // screen picture's pixels are the back buffer.
  gfx::Bitmap& picture = screen.SharedCanvas();
  picture.Draw(0, 0, *viewer.backBuffer);
  std::optional<gfx::Bitmap> shared = picture.SharedPart({0, 0, picture.Width(), picture.Height()});
  if (shared && shared->Width() == viewer.backBuffer->Width() && shared->Height() == viewer.backBuffer->Height())
    viewer.backBuffer = std::move(shared);
}

void TForm1::DrawSprite(int spriteX, int spriteY) {
  // Its place passes as its low 16 bits.
  DrawKeyed(*viewer.backBuffer, static_cast<std::int16_t>(spriteX), static_cast<std::int16_t>(spriteY),
            sprite.Picture(), 0, 0, static_cast<std::int16_t>(sprite.Width()),
            static_cast<std::int16_t>(sprite.Height()));
}

void TForm1::ShowFrame() {
  // Nothing to copy when the back buffer is the screen picture's own pixels.
  screen.Canvas().Draw(0, 0, *viewer.backBuffer);
  screen.Changed();
}

}  // namespace app
