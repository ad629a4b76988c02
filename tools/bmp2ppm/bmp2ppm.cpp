// bmp2ppm FILE: decodes a BMP file with the program's reader and writes the
// picture, in the display format, as a binary PPM (P6) on standard output.
// The picture is converted one row at a time, so the file's bytes and the
// picture in its own format are all it holds at once.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/file_bytes.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bmp2ppm FILE.bmp > FILE.ppm\n";
    return 2;
  }
  try {
    const gfx::Bitmap picture = gfx::ReadBmp(platform::ReadFileBytes(argv[1]));
    const std::string header =
        "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
    std::fwrite(header.data(), 1, header.size(), stdout);
    const int width = picture.Width();
    gfx::Bitmap displayRow(width, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
      displayRow.CopyRect({0, 0, width, 1}, picture, {0, y, width, 1});
      const std::uint8_t* p = displayRow.Row(0);
      for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        out[3 * x] = p[4 * x + 2];
        out[3 * x + 1] = p[4 * x + 1];
        out[3 * x + 2] = p[4 * x];
      }
      if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const base::Failure& failure) {
    std::cerr << failure.what() << "\n";
    return 1;
  }
}
