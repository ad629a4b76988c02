// bmp2ppm FILE: decodes a BMP file with the program's reader and writes the
// picture, in the display format, as a binary PPM (P6) on standard output.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/failure.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bmp2ppm FILE.bmp > FILE.ppm\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "Cannot open file " << argv[1] << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const gfx::Bitmap picture = gfx::ReadBmp(bytes).ToDisplay();
    const std::string header =
        "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
    std::fwrite(header.data(), 1, header.size(), stdout);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const gfx::Colour c = picture.PixelAt(x, y);
        row[3 * x] = static_cast<std::uint8_t>(gfx::RedOf(c));
        row[3 * x + 1] = static_cast<std::uint8_t>(gfx::GreenOf(c));
        row[3 * x + 2] = static_cast<std::uint8_t>(gfx::BlueOf(c));
      }
      std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const base::Failure& failure) {
    std::cerr << failure.what() << "\n";
    return 1;
  }
}
