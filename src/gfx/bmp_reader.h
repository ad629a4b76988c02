#pragma once
// Reads a Windows BMP file from its bytes.
#include <cstdint>
#include <span>

#include "gfx/bitmap.h"

namespace gfx {

// Decodes a BMP file. A zero-length input is an empty picture. Uncompressed
// pictures keep their own pixel format; run-length compressed ones come back in
// the display format. Throws base::Failure with "Bitmap image is not valid",
// "Stream read error" or "Out of memory".
Bitmap ReadBmp(std::span<const std::uint8_t> bytes);

}  // namespace gfx
