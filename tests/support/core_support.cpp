/*
 * Makes the inputs of a test and the picture it should lead to, both independent of the program's
 * own drawing. A test usually fills an AssetSet, writes it into a TempDir with WriteAssets, passes
 * that folder's path to Program::Start and compares the pixels shown with ExpectedSurface through
 * SamePixels. The folder lives as long as its TempDir object. Paths are joined by plain
 * concatenation throughout, so they depend on the separator that ends TempDir's path.
 */
#include "core_support.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/program_start.h"
#include "bmp_file.h"

namespace coretest {

std::vector<std::uint8_t> Bmp24(const gfx::Bitmap& picture) {
  return bmpfile::Rgb24(picture.Width(), picture.Height(), [&picture](int x, int y) { return picture.PixelAt(x, y); });
}

std::vector<std::uint8_t> Bmp8(int width, int height, const std::vector<gfx::Colour>& palette,
                               const std::vector<std::uint8_t>& indices) {
  // The top row comes first: with width 20, pixel (3, 2) is read from indices[43]. Nothing checks
  // the length, so indices must hold at least width * height entries.
  return bmpfile::Indexed8(width, height, palette, [&](int x, int y) {
    return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  });
}

gfx::Bitmap Solid(int width, int height, gfx::Colour colour) {
  gfx::Bitmap b(width, height);
  b.FillRect({0, 0, width, height}, colour);
  return b;
}

// Red gives x modulo 64, green y modulo 127 and blue x + y modulo 128, so colours stay distinct up
// to 128 x 127 pixels and repeat beyond that. With seed 7, pixel (1, 2) gets red 11, green 24 and
// blue 27.
gfx::Bitmap Gradient(int width, int height, unsigned seed) {
  gfx::Bitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Never magenta: the green channel is kept above zero.
      b.SetPixel(x, y,
                 gfx::MakeColour((static_cast<unsigned>(x) * 4 + seed) & 0xFF,
                                 1 + ((static_cast<unsigned>(y) * 8 + seed) % 254),
                                 (static_cast<unsigned>(x + y) * 2 + seed * 3) & 0xFF));
    }
  }
  return b;
}

TempDir::TempDir() {
  // Shared by all TempDir objects of the process; being atomic, it gives each attempt a new number
  // even from several threads.
  static std::atomic<int> counter{0};
  // Test processes run side by side, and under Wine two of them can read the
  // same clock tick: a folder only counts as ours when this call made it.
  static const unsigned processPart = std::random_device{}();
  std::filesystem::path path;
  // create_directory returns false when the folder exists already, and the next round tries
  // another name. Other errors throw, so they cannot keep the loop going.
  do {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = std::filesystem::temp_directory_path() / ("miniview-core-" + std::to_string(stamp) + "-" +
                                                     std::to_string(processPart) + "-" + std::to_string(counter++));
  } while (!std::filesystem::create_directory(path));
  path_ = path.generic_string() + "/";
}

// Uses the overload that reports through an error code, because an exception leaving a destructor
// would end the test process.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

// An existing file of that name is replaced, so a test can write a whole set first and then swap a
// single picture.
void TempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream out(path_ + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps the "\r\n" made by Layout as it is; text mode on Windows would write "\r\r\n".
void TempDir::WriteText(const std::string& name, const std::string& text) const {
  std::ofstream out(path_ + name, std::ios::binary);
  out << text;
}

void TempDir::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(path_ + name), ignored);
}

AssetSet SmallSet() {
  AssetSet set;
  set.skin = Gradient(64, 48, 7);
  // The magenta corner is a staircase of 5, 4 and 3 pixels in rows 0 to 2.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5 - y; ++x) set.skin.SetPixel(x, y, gfx::kKeyColour);
  }
  set.screen = Solid(20, 16, gfx::MakeColour(0, 0, 128));
  set.scene = Gradient(60, 16, 40);
  set.sprite = Solid(6, 4, gfx::MakeColour(255, 255, 0));
  set.sprite.SetPixel(0, 0, gfx::kKeyColour);
  set.layout = Layout({"0", "0", "8", "6", "3", "1", "xx"});
  return set;
}

void WriteAssets(const TempDir& dir, const AssetSet& set) {
  dir.Write("teste0.bmp", Bmp24(set.skin));
  dir.Write("teste1.bmp", Bmp24(set.screen));
  dir.Write("teste2.bmp", Bmp24(set.scene));
  dir.Write("teste3.bmp", Bmp24(set.sprite));
  dir.WriteText("teste.def", set.layout);
}

// The last line gets its line end too: {"0", "xx"} becomes "0\r\nxx\r\n", and an empty list gives
// an empty text.
std::string Layout(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void Program::Start(const std::string& dir, const std::string& exeName) {
  os.SetExecutablePath(dir + exeName);
  StartHere();
}

// os is declared before application in Program, so it is destroyed after it; keep that order, as
// the application is started on os. Delivering the pending events last lets a test look at the
// window straight after the start.
void Program::StartHere() {
  app::StartedProgram program = app::StartProgram(os);
  application = std::move(program.application);
  form = program.form;
  os.DeliverPendingEvents();
}

// The calls form the outer loop, so the result follows the order in which they were made, not the
// order of kinds. A kind listed twice gives its calls twice.
std::vector<std::string> Program::Log(const std::vector<platform::fake::CallKind>& kinds) const {
  std::vector<std::string> result;
  for (const platform::fake::Call& call : os.Calls()) {
    for (const platform::fake::CallKind kind : kinds) {
      if (call.kind == kind) result.push_back(platform::fake::Describe(call));
    }
  }
  return result;
}

// Painted from back to front, so the viewport covers the skin. Both are cut to the surface, and
// magenta skin pixels are copied like any others.
gfx::Bitmap ExpectedSurface(int width, int height, const gfx::Bitmap& skin, gfx::Point skinAt, gfx::Rect viewport,
                            const gfx::Bitmap& screen) {
  gfx::Bitmap expected = Solid(width, height, app::kButtonFace);
  for (int y = 0; y < skin.Height(); ++y) {
    for (int x = 0; x < skin.Width(); ++x) {
      const int sx = skinAt.x + x;
      const int sy = skinAt.y + y;
      if (sx >= 0 && sy >= 0 && sx < width && sy < height) expected.SetPixel(sx, sy, skin.PixelAt(x, y));
    }
  }
  for (int y = 0; y < viewport.height; ++y) {
    for (int x = 0; x < viewport.width; ++x) {
      const int sx = viewport.left + x;
      const int sy = viewport.top + y;
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
      // x and y count from the viewport's corner: with the viewport at 8, 6, screen pixel (0, 0)
      // lands on (8, 6). Where the viewport is larger than the screen picture, the rest is white.
      const bool onScreen = x < screen.Width() && y < screen.Height();
      expected.SetPixel(sx, sy, onScreen ? screen.PixelAt(x, y) : gfx::kWhite);
    }
  }
  return expected;
}

::testing::AssertionResult SamePixels(const gfx::Bitmap& actual, const gfx::Bitmap& expected) {
  // Sizes must agree first, since the loops below use the same coordinates for both pictures.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                         << expected.Width() << "x" << expected.Height();
  }
  int differing = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.PixelAt(x, y) == expected.PixelAt(x, y)) continue;
      // The count goes on over the whole picture, but only the first difference is spelled out,
      // which keeps the message short.
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): %06X, expected %06X", x, y,
                      static_cast<unsigned>(actual.PixelAt(x, y)), static_cast<unsigned>(expected.PixelAt(x, y)));
        first << text;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, " << first.str();
}

}  // namespace coretest
