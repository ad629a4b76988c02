// GIF through giflib, for the builds that have it (no_gif_decoder.cpp stands
// in elsewhere). A single picture: its frame placed on the screen it
// declares, the rest of the screen and the transparent index transparent.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "input_picture.h"

namespace skin_tool {
namespace {

struct GifBytes {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* to, int length) {
  GifBytes& from = *static_cast<GifBytes*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(length), from.bytes.size() - from.at);
  std::memcpy(to, from.bytes.data() + from.at, n);
  from.at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};

}  // namespace

bool HaveGifDecoder() { return true; }

InputPicture DecodeGif(std::span<const std::uint8_t> bytes) {
  GifBytes source{bytes, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadGifBytes, &error));
  if (!gif) throw std::runtime_error(GifErrorString(error));
  RequireDecodableSize(gif->SWidth, gif->SHeight);
  if (DGifSlurp(gif.get()) != GIF_OK) throw std::runtime_error(GifErrorString(gif->Error));
  if (gif->ImageCount < 1) throw std::runtime_error("the file holds no picture");
  // Refused as an animated WebP is: which frame was meant is not guessed.
  if (gif->ImageCount > 1) throw std::runtime_error("an animated GIF; import takes a still picture");
  const SavedImage& image = gif->SavedImages[0];
  const GifImageDesc& frame = image.ImageDesc;
  const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif.get(), 0, &control);

  InputPicture out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  for (int y = 0; y < frame.Height; ++y) {
    const int sy = frame.Top + y;
    if (sy < 0 || sy >= out.height) continue;
    for (int x = 0; x < frame.Width; ++x) {
      const int sx = frame.Left + x;
      if (sx < 0 || sx >= out.width) continue;
      const int index = image.RasterBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width) +
                                         static_cast<std::size_t>(x)];
      if (index == control.TransparentColor) continue;
      std::uint8_t* px =
          out.rgba.data() +
          (static_cast<std::size_t>(sy) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(sx)) * 4;
      // An index past the table is black.
      if (map != nullptr && index < map->ColorCount) {
        px[0] = map->Colors[index].Red;
        px[1] = map->Colors[index].Green;
        px[2] = map->Colors[index].Blue;
      }
      px[3] = 255;
    }
  }
  return out;
}

}  // namespace skin_tool
