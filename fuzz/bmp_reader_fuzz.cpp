// Feeds arbitrary bytes to the BMP reader: it must fail cleanly or return a
// picture whose every pixel can be read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/failure.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A few header bytes may ask for a picture of up to 2^28 pixels. Here
  // bitmaps of more than 64 KB fail as if memory ran out, which keeps each run
  // short and still takes the out-of-memory path; the program's own limit has
  // its unit tests.
  gfx::SetAllocationFailureHookForTesting([](std::size_t bytes) { return bytes > (std::size_t{1} << 16); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const gfx::Bitmap picture = gfx::ReadBmp(std::span<const std::uint8_t>(data, size));
    // Read every pixel (in another translation unit, so not optimised away):
    // storage shorter than the picture claims shows up under the sanitizer.
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) static_cast<void>(picture.PixelAt(x, y));
  } catch (const base::Failure&) {
  }
  return 0;
}
