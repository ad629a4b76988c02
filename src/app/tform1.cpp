#include "app/tform1.h"

#include "app/app_dir.h"
#include "layout/layout_file.h"
#include "layout/str_to_int.h"
#include "skin/window_region.h"
#include "viewport/compose_scene.h"
#include "viewport/draw_keyed.h"
#include "viewport/frame_tick.h"

namespace app {

TForm1::TForm1(ui::Application& application)
    : ui::Form(application, "Form1", {192, 107, 290, 334}, clBtnFace),
      Painel(*this, nullptr, "Painel", {0, 0, 211, 186}),
      Cena(*this, nullptr, "Cena", {10, 195, 100, 100}, false),
      Jog(*this, nullptr, "Jog", {115, 195, 100, 50}, false),
      Visor(*this, nullptr, "Visor", {60, 28, 100, 118}, gfx::kWhite),
      Tela(*this, &Visor, "Tela", {0, 0, 100, 100}),
      Timer1(*this, 33, false) {
  CreateHandler = [this] { FormCreate(); };
  DestroyHandler = [this] { FormDestroy(); };
  Painel.OnMouseDown = [this](platform::MouseButton button, int x, int y) { PainelMouseDown(button, x, y); };
  Painel.OnMouseMove = [this](int x, int y) { PainelMouseMove(x, y); };
  Painel.OnMouseUp = [this](platform::MouseButton button, int x, int y) { PainelMouseUp(button, x, y); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TForm1::FormCreate() {
  // The assets lie beside the executable, wherever the program was started.
  Viewer.AppDir = DirectoryOf(App().ExeName());
  const std::string stem = Viewer.AppDir + Viewer.FilePrefix;

  // The four pictures, each control taking its picture's size. A failure
  // anywhere below stops start-up there: its box is shown and the window opens
  // as far as it got, bordered and without frames.
  Painel.LoadFromFile(stem + "0.bmp");
  Tela.LoadFromFile(stem + "1.bmp");
  Cena.LoadFromFile(stem + "2.bmp");
  Jog.LoadFromFile(stem + "3.bmp");

  // The viewport takes the screen picture's size.
  Visor.SetWidth(Tela.Width());
  Visor.SetHeight(Tela.Height());

  // A white back buffer of the screen's size.
  gfx::Bitmap backBuffer(Tela.Width(), Tela.Height(), gfx::PixelFormat::Display);
  backBuffer.FillRect({0, 0, backBuffer.Width(), backBuffer.Height()});
  Viewer.BackBuffer = std::move(backBuffer);

  // The layout, each line converted and applied before the next is taken, so a
  // bad line keeps what the lines before it set.
  const layout::LineList lines = layout::ReadLayoutLines(stem + ".def");
  Painel.SetLeft(layout::StrToInt(lines.At(0)));
  Painel.SetTop(layout::StrToInt(lines.At(1)));
  Visor.SetLeft(layout::StrToInt(lines.At(2)));
  Visor.SetTop(layout::StrToInt(lines.At(3)));
  Viewer.ScrollStep = layout::StrToInt(lines.At(4));
  Viewer.ScrollMode = static_cast<std::uint8_t>(layout::StrToInt(lines.At(5)));
  Viewer.MoveAxes = lines.At(6);

  // The view starts at the scene's top-left corner.
  Viewer.SceneX = 0;
  Viewer.SceneY = 0;

  // The sprite starts centred in the viewport (dividing toward zero, so a
  // sprite larger than the viewport starts at a small negative place).
  Viewer.SpriteX = (Tela.Width() - Jog.Width()) / 2;
  Viewer.SpriteY = (Tela.Height() - Jog.Height()) / 2;

  // The window takes the skin's outline and loses its border.
  ShapeWindow();

  // Frames from now on; the timer starts only after a whole start-up.
  Timer1.SetEnabled(true);
}

void TForm1::FormDestroy() { Viewer.BackBuffer.reset(); }

void TForm1::ShapeWindow() {
  RemoveBorder();
  const int width = Painel.Width();
  const int height = Painel.Height();
  SetOuterSize(width, height);

  // The outline is taken at the window's corner over the window's whole size.
  // When the skin picture is smaller than that (an empty skin keeps the
  // control's initial size) the part without skin pixels counts as opaque, so
  // no pixel that is not there is ever read.
  const gfx::Bitmap& skin = Painel.Picture();
  if (skin.Width() == width && skin.Height() == height) {
    SetRegion(skin::OpaqueRuns(skin));
    return;
  }
  gfx::Bitmap mask(width, height);
  mask.CopyRect({0, 0, width, height}, skin, {0, 0, width, height});
  SetRegion(skin::OpaqueRuns(mask));
}

void TForm1::DrawKeyed(gfx::Bitmap& Canvas, std::int16_t X, std::int16_t Y, const gfx::Bitmap& Bitmap,
                       std::int16_t SrcLeft, std::int16_t SrcTop, std::int16_t Width,
                       std::int16_t Height) {
  viewport::DrawKeyed(Canvas, X, Y, Bitmap, SrcLeft, SrcTop, Width, Height);
}

void TForm1::ComposeScene() {
  viewport::ComposeScene(Cena.Picture(), *Viewer.BackBuffer, Tela.Width(), Tela.Height(),
                         Viewer.ScrollMode, Viewer.ScrollStep, Viewer.SceneX, Viewer.SceneY);
}

void TForm1::PainelMouseDown(platform::MouseButton /*Button*/, int X, int Y) {
  skin::DragPress(Viewer, X, Y);
}

void TForm1::PainelMouseMove(int X, int Y) {
  const skin::DragStep step = skin::DragMoveTo(Viewer, X, Y, Position());
  if (step.NewLeft) SetPosition(*step.NewLeft, Top());
  if (step.NewTop) SetPosition(Left(), *step.NewTop);
}

void TForm1::PainelMouseUp(platform::MouseButton /*Button*/, int /*X*/, int /*Y*/) {
  skin::DragRelease(Viewer);
}

void TForm1::Timer1Timer() {
  if (!Viewer.BackBuffer) return;  // the timer only starts after a whole start-up
  const viewport::TickSizes sizes{Tela.Width(), Tela.Height(), Cena.Width(),
                                  Cena.Height(), Jog.Width(),  Jog.Height()};
  platform::Platform& os = Platform();
  const viewport::KeyQuery keyHeld = [&os](int key) { return os.KeyHeld(key); };

  // The keys held now: F4/F1 turn the page (page mode only), then the arrow
  // keys move the view (steered view) or the sprite.
  viewport::ApplyPageKeys(Viewer, sizes, keyHeld);
  viewport::ApplyArrowKeys(Viewer, sizes, keyHeld);

  // The scene under the view window into the back buffer; the loops advance.
  ComposeScene();

  // The sprite over it, magenta left out; its place passes as its low 16 bits.
  DrawKeyed(*Viewer.BackBuffer, static_cast<std::int16_t>(Viewer.SpriteX),
            static_cast<std::int16_t>(Viewer.SpriteY), Jog.Picture(), 0, 0,
            static_cast<std::int16_t>(Jog.Width()), static_cast<std::int16_t>(Jog.Height()));

  // The frame into the screen picture, in that picture's own format; the
  // repaint is handled with the window's other events.
  Tela.Canvas().Draw(0, 0, *Viewer.BackBuffer);
  Tela.Changed();

  // While F1 or F4 is held in page mode the pending events run (this frame's
  // repaint, input, even a further tick), then a 300 ms pause, so a held key
  // turns about three pages a second instead of thirty.
  if (viewport::PagePauseWanted(Viewer, keyHeld)) {
    os.HandlePendingEvents();
    os.Sleep(viewport::kPagePauseMs);
  }
}

}  // namespace app
