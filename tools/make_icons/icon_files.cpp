#include "icon_files.h"

#include <cstdio>
#include <stdexcept>

namespace icons {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// BITMAPINFOHEADER, the colour rows bottom-up (BGRA), then the AND mask
// (1 = transparent), rows padded to four bytes; the header's height counts both.
std::vector<std::uint8_t> IconBitmap(const IconImage& image) {
  const auto size = static_cast<std::uint32_t>(image.size);
  const std::uint32_t maskStride = (size + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, size);
  Put32(out, size * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // uncompressed
  Put32(out, size * size * 4 + maskStride * size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, colour counts
  for (std::uint32_t row = size; row-- > 0;) {
    for (std::uint32_t x = 0; x < size; ++x) Put32(out, image.argb[row * size + x]);
  }
  for (std::uint32_t row = size; row-- > 0;) {
    std::vector<std::uint8_t> mask(maskStride, 0);
    for (std::uint32_t x = 0; x < size; ++x) {
      if (image.argb[row * size + x] >> 24 < 128) mask[x / 8] |= static_cast<std::uint8_t>(0x80 >> x % 8);
    }
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(const std::vector<IconImage>& images) {
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (const IconImage& image : images) {
    if (image.size < 1 || image.size > 256) throw std::runtime_error("a Windows icon is at most 256 pixels");
    bitmaps.push_back(IconBitmap(image));
  }
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto side = static_cast<std::uint8_t>(images[i].size == 256 ? 0 : images[i].size);
    out.push_back(side);
    out.push_back(side);
    out.push_back(0);  // no colour table
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const auto& bitmap : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
  return out;
}

std::string IconSource(const std::vector<IconImage>& images) {
  std::string out =
      "// The program's icon, drawn by tools/make_icons from the default sample set.\n"
      "// Generated at build time: do not edit.\n"
      "#include \"platform/x11/x11_program_icon.h\"\n\n"
      "namespace platform::x11 {\nnamespace {\n\n";
  char number[16];
  for (const IconImage& image : images) {
    out += "const std::uint32_t kPixels" + std::to_string(image.size) + "[] = {";
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
      out += i % 8 == 0 ? "\n   " : "";
      std::snprintf(number, sizeof number, " 0x%08X,", static_cast<unsigned>(image.argb[i]));
      out += number;
    }
    out += "\n};\n\n";
  }
  out += "const ProgramIconImage kImages[] = {\n";
  for (const IconImage& image : images) {
    const std::string n = std::to_string(image.size);
    out += "    {" + n + ", kPixels" + n + "},\n";
  }
  out +=
      "};\n\n}  // namespace\n\n"
      "std::span<const ProgramIconImage> ProgramIcon() { return kImages; }\n\n"
      "}  // namespace platform::x11\n";
  return out;
}

}  // namespace icons
