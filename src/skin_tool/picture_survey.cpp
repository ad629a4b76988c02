#include "picture_survey.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "bmp_alpha.h"
#include "gfx/bmp_header.h"

namespace skin_tool {
namespace {

// Changes unit only from ten of the larger one and rounds down: 10239 stays in bytes, while 10240
// becomes 10 KB.
std::string Bytes(std::uint64_t n) {
  if (n >= (std::uint64_t{10} << 20)) return std::to_string(n >> 20) + " MB";
  if (n >= (std::uint64_t{10} << 10)) return std::to_string(n >> 10) + " KB";
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

std::string Rows(std::int64_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

bool RunLength(const gfx::BmpHeader& h) {
  return h.compression == gfx::BmpCompression::Rle8 || h.compression == gfx::BmpCompression::Rle4;
}

// The darkest colour of the table, which rows the file lacks are filled with
// (black when no entry is black and an index past the table reads black).
gfx::Colour MissingRowColour(const gfx::BmpHeader& h) {
  if (h.bitsPerPixel > 8 || RunLength(h)) return gfx::kBlack;
  const std::size_t indices = std::size_t{1} << h.bitsPerPixel;
  const std::size_t usable = std::min(h.colourTable.size(), indices);
  gfx::Colour best = gfx::kBlack;
  unsigned bestDistance = ~0u;
  for (std::size_t i = 0; i < usable; ++i) {
    const gfx::Colour c = h.colourTable[i];
    const unsigned d =
        gfx::RedOf(c) * gfx::RedOf(c) + gfx::GreenOf(c) * gfx::GreenOf(c) + gfx::BlueOf(c) * gfx::BlueOf(c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  if (bestDistance != 0 && usable < indices) return gfx::kBlack;
  return best & 0xFFFFFFu;
}

// How far run-length data reaches: the rows it began (counted from the
// bottom), and whether it ends as it should (the end-of-picture mark, or
// every row given).
struct RleReach {
  std::int64_t rows = 0;
  bool complete = false;
};

// Steps through the codes without drawing, counting row ends. At height 4 the bytes 5,1, 0,0, 0,1
// are a run, a row end and the end mark: complete. Without the last pair the walk stops with one
// row and incomplete.
RleReach WalkRle(std::span<const std::uint8_t> data, bool four, std::int64_t height) {
  RleReach reach;
  std::size_t i = 0;
  std::int64_t line = 0;
  while (i + 2 <= data.size() && line < height) {
    const unsigned count = data[i];
    const unsigned value = data[i + 1];
    i += 2;
    // A run stays on its row, so neither its length nor its colour matters to the count.
    if (count > 0) continue;
    if (value == 0) {
      ++line;
    } else if (value == 1) {
      // The end mark closes the data properly however few rows came before it, so no row counts as
      // missing.
      reach.rows = height;
      reach.complete = true;
      return reach;
    } else if (value == 2) {
      if (i + 2 > data.size()) break;
      // The two bytes of a move are the steps right and up; only the second changes the row. It
      // can carry line past height, which the min at the end cuts back.
      line += data[i + 1];
      i += 2;
    } else {
      // Here value is a number of literal pixels, two to a byte in the 4-bit form, and the data is
      // padded to an even length. Five pixels take 3 bytes and a pad byte there, 5 and a pad byte
      // in the 8-bit form.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      // Literal pixels that break off leave the current row as the last one reached.
      if (bytes > data.size() - i) break;
      i += bytes + (bytes % 2);
    }
  }
  reach.complete = line >= height;
  reach.rows = std::min(line, height);
  return reach;
}

// Rows are padded to 4 bytes: 10 pixels at 24 bits are 30 bytes and take 32. A run-length picture
// is reckoned at 32 bits a pixel, not at its stored depth.
std::uint64_t MemoryBytes(const gfx::BmpHeader& h) {
  const std::uint64_t bits = RunLength(h) ? 32 : static_cast<std::uint64_t>(h.bitsPerPixel);
  const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * bits + 31) / 32) * 4;
  return stride * static_cast<std::uint64_t>(h.height);
}

}  // namespace

std::string ColourName(gfx::Colour c) {
  const std::string rgb =
      std::to_string(gfx::RedOf(c)) + "," + std::to_string(gfx::GreenOf(c)) + "," + std::to_string(gfx::BlueOf(c));
  if ((c & 0xFFFFFFu) == gfx::kBlack) return "black " + rgb;
  if ((c & 0xFFFFFFu) == gfx::kWhite) return "white " + rgb;
  return rgb;
}

PictureSurvey SurveyPictureFile(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  PictureSurvey survey;
  if (bytes.empty()) return survey;
  gfx::BmpHeader h;
  try {
    h = gfx::ReadBmpHeader(bytes);
  } catch (const std::exception&) {
    return survey;
  }
  if (h.width <= 0 || h.height <= 0) return survey;
  // Past this start-up fails with "Out of memory" before allocating: an error already.
  if (h.width * h.height > gfx::kMaxPixels) return survey;
  survey.mayHaveAlpha = h.bitsPerPixel == 32 && !RunLength(h);

  const std::uint64_t available = bytes.size() - std::min(h.pixelOffset, bytes.size());
  const std::uint64_t memory = MemoryBytes(h);
  const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
  const std::string missingSide = h.topDown ? "bottom" : "top";
  const std::string shown = MissingRowColour(h) == gfx::kBlack
                                ? "black"
                                : "in the table's darkest colour, " + ColourName(MissingRowColour(h));
  if (RunLength(h)) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height);
    if (memory > kLargePictureBytes && available < pixels / 128) {
      survey.tooLargeToRead = true;
      survey.cutShort = true;
      survey.findings.push_back({fileName, 0, Severity::Warning,
                                 "the header declares " + size + " pixels, " + Bytes(memory) +
                                     " in memory, but the file holds " + Bytes(available) +
                                     " of run-length data: the program takes all that memory to show it "
                                     "mostly black" +
                                     std::string(kReadNoFurther),
                                 std::nullopt});
      return survey;
    }
    const RleReach reach = WalkRle(bytes.subspan(bytes.size() - available), h.bitsPerPixel == 4, h.height);
    if (!reach.complete) {
      survey.cutShort = true;
      const std::int64_t missing = h.height - reach.rows;
      survey.findings.push_back({fileName, 0, Severity::Warning,
                                 "the run-length data ends without its end-of-picture mark, " + Rows(missing) + " of " +
                                     std::to_string(h.height) + " short: the program shows the top " + Rows(missing) +
                                     " black from where the data breaks off",
                                 gfx::Point{0, static_cast<int>(h.height - 1 - reach.rows)}});
    }
    return survey;
  }

