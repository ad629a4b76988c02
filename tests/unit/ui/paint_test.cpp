// The client surface: the form's colour, the skin at its place, the viewport
// white with the screen picture at its origin, hidden pictures never painted;
// as large as the window's outer size the program last set.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

#include "case_names.h"
#include "core_support.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"

namespace {

using coretest::AssetSet;
using coretest::Program;
using coretest::TempDir;

TEST(Paint, DesignedFormBeforeAnyPictureIsLoaded) {
  TempDir dir;  // nothing in it: the skin is missing
  Program program;
  program.Start(dir.Path());
  ASSERT_EQ(program.os.ErrorBoxes().size(), 1u);
  const gfx::Bitmap expected =
      coretest::ExpectedSurface(290, 334, gfx::Bitmap(), {0, 0}, {60, 28, 100, 118}, gfx::Bitmap());
  EXPECT_TRUE(coretest::SamePixels(program.form->Surface(), expected));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), expected));
}

TEST(Paint, HiddenPicturesAreNotPaintedAndTheScreenSitsInTheViewport) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  dir.Remove("teste.def");  // start-up stops after loading, before shaping
  Program program;
  program.Start(dir.Path());
  // The scene at (10, 195) and the sprite at (115, 195) hold pictures but stay hidden.
  const gfx::Bitmap expected = coretest::ExpectedSurface(290, 334, set.skin, {0, 0}, {60, 28, 20, 16}, set.screen);
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), expected));
}

TEST(Paint, LayoutPlacesTheSkinAndTheViewportClippedToTheWindow) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.layout = coretest::Layout({"4", "3", "50", "40", "0", "0", ".."});
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  ASSERT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(),
                                   coretest::ExpectedSurface(64, 48, set.skin, {4, 3}, {50, 40, 20, 16}, set.screen)));
}

TEST(Paint, EmptyScreenPictureLeavesAWhiteViewportThenShowsFrames) {
  TempDir dir;
  AssetSet set = coretest::SmallSet();
  set.skin = coretest::Gradient(140, 130, 3);
  set.scene = coretest::Solid(100, 100, gfx::MakeColour(0, 90, 0));
  set.layout = coretest::Layout({"0", "0", "8", "6", "0", "0", ".."});
  coretest::WriteAssets(dir, set);
  dir.Write("teste1.bmp", {});
  Program program;
  program.Start(dir.Path());
  ASSERT_TRUE(program.os.ErrorBoxes().empty());
  EXPECT_TRUE(coretest::SamePixels(
      program.os.Shown(), coretest::ExpectedSurface(140, 130, set.skin, {0, 0}, {8, 6, 100, 100}, gfx::Bitmap())));

  program.Tick();
  gfx::Bitmap frame = set.scene;
  frame.FillRect({47, 48, 6, 4}, gfx::MakeColour(255, 255, 0));  // the sprite, centred: (100 - 6) / 2, (100 - 4) / 2
  frame.SetPixel(47, 48, gfx::MakeColour(0, 90, 0));
  EXPECT_TRUE(coretest::SamePixels(program.form->screen.Picture(), frame));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(),
                                   coretest::ExpectedSurface(140, 130, set.skin, {0, 0}, {8, 6, 100, 100}, frame)));
}

