// The stand-in where the build has no libjpeg-turbo.
#include <stdexcept>

#include "input_picture.h"

namespace skin_tool {

bool HaveJpegDecoder() { return false; }

InputPicture DecodeJpeg(std::span<const std::uint8_t>) { throw std::runtime_error("this build reads no JPEG"); }

}  // namespace skin_tool
