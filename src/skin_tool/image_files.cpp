/*
 * Turns a bitmap and a byte of alpha per pixel into a PNG. The outline's rectangles are first
 * painted into an alpha buffer, which is then merged with the bitmap's colours into one RGBA block
 * that libpng encodes. Writing by path wraps writing to an open stream in an OutputFile, committed
 * only once the encoding has succeeded; each failure found here is thrown as base::Failure with
 * the path in it.
 */
#include "image_files.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "base/failure.h"
#include "base/utf8_path.h"
#include "output_file.h"

namespace skin_tool {
namespace {

// RGBA rows, the alpha from the outline.
std::vector<std::uint8_t> Rgba(const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha) {
  const int width = frame.Width();
  const int height = frame.Height();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = frame.Row(y);
    const bool display = frame.Format() == gfx::PixelFormat::Display;  // B, G, R, 0
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      // Display rows are read directly, blue first; any other format goes through PixelAt.
      const gfx::Colour c = display ? gfx::MakeColour(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]) : frame.PixelAt(x, y);
      rgba[i * 4 + 0] = static_cast<std::uint8_t>(gfx::RedOf(c));
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(gfx::GreenOf(c));
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(gfx::BlueOf(c));
      // Pixels beyond the end of the alpha buffer are opaque, so an empty one gives a fully opaque
      // picture.
      rgba[i * 4 + 3] = i < alpha.size() ? alpha[i] : 255;
    }
  }
  return rgba;
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
  throw base::Failure("Cannot write file " + path + " (" + why + ")");
}

}  // namespace

std::vector<std::uint8_t> AlphaFromRegion(int width, int height, const std::vector<gfx::Rect>* region) {
  // Negative sizes become 0 before they can turn into a huge unsigned count.
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0),
                                  region == nullptr ? 255 : 0);
  if (region == nullptr) return alpha;
  for (const gfx::Rect& run : *region) {
    // Each rectangle is clipped to the picture: one from -5 to 10 across a width of 8 fills
    // columns 0 to 7.
    for (int y = std::max(run.top, 0); y < std::min(run.Bottom(), height); ++y) {
      for (int x = std::max(run.left, 0); x < std::min(run.Right(), width); ++x) {
        alpha[static_cast<std::size_t>(y) * width + x] = 255;
      }
    }
  }
  return alpha;
}

void WritePng(const std::string& path, const gfx::Bitmap& frame, const std::vector<std::uint8_t>& alpha) {
  OutputFile out(path);
  WritePng(out.Stream(), path, frame, alpha);
  // An exception from the encoding skips this line.
  out.Commit();
}

void WritePng(std::FILE* file, const std::string& path, const gfx::Bitmap& frame,
              const std::vector<std::uint8_t>& alpha) {
  if (frame.Empty()) CannotWrite(path, "the window has no pixels");
  const std::vector<std::uint8_t> rgba = Rgba(frame, alpha);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.Width());
  image.height = static_cast<png_uint_32>(frame.Height());
  image.format = PNG_FORMAT_RGBA;
  // A preview: written in a blink rather than squeezed hard.
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr) == 0) {
    const std::string why = image.message;
    // CannotWrite never returns, so the image is released before it.
    png_image_free(&image);
    CannotWrite(path, why);
  }
}

}  // namespace skin_tool
