// import of GIF (through giflib): a single picture with its transparent index
// cut away in the skin and the sprite, its frame placed on the screen it
// declares; an animated GIF refused as an animated WebP is. The fixtures are
// encoded here with giflib's own writer.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command.h"
#include "command_run.h"
#include "core_support.h"
#include "gfx/bmp_reader.h"
#include "platform/file_bytes.h"

namespace {

int WriteBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

const GifColorType kTable[4] = {{10, 20, 30}, {200, 100, 50}, {0, 0, 0}, {255, 0, 255}};

// A screen of width x height; each frame a rectangle at left, top, its pixels
// index (x + y) % 4; index 2 transparent when asked.
struct Frame {
  int left, top, width, height;
};

std::vector<std::uint8_t> WriteGif(int width, int height, const std::vector<Frame>& frames, bool transparent) {
  std::vector<std::uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteBytes, &error);
  EXPECT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(4, kTable);
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
  for (const Frame& f : frames) {
    GraphicsControlBlock control{};
    control.TransparentColor = transparent ? 2 : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr), GIF_OK);
    std::vector<GifPixelType> row(static_cast<std::size_t>(f.width));
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>((x + y) % 4);
      EXPECT_EQ(EGifPutLine(gif, row.data(), f.width), GIF_OK);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

using GifImport = commandtest::CommandRun;

GifImport Import(const std::vector<std::string>& args) { return commandtest::RunCommand("import", args); }

// What the rules make of each pixel of the screen: the frame's colours, the
// transparent index and what lies outside the frame cut away (magenta), an
// opaque exact magenta moved off it.
gfx::Colour Expected(int x, int y, const Frame& f, bool transparent) {
  if (x < f.left || y < f.top || x >= f.left + f.width || y >= f.top + f.height) return gfx::kKeyColour;
  const int index = (x - f.left + y - f.top) % 4;
  if (transparent && index == 2) return gfx::kKeyColour;
  const GifColorType c = kTable[index];
  const gfx::Colour colour = gfx::MakeColour(c.Red, c.Green, c.Blue);
  return colour == gfx::kKeyColour ? gfx::MakeColour(255, 0, 254) : colour;
}

TEST(ImportOfGif, ASinglePictureKeepsItsTransparencyAndItsPlace) {
  struct Case {
    const char* name;
    Frame frame;
    bool transparent;
  };
  for (const Case& c : {Case{"whole_screen_transparent_index", {0, 0, 13, 9}, true},
                        Case{"frame_inside_the_screen", {3, 2, 7, 5}, false}}) {
    coretest::TempDir work;
    work.Write("sprite.gif", WriteGif(13, 9, {c.frame}, c.transparent));
    const GifImport run = Import({work.Path() + "set", "--sprite", work.Path() + "sprite.gif"});
    ASSERT_NE(run.status, skin_tool::kExitUsage) << c.name << ": " << run.error;
    const gfx::Bitmap written = gfx::ReadBmp(platform::ReadFileBytes(work.Path() + "set/teste3.bmp"));
    ASSERT_EQ(written.Width(), 13) << c.name;
    ASSERT_EQ(written.Height(), 9) << c.name;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 13; ++x) {
        ASSERT_EQ(written.PixelAt(x, y), Expected(x, y, c.frame, c.transparent)) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(ImportOfGif, AnAnimatedOneIsRefusedLikeAnAnimatedWebp) {
  coretest::TempDir work;
  work.Write("moving.gif", WriteGif(8, 8, {{0, 0, 8, 8}, {0, 0, 8, 8}}, false));
  const GifImport run = Import({work.Path() + "set", "--scene", work.Path() + "moving.gif"});
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_NE(run.error.find("moving.gif: cannot read it as GIF: an animated GIF; import takes a still picture"),
            std::string::npos)
      << run.error;
  EXPECT_FALSE(std::filesystem::exists(work.Path() + "set"));
}

TEST(ImportOfGif, ADamagedOneIsRefused) {
  coretest::TempDir work;
  std::vector<std::uint8_t> gif = WriteGif(8, 8, {{0, 0, 8, 8}}, false);
  gif.resize(16);
  work.Write("cut.gif", gif);
  const GifImport run = Import({work.Path() + "set", "--scene", work.Path() + "cut.gif"});
  EXPECT_EQ(run.status, skin_tool::kExitUsage);
  EXPECT_NE(run.error.find("cut.gif: cannot read it as GIF: "), std::string::npos) << run.error;
}

}  // namespace
