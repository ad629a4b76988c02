#pragma once
// A picture as import reads it from a paint program's file: PNG, WebP or BMP,
// decoded to 8-bit RGBA whatever its kind. The decoders sit behind this one
// interface; PNG and WebP need libpng and libwebp, and a build without them
// reads BMP only (HaveLibraryDecoders says which).
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "finding.h"

namespace skin_tool {

using Rgba = std::array<std::uint8_t, 4>;

struct InputPicture {
  int width = 0;
  int height = 0;
  // 4 bytes a pixel (R, G, B, A), rows from the top. The colour is not
  // premultiplied: an edge pixel of a smoothed outline keeps the body's colour.
  std::vector<std::uint8_t> rgba;
  // A palette PNG's table (its alpha from tRNS) and one table index a pixel;
  // empty for every other kind.
  std::vector<Rgba> table;
  std::vector<std::uint8_t> indices;

  // Of a kind that has no transparency at all (a JPEG): every pixel opaque.
  bool withoutTransparency = false;

  bool Indexed() const { return !table.empty(); }
  Rgba At(int x, int y) const {
    const std::uint8_t* p =
        rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

// A file import cannot read: not there, of another kind, or damaged. The
// message names the file.
class InputPictureError : public std::runtime_error {
 public:
  explicit InputPictureError(const std::string& message) : std::runtime_error(message) {}
};

enum class PictureKind { Png, Webp, Bmp, Jpeg, Gif, Other };

// Told by the file's first bytes, whatever its name.
PictureKind KindOf(std::span<const std::uint8_t> bytes);

// What import makes of a BMP that holds less than its header declares, judged
// before anything is decoded exactly as check judges it (picture_survey.h):
// one declared far beyond what the file holds is always refused; one whose
// pixel data is cut short is refused unless acceptShort, and then read, its
// missing rows black, with check's warning added to warnings.
struct ShortPictures {
  bool acceptShort = false;
  std::vector<Finding> warnings;
};

// Reads and decodes the picture at path. Throws InputPictureError.
InputPicture ReadInputPicture(const std::string& path, ShortPictures* shortPictures = nullptr);

// --- the decoders, from a file's bytes; each throws std::runtime_error ------
// whose message says what is wrong, without the file's name.

// True where PNG and WebP can be read (the build has libpng and libwebp).
bool HaveLibraryDecoders();
InputPicture DecodePng(std::span<const std::uint8_t> bytes);
// The same, read from the file as it is decoded (a large picture is never in
// memory twice).
InputPicture DecodePngFile(std::FILE* file);
InputPicture DecodeWebp(std::span<const std::uint8_t> bytes);
// True where JPEG can be read (the build has libjpeg-turbo).
bool HaveJpegDecoder();
InputPicture DecodeJpeg(std::span<const std::uint8_t> bytes);
// True where GIF can be read (the build has giflib).
bool HaveGifDecoder();
InputPicture DecodeGif(std::span<const std::uint8_t> bytes);
// With the program's own BMP reader; a 32-bit file with a real alpha channel
// gives that alpha, every other file is opaque.
InputPicture DecodeBmp(std::span<const std::uint8_t> bytes);

// No picture import takes may hold more pixels than the program can.
void RequireDecodableSize(std::int64_t width, std::int64_t height);

}  // namespace skin_tool
