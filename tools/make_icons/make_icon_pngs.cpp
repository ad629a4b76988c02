// make_icon_pngs OUT_DIR: the program's icon for the hicolor theme,
// OUT_DIR/<size>x<size>/apps/miniview.png at every usual size.
#include <png.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "icon_art.h"

namespace {

// Closes the file when WritePng is left by an exception. After a normal run release() has emptied
// the unique_ptr, so this isn't called.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

void WritePng(const std::string& path, const icons::IconImage& image) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  // libpng's simplified API: no longjmp to guard against.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.size);
  png.height = static_cast<png_uint_32>(image.size);
  png.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba;
  rgba.reserve(image.argb.size() * 4);
  // Alpha sits in the top byte of each value, while PNG_FORMAT_RGBA wants the bytes in memory as
  // R, G, B, A: 0x80FF4020 becomes FF 40 20 80.
  for (std::uint32_t p : image.argb) {
    rgba.push_back(static_cast<png_byte>(p >> 16));
    rgba.push_back(static_cast<png_byte>(p >> 8));
    rgba.push_back(static_cast<png_byte>(p));
    rgba.push_back(static_cast<png_byte>(p >> 24));
  }
  // The zeros mean no conversion to 8 bits and tightly packed rows, so argb must hold size x size
  // pixels.
  if (!png_image_write_to_stdio(&png, file.get(), 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path + ": " + png.message);
  // Closed by hand because buffered bytes may reach the disk only now, and a failure must be
  // reported. release() comes first so that the deleter can't close the file again.
  if (std::fclose(file.release()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icon_pngs OUT_DIR\n";
    return 2;
  }
  try {
    for (const icons::IconImage& image : icons::DrawProgramIcons(icons::kHicolorSizes)) {
      const std::string n = std::to_string(image.size);
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
      // fopen creates no folders, so they must exist before WritePng runs; ones already there are
      // no error.
      std::filesystem::create_directories(folder);
      WritePng((folder / "miniview.png").string(), image);
    }
  } catch (const std::exception& e) {
    std::cerr << "make_icon_pngs: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