// A picture painted at any origin, inside any clip, writes exactly the surface
// pixels that lie in the clip, in the surface and over the picture, whatever
// the int range's ends make of the sums.
struct PlaceCase {
  const char* name;
  gfx::Point origin;
  gfx::Rect clip;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PaintPictureAt : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PaintPictureAt, WritesOnlyTheClippedPixelsOverThePicture) {
  const PlaceCase& c = GetParam();
  const gfx::Bitmap picture = coretest::Gradient(5, 4, 3);
  const gfx::Colour before = 0x123456;
  gfx::Bitmap surface = coretest::Solid(8, 6, before);
  ui::PaintPicture(surface, c.clip, c.origin, picture);

  gfx::Bitmap expected = coretest::Solid(8, 6, before);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::int64_t px = std::int64_t{x} - c.origin.x, py = std::int64_t{y} - c.origin.y;
      const bool inClip = x >= c.clip.left && y >= c.clip.top && x < std::int64_t{c.clip.left} + c.clip.width &&
                          y < std::int64_t{c.clip.top} + c.clip.height;
      if (inClip && px >= 0 && py >= 0 && px < 5 && py < 4)
        expected.SetPixel(x, y, picture.PixelAt(static_cast<int>(px), static_cast<int>(py)));
    }
  }
  EXPECT_TRUE(coretest::SamePixels(surface, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Places, PaintPictureAt,
    ::testing::Values(PlaceCase{"Inside", {1, 1}, {0, 0, 8, 6}}, PlaceCase{"ClipCutsThePicture", {1, 1}, {2, 2, 2, 5}},
                      PlaceCase{"PastTheSurfacesFarCorner", {6, 4}, {0, 0, 8, 6}},
                      PlaceCase{"AboveAndLeftOfTheSurface", {-3, -2}, {0, 0, 8, 6}},
                      PlaceCase{"ClipReachesPastTheSurface", {0, 0}, {-5, -5, 100, 100}},
                      PlaceCase{"OriginAtTheIntRangesEnd", {INT_MAX, INT_MAX}, {0, 0, 8, 6}},
                      PlaceCase{"OriginAtTheIntRangesStart", {INT_MIN, INT_MIN}, {0, 0, 8, 6}},
                      PlaceCase{"HugeClipEndingBeforeTheSurface", {-2, -1}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
                      PlaceCase{"HugeClipOverEverything", {-2, -1}, {-1, -1, INT_MAX, INT_MAX}},
                      PlaceCase{"EmptyClip", {0, 0}, {2, 2, 0, 3}}),
    casenames::ByName());

// A control's place in the form is its parent's place plus its own, held at
// the int range's ends instead of wrapping round.
class NestedForm : public ui::Form {
 public:
  explicit NestedForm(ui::Application& application)
      : ui::Form(application, "Nested", {0, 0, 50, 40}, gfx::kBlack),
        panel(*this, nullptr, "panel", {INT_MAX - 3, INT_MIN + 2, 10, 10}, gfx::kWhite),
        inner(*this, &panel, "inner", {5, -7, 2, 2}) {}
  ui::Panel panel;
  ui::PictureControl inner;
};

TEST(Paint, AControlsPlaceInTheFormIsHeldAtTheIntRangesEnds) {
  platform::fake::FakePlatform os;
  ui::Application application(os);
  NestedForm& form = application.CreateForm<NestedForm>();
  EXPECT_EQ(form.inner.FormRect(), (gfx::Rect{INT_MAX, INT_MIN, 2, 2}));
  form.inner.SetBounds(-4, 3, 2, 2);
  EXPECT_EQ(form.inner.FormRect(), (gfx::Rect{INT_MAX - 7, INT_MIN + 5, 2, 2}));
  application.ShowMainForm();  // painting such places touches nothing outside the surface
  EXPECT_TRUE(coretest::SamePixels(form.Surface(), coretest::Solid(50, 40, gfx::kBlack)));
}

}  // namespace

namespace {

// A backend may hand out a surface of memory it shows from directly (X11's
// shared memory): once the window exists the form paints into that one.
TEST(Paint, OnceTheWindowExistsTheFormPaintsIntoTheSurfaceThePlatformHandsOut) {
  TempDir dir;
  const AssetSet set = coretest::SmallSet();
  coretest::WriteAssets(dir, set);
  Program program;
  program.Start(dir.Path());
  ASSERT_TRUE(program.os.ErrorBoxes().empty());
  // Shaping gave the window the skin's size, and with it a surface of the platform's.
  EXPECT_EQ(program.os.SurfacesCreated(), 1);
  EXPECT_EQ(program.form->Surface().Width(), 64);
  EXPECT_EQ(program.form->Surface().Height(), 48);

  program.Tick();
  program.Tick();
  EXPECT_EQ(program.os.SurfacesCreated(), 1);
  const gfx::Bitmap expected =
      coretest::ExpectedSurface(64, 48, set.skin, {0, 0}, {8, 6, 20, 16}, program.form->screen.Picture());
  EXPECT_TRUE(coretest::SamePixels(program.form->Surface(), expected));
  EXPECT_TRUE(coretest::SamePixels(program.os.Shown(), expected));
}

}  // namespace

namespace {

// A picture whose pixels are the surface's own keeps them only while nothing
// else is painted there: a control painted over it gives it pixels of its own
// first, so what lies over it never becomes part of the picture.
struct CoveredForm : ui::Form {
  explicit CoveredForm(ui::Application& application)
      : ui::Form(application, "Form1", {0, 0, 40, 30}, gfx::kBlack),
        viewport(*this, nullptr, "viewport", {4, 4, 10, 8}, gfx::kWhite),
        picture(*this, &viewport, "picture", {0, 0, 10, 8}),
        cover(*this, nullptr, "cover", {8, 6, 10, 10}, gfx::MakeColour(255, 0, 0), false) {
    // The surface the platform hands out, as start-up's shaping gets it.
    onCreate = [this] { SetOuterSize(40, 30); };
  }
  ui::Panel viewport;
  ui::PictureControl picture;
  ui::Panel cover;
};

TEST(Paint, APictureInTheSurfaceLeavesItBeforeAnotherControlIsPaintedOverIt) {
  platform::fake::FakePlatform os;
  ui::Application application(os);
  CoveredForm& form = application.CreateForm<CoveredForm>();
  application.ShowMainForm();
  const gfx::Colour blue = gfx::MakeColour(0, 0, 255);
  const gfx::Colour green = gfx::MakeColour(0, 255, 0);
  const gfx::Colour red = gfx::MakeColour(255, 0, 0);
  form.picture.SetPicture(coretest::Solid(10, 8, blue));
  // Shown whole with nothing over it, the picture is drawn on in the surface:
  // what is drawn is there before it is shown.
  form.picture.Canvas().FillRect({0, 0, 2, 2}, green);
  EXPECT_EQ(form.Surface().PixelAt(4, 4), green);
  gfx::Bitmap drawn = coretest::Solid(10, 8, blue);
  drawn.FillRect({0, 0, 2, 2}, green);

  form.cover.SetVisible(true);
  EXPECT_EQ(form.Surface().PixelAt(13, 11), red);
  EXPECT_TRUE(coretest::SamePixels(form.picture.Picture(), drawn));
  // Drawn on now, the picture has pixels of its own, and shows only where
  // nothing lies over it once it is shown.
  form.picture.Canvas().FillRect({0, 0, 10, 8}, green);
  EXPECT_EQ(form.Surface().PixelAt(6, 6), blue);
  form.picture.Changed();
  EXPECT_EQ(form.Surface().PixelAt(6, 6), green);
  EXPECT_EQ(form.Surface().PixelAt(13, 11), red);
  EXPECT_TRUE(coretest::SamePixels(form.picture.Picture(), coretest::Solid(10, 8, green)));
  // Nothing over it any more: it is drawn on in the surface again.
  form.cover.SetVisible(false);
  EXPECT_EQ(form.Surface().PixelAt(13, 11), green);
  form.picture.Canvas().FillRect({0, 0, 10, 8}, blue);
  EXPECT_EQ(form.Surface().PixelAt(13, 11), blue);
}

// Moved away, the picture takes its pixels along: its old place is painted
// over without touching them, and it is drawn on at its new place.
TEST(Paint, APictureInTheSurfaceKeepsItsPixelsWhenItsControlMoves) {
  platform::fake::FakePlatform os;
  ui::Application application(os);
  CoveredForm& form = application.CreateForm<CoveredForm>();
  application.ShowMainForm();
  const gfx::Colour blue = gfx::MakeColour(0, 0, 255);
  const gfx::Colour green = gfx::MakeColour(0, 255, 0);
  form.picture.SetPicture(coretest::Solid(10, 8, blue));
  form.picture.Canvas().FillRect({0, 0, 10, 8}, green);
  ASSERT_EQ(form.Surface().PixelAt(4, 4), green);

  form.viewport.SetLeft(24);
  EXPECT_EQ(form.Surface().PixelAt(4, 4), gfx::kBlack);
  EXPECT_TRUE(coretest::SamePixels(form.picture.Picture(), coretest::Solid(10, 8, green)));
  EXPECT_EQ(form.Surface().PixelAt(24, 4), green);
  form.picture.Canvas().FillRect({0, 0, 10, 8}, blue);
  EXPECT_EQ(form.Surface().PixelAt(24, 4), blue);
  EXPECT_EQ(form.Surface().PixelAt(4, 4), gfx::kBlack);
}

// Of two pictures of one kind the later one lies over the earlier: only the
// later one, with nothing over it, is drawn on in the surface; the earlier one
// is drawn on its own pixels and shown under the later one.
struct OverlappingPicturesForm : ui::Form {
  explicit OverlappingPicturesForm(ui::Application& application)
      : ui::Form(application, "Form1", {0, 0, 40, 30}, gfx::kBlack),
        under(*this, nullptr, "under", {2, 2, 10, 8}),
        over(*this, nullptr, "over", {8, 6, 10, 8}) {
    onCreate = [this] { SetOuterSize(40, 30); };
  }
  ui::PictureControl under;
  ui::PictureControl over;
};

TEST(Paint, OnlyTheLaterOfTwoOverlappingPicturesIsDrawnOnInTheSurface) {
  platform::fake::FakePlatform os;
  ui::Application application(os);
  OverlappingPicturesForm& form = application.CreateForm<OverlappingPicturesForm>();
  application.ShowMainForm();
  const gfx::Colour blue = gfx::MakeColour(0, 0, 255);
  const gfx::Colour green = gfx::MakeColour(0, 255, 0);
  const gfx::Colour red = gfx::MakeColour(255, 0, 0);
  form.under.SetPicture(coretest::Solid(10, 8, blue));
  form.over.SetPicture(coretest::Solid(10, 8, blue));

  form.under.Canvas().FillRect({0, 0, 10, 8}, green);
  EXPECT_EQ(form.Surface().PixelAt(2, 2), blue);
  EXPECT_EQ(form.Surface().PixelAt(9, 7), blue);
  form.under.Changed();
  EXPECT_EQ(form.Surface().PixelAt(2, 2), green);
  EXPECT_EQ(form.Surface().PixelAt(9, 7), blue);  // the later picture still over it

  form.over.Canvas().FillRect({0, 0, 10, 8}, red);
  EXPECT_EQ(form.Surface().PixelAt(9, 7), red);
  EXPECT_EQ(form.Surface().PixelAt(2, 2), green);
}

}  // namespace

namespace {

// An 8-bit picture cannot live in the surface. Shown whole with nothing over
// it, and shown since as it is, a copy onto it writes the surface too, as
// painting it would, and showing it then paints nothing; anything else goes
// the way of any picture: drawn on, then painted.
TEST(Paint, ACopyOntoAn8BitPictureShownAloneIsWrittenIntoTheSurfaceAsAPaintWould) {
  platform::fake::FakePlatform os;
  ui::Application application(os);
  CoveredForm& form = application.CreateForm<CoveredForm>();
  application.ShowMainForm();
  const gfx::Colour blue = gfx::MakeColour(0, 0, 255);
  const gfx::Colour red = gfx::MakeColour(255, 0, 0);
  // Entries near the scene's colours, not equal to them: each pixel takes its nearest.
  const std::vector<gfx::Colour> table = {gfx::kBlack, gfx::MakeColour(250, 10, 5), gfx::MakeColour(10, 240, 20),
                                          gfx::MakeColour(0, 5, 250), gfx::kWhite};
  form.picture.SetPicture(gfx::Bitmap(10, 8, gfx::PixelFormat::Indexed8, table));
  gfx::Bitmap scene(16, 8);
  for (int x = 0; x < 16; ++x)
    scene.FillRect({x, 0, 1, 8}, x % 3 == 0   ? gfx::MakeColour(255, 0, 0)
                                 : x % 3 == 1 ? gfx::MakeColour(0, 255, 0)
                                              : blue);
  const auto surfaceShowsPicture = [&form] {
    gfx::Bitmap part(10, 8);
    part.CopyRect({0, 0, 10, 8}, form.Surface(), {4, 4, 10, 8});
    return coretest::SamePixels(part, form.picture.Picture());
  };

  // Before it has been shown whole, the copy is only drawn.
  form.picture.CopyRect({0, 0, 10, 8}, scene, {0, 0, 10, 8});
  EXPECT_EQ(form.Surface().PixelAt(4, 4), gfx::kBlack);
  form.picture.Changed();
  EXPECT_TRUE(surfaceShowsPicture());
  os.HandlePendingEvents();

  // Now the surface takes each copy with the picture: the surface shows it
  // before it is shown, and showing it paints nothing more.
  form.picture.CopyRect({0, 0, 10, 8}, scene, {1, 0, 10, 8});
  EXPECT_EQ(form.Surface().PixelAt(4, 4), table[2]);
  EXPECT_TRUE(surfaceShowsPicture());
  form.picture.KeyedCopy({2, 2, 4, 4}, coretest::Solid(4, 4, gfx::kKeyColour), {0, 0, 4, 4}, gfx::kKeyColour);
  form.picture.KeyedCopy({6, 2, 2, 2}, coretest::Solid(2, 2, gfx::kWhite), {0, 0, 2, 2}, gfx::kKeyColour);
  EXPECT_EQ(form.Surface().PixelAt(10, 6), gfx::kWhite);
  EXPECT_TRUE(surfaceShowsPicture());
  form.picture.Changed({0, 0, 10, 8});
  EXPECT_TRUE(surfaceShowsPicture());
  os.HandlePendingEvents();
  ASSERT_EQ(os.LastPainted().size(), 1u);
  EXPECT_EQ(os.LastPainted()[0], (gfx::Rect{4, 4, 10, 8}));
  EXPECT_EQ(os.Shown().PixelAt(10, 6), gfx::kWhite);

  // Drawn on through its canvas, the picture is painted again when shown,
  // and copies wait for that.
  form.picture.Canvas().FillRect({0, 0, 1, 1}, gfx::kWhite);
  form.picture.CopyRect({5, 0, 5, 8}, scene, {0, 0, 5, 8});
  EXPECT_FALSE(surfaceShowsPicture());
  form.picture.Changed();
  EXPECT_TRUE(surfaceShowsPicture());
  os.HandlePendingEvents();
  EXPECT_EQ(os.Shown().PixelAt(4, 4), gfx::kWhite);

  // With a control over part of it, a copy is only drawn; shown, the cover
  // stays over it.
  form.cover.SetVisible(true);
  form.picture.CopyRect({0, 0, 10, 8}, scene, {2, 0, 10, 8});
  EXPECT_EQ(form.Surface().PixelAt(4, 4), gfx::kWhite);
  form.picture.Changed();
  EXPECT_EQ(form.Surface().PixelAt(4, 4), table[3]);
  EXPECT_EQ(form.Surface().PixelAt(13, 11), red);
  // Uncovered, it is shown whole again before copies reach the surface.
  form.cover.SetVisible(false);
  form.picture.CopyRect({0, 0, 10, 8}, scene, {0, 0, 10, 8});
  EXPECT_EQ(form.Surface().PixelAt(4, 4), table[3]);
  form.picture.Changed();
  EXPECT_TRUE(surfaceShowsPicture());
  form.picture.CopyRect({0, 0, 10, 8}, scene, {1, 0, 10, 8});
  EXPECT_EQ(form.Surface().PixelAt(4, 4), table[2]);
  EXPECT_TRUE(surfaceShowsPicture());
}

}  // namespace
