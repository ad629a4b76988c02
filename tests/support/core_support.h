#pragma once
// Shared helpers of the core tests: tiny BMP files written by a test-only writer,
// asset folders in a temporary directory, the program started on the fake
// backend, and pixel-for-pixel comparison of pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "gfx/bitmap.h"
#include "fake_platform.h"
#include "ui/application.h"

namespace coretest {

// A 24-bit bottom-up BMP of the picture's display colours.
std::vector<std::uint8_t> Bmp24(const gfx::Bitmap& picture);
// An 8-bit BMP with a colour table; indices row by row from the top.
std::vector<std::uint8_t> Bmp8(int width, int height, const std::vector<gfx::Colour>& palette,
                               const std::vector<std::uint8_t>& indices);

gfx::Bitmap Solid(int width, int height, gfx::Colour colour);
// A picture whose every pixel has a colour of its own (so misplaced copies show).
gfx::Bitmap Gradient(int width, int height, unsigned seed);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder, ending with a separator.
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  void WriteText(const std::string& name, const std::string& text) const;
  void Remove(const std::string& name) const;

 private:
  std::string path_;
};

struct AssetSet {
  gfx::Bitmap skin;
  gfx::Bitmap screen;
  gfx::Bitmap scene;
  gfx::Bitmap sprite;
  std::string layout;
};

// A small complete set: a 64 x 48 skin with a magenta top-left corner, a
// 20 x 16 screen, a 60 x 16 scene, a 6 x 4 sprite with a magenta pixel, and a
// layout placing the skin at 0, 0 and the viewport at 8, 6, step 3, mode 1,
// axes "xx".
AssetSet SmallSet();
void WriteAssets(const TempDir& dir, const AssetSet& set);
std::string Layout(const std::vector<std::string>& lines);

// The program on the fake backend.
struct Program {
  platform::fake::FakePlatform os;
  std::unique_ptr<ui::Application> application;
  app::TForm1* form = nullptr;

  // Start-up as the entry does it (app::StartProgram), then the window shown
  // and its first paint: from dir + exeName, or from what os was told already.
  void Start(const std::string& dir, const std::string& exeName = "miniview");
  void StartHere();
  app::ViewerState& Viewer() { return form->viewer; }
  // One timer tick and the events after it.
  void Tick() { os.RunUntilNextTick(); }
  bool CallsEmpty(platform::fake::CallKind kind) const { return os.CallsOf(kind).empty(); }
  // The calls of these kinds only, described, in order.
  std::vector<std::string> Log(const std::vector<platform::fake::CallKind>& kinds) const;
};

// The frame a complete start-up would show before its first tick: the form's
// colour, the skin at its place, then the viewport (white) with the screen
// picture at its origin. Hidden controls are not painted.
gfx::Bitmap ExpectedSurface(int width, int height, const gfx::Bitmap& skin, gfx::Point skinAt, gfx::Rect viewport,
                            const gfx::Bitmap& screen);

::testing::AssertionResult SamePixels(const gfx::Bitmap& actual, const gfx::Bitmap& expected);

}  // namespace coretest
