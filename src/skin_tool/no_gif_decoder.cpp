// The stand-in where the build has no giflib.
#include <stdexcept>

#include "input_picture.h"

namespace skin_tool {

bool HaveGifDecoder() { return false; }

InputPicture DecodeGif(std::span<const std::uint8_t>) { throw std::runtime_error("this build reads no GIF"); }

}  // namespace skin_tool
