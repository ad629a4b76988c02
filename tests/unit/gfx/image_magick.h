#pragma once
// ImageMagick as a second reader of pictures, for comparisons. Only available
// on a native build with the real /usr/bin/convert.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bmptest {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, top row first
};

// True when ImageMagick's convert can be run here.
bool HaveImageMagick();
// Runs convert with the given arguments (each quoted); true on success.
bool RunConvert(const std::vector<std::string>& args);
// Reads a picture with ImageMagick, as 8-bit RGBA; nothing when it fails.
std::optional<RgbaImage> ReadWithImageMagick(const std::string& path);

}  // namespace bmptest