  const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(h.width) * h.bitsPerPixel + 31) / 32) * 4;
  const std::uint64_t needed = rowBytes * static_cast<std::uint64_t>(h.height);
  if (available >= needed) return survey;
  survey.cutShort = true;
  const std::int64_t fullRows = static_cast<std::int64_t>(available / rowBytes);
  const std::int64_t missing = h.height - fullRows;
  if (memory > kLargePictureBytes && available < needed / 16) {
    survey.tooLargeToRead = true;
    survey.findings.push_back({fileName, 0, Severity::Warning,
                               "the header declares " + size + " pixels, " + Bytes(memory) +
                                   " in memory, but the file holds pixel data for " + Rows(fullRows) +
                                   ": the program takes all that memory and shows the other " + Rows(missing) + " " +
                                   shown + std::string(kReadNoFurther),
                               std::nullopt});
    return survey;
  }
  const int firstMissing = static_cast<int>(h.topDown ? fullRows : missing - 1);
  survey.findings.push_back({fileName, 0, Severity::Warning,
                             "the pixel data is cut short: the file holds " + Bytes(available) + " of the " +
                                 Bytes(needed) + " its header declares, " + std::to_string(missing) + " of " +
                                 Rows(h.height) + " missing; the program shows the " + missingSide + " " +
                                 Rows(missing) + " " + shown,
                             gfx::Point{0, firstMissing}});
  return survey;
}

std::optional<Finding> AlphaWarning(const std::string& fileName, std::span<const std::uint8_t> bytes,
                                    const gfx::Bitmap& picture, bool keyed) {
  gfx::BmpHeader h;
  try {
    h = gfx::ReadBmpHeader(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const std::optional<BmpAlpha> alpha = ReadBmpAlpha(bytes, h);
  if (!alpha || picture.Width() != static_cast<int>(h.width) || picture.Height() != static_cast<int>(h.height)) {
    return std::nullopt;
  }
  long long transparent = 0;
  long long partly = 0;
  std::optional<gfx::Point> first;
  std::unordered_map<gfx::Colour, long long> colours;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t a = alpha->alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) +
                                          static_cast<std::size_t>(x)];
      if (a == 255) continue;
      if (keyed && picture.IsKeyColour(x, y)) continue;
      if (a >= 128) {
        ++partly;
        continue;
      }
      if (!first) first = gfx::Point{x, y};
      ++transparent;
      ++colours[picture.PixelAt(x, y)];
    }
  }
  if (transparent == 0 && partly == 0) return std::nullopt;
  const std::string source = alpha->fromMask ? "an alpha channel" : "alpha in the fourth byte of its pixels";
  std::string text = "a 32-bit picture with " + source + ": the program ignores alpha, so ";
  if (transparent > 0) {
    const auto most = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    text += "its " + std::to_string(transparent) + " transparent pixel" + (transparent == 1 ? "" : "s") + " show" +
            (transparent == 1 ? "s" : "") + " in " + (transparent == 1 ? "its" : "their") + " stored colour, " +
            (most->second == transparent ? "" : "mostly ") + ColourName(most->first);
  } else {
    text += "its " + std::to_string(partly) + " partly transparent pixel" + (partly == 1 ? "" : "s") + " show" +
            (partly == 1 ? "s" : "") + " fully opaque";
    for (int y = 0; y < picture.Height() && !first; ++y) {
      for (int x = 0; x < picture.Width() && !first; ++x) {
        if (alpha->alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) +
                         static_cast<std::size_t>(x)] != 255 &&
            !(keyed && picture.IsKeyColour(x, y))) {
          first = gfx::Point{x, y};
        }
      }
    }
  }
  text += " (make it from the original picture with miniview-skin import)";
  return Finding{fileName, 0, Severity::Warning, text, first};
}

}  // namespace skin_tool
