// The stand-ins where the build has no libpng or libwebp: BMP only.
#include <stdexcept>

#include "input_picture.h"

namespace skin_tool {

bool HaveLibraryDecoders() { return false; }

InputPicture DecodePng(std::span<const std::uint8_t>) { throw std::runtime_error("this build reads no PNG"); }

InputPicture DecodePngFile(std::FILE*) { throw std::runtime_error("this build reads no PNG"); }

InputPicture DecodeWebp(std::span<const std::uint8_t>) { throw std::runtime_error("this build reads no WebP"); }

}  // namespace skin_tool
