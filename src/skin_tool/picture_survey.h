#pragma once
// What check sees in a picture file's own bytes, beside what start-up makes
// of it: pixel data shorter than the header says, a declared size far beyond
// anything the file could hold, and an alpha channel the program ignores.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"
#include "gfx/bitmap.h"

namespace skin_tool {

// A picture is read no further when it would take more memory than this and
// its file holds less than a sixteenth of the rows it declares (or, run-length
// compressed, less than a byte for every 128 pixels): the program would
// allocate it all to show black.
inline constexpr std::uint64_t kLargePictureBytes = std::uint64_t{64} << 20;
// How the finding about such a picture ends.
inline constexpr std::string_view kReadNoFurther = "; check reads it no further";

struct PictureSurvey {
  std::vector<Finding> findings;  // named by fileName
  // Declared far beyond what the file holds: check must not read it.
  bool tooLargeToRead = false;
  // Its pixel data is shorter than the header says (or declared far beyond).
  bool cutShort = false;
  // A 32-bit file: its alpha is looked at once the picture is read.
  bool mayHaveAlpha = false;
};

// From the header and the length of the data only; nothing of the picture's
// size is allocated. A file that is not a valid BMP gives nothing (start-up
// reports it).
PictureSurvey SurveyPictureFile(const std::string& fileName, std::span<const std::uint8_t> bytes);

// The alpha warning of a 32-bit file, with the stored colours of the picture
// start-up read from it. In a keyed picture (the skin, the sprite) a
// transparent pixel stored as magenta shows as meant and is not counted.
std::optional<Finding> AlphaWarning(const std::string& fileName, std::span<const std::uint8_t> bytes,
                                    const gfx::Bitmap& picture, bool keyed);

// "black 0,0,0", "white 255,255,255", else "R,G,B".
std::string ColourName(gfx::Colour colour);

}  // namespace skin_tool
