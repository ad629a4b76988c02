#pragma once
// Run-length compressed BMP pixel data (4 and 8 bits per pixel).
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/bitmap.h"

namespace gfx {

// Decodes bottom-up RLE4 or RLE8 data into target, a display-format bitmap that
// starts out black. Runs and deltas that leave a row or the picture are clipped,
// indices past the colour table are black, and data that ends early simply
// leaves the rest of the picture black.
void DecodeBmpRle(std::span<const std::uint8_t> data, int bitsPerPixel, const std::vector<Colour>& colourTable,
                  Bitmap& target);

}  // namespace gfx
