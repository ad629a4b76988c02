// make_icons source OUT.cpp | ico OUT.ico: the program's icon, drawn from the
// default sample set, as C++ source for the X11 window or as a Windows icon.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "icon_art.h"
#include "icon_files.h"

namespace {

void Write(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[1] : "";
  if (kind != "source" && kind != "ico") {
    std::cerr << "usage: make_icons source OUT.cpp | make_icons ico OUT.ico\n";
    return 2;
  }
  try {
    if (kind == "source") {
      const std::string text = icons::IconSource(icons::DrawProgramIcons(icons::kWindowIconSizes));
      Write(argv[2], text.data(), text.size());
    } else {
      const auto bytes = icons::EncodeIco(icons::DrawProgramIcons(icons::kWindowsIconSizes));
      Write(argv[2], bytes.data(), bytes.size());
    }
  } catch (const std::exception& e) {
    std::cerr << "make_icons: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
