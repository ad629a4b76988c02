/*
 * Makes a whole random test case from one seed: four BMP pictures, a layout text, and a script of
 * held keys, mouse steps and hidden spans. MakeRandomSet draws everything from a single generator,
 * passing it by reference through the picture helpers, so the order and number of draws are part
 * of the result: one draw more or less changes all that follows for the same seed. RandomSet then
 * answers, tick by tick, what is held, clicked or hidden, and Describe prints the set for a
 * report.
 */
#include "random_set.h"

#include <algorithm>
#include <sstream>

#include "bmp_file.h"
#include "gfx/bitmap.h"
#include "platform/platform.h"

namespace differential {
namespace {

using Rng = std::mt19937_64;

// Both ends can be drawn, and low must not be above high, which the distribution requires; callers
// keep their ranges that way.
int Between(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
// The draw is 0 to 99, so 0 percent never succeeds and 100 always does.
bool Chance(Rng& rng, int percent) { return Between(rng, 0, 99) < percent; }

// The kinds of file a picture is written as.
enum class Kind {
  // The two kinds without a picture stay first, since SomeKind draws its ordinary kinds from index
  // 2 on.
  NoBytes,
  WidthZero,
  Bits1,
  Bits4,
  Bits8,
  Rle4,
  Rle8,
  Bits16,
  Bits16Masks565,
  Bits24,
  Bits24TopDown,
  Core24,
  Core8,
  Bits32,
  Bits32DisplayMasks,
  Bits32SwappedMasks,
  Bits32Masks555,
  Bits32Masks10
};
// In the order of the enum, so that index 2 is the first kind with pixels.
constexpr Kind kKinds[] = {Kind::NoBytes,
                           Kind::WidthZero,
                           Kind::Bits1,
                           Kind::Bits4,
                           Kind::Bits8,
                           Kind::Rle4,
                           Kind::Rle8,
                           Kind::Bits16,
                           Kind::Bits16Masks565,
                           Kind::Bits24,
                           Kind::Bits24TopDown,
                           Kind::Core24,
                           Kind::Core8,
                           Kind::Bits32,
                           Kind::Bits32DisplayMasks,
                           Kind::Bits32SwappedMasks,
                           Kind::Bits32Masks555,
                           Kind::Bits32Masks10};
// Indexed by the enum's value in KindName: a new kind needs its name at the same position.
constexpr const char* kKindNames[] = {"no bytes",
                                      "width 0",
                                      "1-bit",
                                      "4-bit",
                                      "8-bit",
                                      "RLE4",
                                      "RLE8",
                                      "16-bit 5-5-5",
                                      "16-bit 5-6-5 masks",
                                      "24-bit",
                                      "24-bit top-down",
                                      "24-bit core header",
                                      "8-bit core header",
                                      "32-bit",
                                      "32-bit display masks",
                                      "32-bit swapped masks",
                                      "32-bit 5-5-5 masks",
                                      "32-bit 10-bit masks"};

// The default serves the three 24-bit kinds. The two empty kinds would land there too, but
// MakePicture returns before asking for them.
int BitsOf(Kind kind) {
  switch (kind) {
    case Kind::Bits1: return 1;
    case Kind::Bits4:
    case Kind::Rle4: return 4;
    case Kind::Bits8:
    case Kind::Rle8:
    case Kind::Core8: return 8;
    case Kind::Bits16:
    case Kind::Bits16Masks565: return 16;
    case Kind::Bits32:
    case Kind::Bits32DisplayMasks:
    case Kind::Bits32SwappedMasks:
    case Kind::Bits32Masks555:
    case Kind::Bits32Masks10: return 32;
    default: return 24;
  }
}

// Red, green, blue, in that order: RawPixel takes the middle one for green. An empty list means
// that the file carries no masks.
std::vector<std::uint32_t> MasksOf(Kind kind) {
  switch (kind) {
    case Kind::Bits16Masks565: return {0xF800, 0x07E0, 0x001F};
    case Kind::Bits32DisplayMasks: return {0xFF0000, 0x00FF00, 0x0000FF};
    case Kind::Bits32SwappedMasks: return {0x0000FF, 0x00FF00, 0xFF0000};
    case Kind::Bits32Masks555: return {0x7C00, 0x03E0, 0x001F};
    case Kind::Bits32Masks10: return {0x3FF00000, 0x000FFC00, 0x000003FF};
    default: return {};
  }
}

// A few colours, magenta among them now and then, so that runs, keyed pixels
// and nearest table entries all occur.
gfx::Colour SomeColour(Rng& rng) {
  switch (Between(rng, 0, 5)) {
    case 0: return gfx::kKeyColour;
    case 1: return gfx::kWhite;
    // One channel alone at 0, 85, 170 or 255, so dark and bright shades of one hue can meet in a
    // table.
    case 2: return gfx::MakeColour(static_cast<unsigned>(Between(rng, 0, 3)) * 85, 0, 0);
    default: return static_cast<gfx::Colour>(Between(rng, 0, 0xFFFFFF));
  }
}

// The raw value of one pixel in a masked format: each channel anywhere in its
// mask, magenta's ends now and then.
std::uint32_t RawPixel(Rng& rng, const std::vector<std::uint32_t>& masks) {
  std::uint32_t value = 0;
  const bool magenta = Chance(rng, 15);
  for (std::size_t c = 0; c < 3; ++c) {
    const std::uint32_t mask = masks[c];
    // The random bits are drawn even when magenta replaces them, so both cases use up the same
    // number of draws.
    std::uint32_t part =
        static_cast<std::uint32_t>(std::uniform_int_distribution<std::uint64_t>(0, 0xFFFFFFFF)(rng)) & mask;
    // Red and blue full and green empty: with the 5-6-5 masks this gives 0xF800 | 0x001F = 0xF81F.
    if (magenta) part = c == 1 ? 0 : mask;
    value |= part;
  }
  return value;
}

// Lowest byte first, as BMP stores its pixels: 0x7C1F in two bytes becomes 1F 7C.
void PutRaw(Bytes& row, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) row.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One picture of the given kind and size. Rows are made top to bottom and
// stored as the kind wants them.
Bytes MakePicture(Rng& rng, Kind kind, int width, int height) {
  if (kind == Kind::NoBytes) return {};
  bmpfile::BmpFile file;
  // A header with a height but no width; it needs no table or rows, so nothing more is drawn for
  // it.
  if (kind == Kind::WidthZero) {
    file.width = 0;
    file.height = height;
    return file.Build();
  }
  const int bits = BitsOf(kind);
  file.width = width;
  file.height = height;
  file.bits = static_cast<std::uint16_t>(bits);
  file.masks = MasksOf(kind);
  // Compression 3 is BMP's bit-fields value, which tells a reader that channel masks are present.
  if (!file.masks.empty()) file.compression = 3;
  // 12 bytes is the size of the old core header; the table size below depends on it.
  if (kind == Kind::Core24 || kind == Kind::Core8) file.headerSize = 12;
  if (bits <= 8) {
    // The core header has no count of table entries: its table is always whole.
    const int tableSize =
        file.headerSize == 12 ? 1 << bits : std::min(1 << bits, Between(rng, 1, 3) == 1 ? 256 : Between(rng, 2, 16));
    // With the longer header, one time in three the table is as large as the depth allows, else it
    // has 2 to 16 colours, cut to that limit. A 1-bit picture has 2 either way. Indices are later
    // drawn below this size, so none points past the table.
    for (int i = 0; i < tableSize; ++i) file.table.push_back(SomeColour(rng));
  }
  std::vector<Bytes> rows;
  for (int y = 0; y < height; ++y) {
    Bytes row;
    if (bits <= 8) {
      std::vector<std::uint8_t> indices;
      int run = 0;
      std::uint8_t index = 0;
      for (int x = 0; x < width; ++x) {
        // A drawn run of 4 covers this pixel and four more, so a run is 1 to 5 pixels long, or
        // longer when the next draw picks the same index.
        if (run-- <= 0) {  // runs of one index, so run-length data has runs to encode
          index = static_cast<std::uint8_t>(Between(rng, 0, static_cast<int>(file.table.size()) - 1));
          run = Between(rng, 0, 4);
        }
        indices.push_back(index);
      }
      if (kind == Kind::Rle8) {
        bmpfile::AppendRle8Row(row, indices);
      } else if (kind == Kind::Rle4) {
        // Each pair is a count and a byte with the index in both halves, as RLE4 alternates
        // between the two. Indices 5 5 5 2 become 03 55 01 22. The count must fit one byte, hence
        // the limit of 255, and starts at 1 because a count of 0 introduces an escape.
        for (std::size_t x = 0; x < indices.size();) {
          std::size_t n = 1;
          while (x + n < indices.size() && n < 255 && indices[x + n] == indices[x]) ++n;
          row.push_back(static_cast<std::uint8_t>(n));
          row.push_back(static_cast<std::uint8_t>(indices[x] << 4 | indices[x]));
          x += n;
        }
        row.push_back(0);
        row.push_back(0);  // end of line
      } else {
        const int perByte = 8 / bits;
        // The leftmost pixel goes into the highest bits, and places past the row's end are filled
        // with 0. Three 1-bit pixels 1 0 1 give 0x80 | 0x20 = 0xA0; two 4-bit pixels 5 and 9 give
        // 0x59.
        for (std::size_t x = 0; x < indices.size(); x += static_cast<std::size_t>(perByte)) {
          std::uint8_t byte = 0;
          for (int i = 0; i < perByte; ++i) {
            const std::size_t at = x + static_cast<std::size_t>(i);
            const std::uint8_t value = at < indices.size() ? indices[at] : 0;
            byte = static_cast<std::uint8_t>(byte | value << (8 - bits * (i + 1)));
          }
          row.push_back(byte);
        }
      }
    } else {
      // A file without masks still has a fixed channel layout: 5-5-5 for 16 bits, and 8 bits a
      // channel for 24 and 32. The pixels are made for that layout.
      const std::vector<std::uint32_t> masks = !file.masks.empty() ? file.masks
                                               : bits == 16        ? std::vector<std::uint32_t>{0x7C00, 0x03E0, 0x001F}
                                                                   : std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF};
      // Where the masks are the display's, whole colours (magenta, white) as well.
      const bool wholeColours = masks == MasksOf(Kind::Bits32DisplayMasks);
      for (int x = 0; x < width; ++x)
        PutRaw(row, wholeColours && Chance(rng, 50) ? SomeColour(rng) : RawPixel(rng, masks), bits / 8);
    }
    rows.push_back(std::move(row));
  }
  const bool rle = kind == Kind::Rle4 || kind == Kind::Rle8;
  // BMP numbers these 1 for RLE8 and 2 for RLE4.
  if (rle) file.compression = kind == Kind::Rle8 ? 1 : 2;
  if (kind == Kind::Bits24TopDown) {
    // A negative height is how BMP marks rows stored top to bottom, so here the rows keep the
    // order they were made in.
    file.height = -height;
  } else {
    std::reverse(rows.begin(), rows.end());  // bottom-up
  }
  // Run-length rows are joined without padding, since their own codes mark where things end; the
  // other formats need each row padded.
  if (rle) {
    for (const Bytes& row : rows) file.pixels.insert(file.pixels.end(), row.begin(), row.end());
    file.pixels.push_back(0);
    file.pixels.push_back(1);  // end of picture
  } else {
    file.pixels = bmpfile::PaddedRows(rows);
  }
  return file.Build();
}

Kind SomeKind(Rng& rng, bool emptyOften) {
  // Half of the empty cases have no bytes at all and half have a header of width 0. MakeRandomSet
  // asks for the higher rate for all pictures but the skin.
  if (Chance(rng, emptyOften ? 12 : 3)) return Chance(rng, 50) ? Kind::NoBytes : Kind::WidthZero;
  return kKinds[Between(rng, 2, static_cast<int>(std::size(kKinds)) - 1)];
}

std::string KindName(Kind kind, int width, int height) {
  std::string name = kKindNames[static_cast<int>(kind)];
  // The drawn size is left out for the empty kinds, as no picture of that size was written.
  if (kind != Kind::NoBytes && kind != Kind::WidthZero)
    name += " " + std::to_string(width) + "x" + std::to_string(height);
  return name;
}

// MakeRandomSet picks an index from 0 to 5, so its range must change along with this list.
constexpr int kKeys[] = {platform::kVkLeft, platform::kVkRight, platform::kVkUp,
                         platform::kVkDown, platform::kVkF1,    platform::kVkF4};

}  // namespace

std::vector<int> RandomSet::KeysAt(int tick) const {
  std::vector<int> held;
  for (const KeyRun& run : keys) {
    // Both ends of a run count as held. Runs are drawn independently and may overlap with the same
    // key, which is then listed once.
    if (run.ticks.first <= tick && tick <= run.ticks.last &&
        std::find(held.begin(), held.end(), run.virtualKey) == held.end())
      held.push_back(run.virtualKey);
  }
  return held;
}

std::vector<app::MouseStep> RandomSet::MouseAt(int tick) const {
  std::vector<app::MouseStep> steps;
  for (const app::MouseStep& step : mouse) {
    // Steps of one tick come out in their stored order, which the sort in MakeRandomSet keeps
    // meaningful.
    if (step.tick == tick) steps.push_back(step);
  }
  return steps;
}

bool RandomSet::HiddenAt(int tick) const {
  for (const TickRange& range : hidden) {
    if (range.first <= tick && tick <= range.last) return true;
  }
  return false;
}

std::string RandomSet::Describe() const {
  std::ostringstream out;
  // The names follow the order of the sizes in MakeRandomSet: skin, screen, scene, sprite.
  out << "skin " << kinds[0] << "; screen " << kinds[1] << "; scene " << kinds[2] << "; sprite " << kinds[3]
      << "\nlayout";
  std::string line;
  for (const char c : layout) {
    // Each layout line is printed in quotes when its line feed arrives, so blanks and empty lines
    // stay visible. Text after the last line feed would not be printed; the layouts made here end
    // with one.
    if (c == '\r') continue;
    if (c == '\n') {
      out << " '" << line << "'";
      line.clear();
    } else {
      line += c;
    }
  }
  out << "\n" << ticks << " ticks; keys";
  // Written as first-last:key, so 3-10:37 is key code 37 held from tick 3 to tick 10.
  for (const KeyRun& run : keys) out << " " << run.ticks.first << "-" << run.ticks.last << ":" << run.virtualKey;
  out << "; mouse";
  for (const app::MouseStep& step : mouse)
    out << " " << step.tick << ":" << static_cast<int>(step.action) << ":" << step.x << "," << step.y;
  out << "; hidden";
  for (const TickRange& range : hidden) out << " " << range.first << "-" << range.last;
  return out.str();
}

// The same seed and kind give the same set within one build, which lets a caller make a set again
// just to read its ticks. The standard leaves the distribution's method open, so another standard
// library may give other sets. Draws inside braces run left to right by the language's rules; as
// plain function arguments their order would not be fixed.
RandomSet MakeRandomSet(std::uint64_t seed, SetKind setKind) {
  Rng rng(seed);
  RandomSet set;
  struct Size {
    int width, height;
  };
  const bool indexedInside = setKind == SetKind::IndexedScreenInside;
  Size skin{}, screen{};
  // The screen is drawn first, as its size is the lower limit for the skin's. That also keeps the
  // viewport ranges below from being empty: a skin of 30 and a screen of 24 leave offsets 0 to 6.
  if (indexedInside) {  // a skin as large as the screen picture at least
    screen = {Between(rng, 1, 24), Between(rng, 1, 20)};
    skin = {Between(rng, screen.width, 48), Between(rng, screen.height, 40)};
  } else {
    skin = {Between(rng, 1, 48), Between(rng, 1, 40)};
    screen = {Between(rng, 1, 24), Between(rng, 1, 20)};
  }
  // Scenes smaller and larger than the view, and page strips.
  const Size scene{Between(rng, 1, 70), Between(rng, 1, 50)};
  const Size sprite{Between(rng, 1, 12), Between(rng, 1, 10)};
  const Size sizes[4] = {skin, screen, scene, sprite};
  for (int i = 0; i < 4; ++i) {
    static const Kind kIndexed[] = {Kind::Bits8, Kind::Rle8, Kind::Core8};
    // Only the screen picture is forced to 8 bits; the other three keep their free choice even in
    // an indexed set.
    const Kind kind = indexedInside && i == 1 ? kIndexed[Between(rng, 0, 2)] : SomeKind(rng, i >= 1);
    set.files[i] = MakePicture(rng, kind, sizes[i].width, sizes[i].height);
    set.kinds[i] = KindName(kind, sizes[i].width, sizes[i].height);
  }

  // Repeated entries are drawn more often: modes 1, 3 and 4 twice as often as 0 and 2. The last
  // four are outside the named modes as written, though the low 8 bits of 257 are 1 and those of
  // -1 are 255.
  static const char* const kModes[] = {"0", "1", "2", "3", "4", "4", "3", "1", "7", "255", "257", "-1"};
  static const char* const kAxes[] = {"xx", "x", " x", "", "xy", "xxx", "--"};
  const std::vector<std::string> lines = {
      std::to_string(Between(rng, -3, 3)),
      std::to_string(Between(rng, -3, 3)),
      // The viewport anywhere from partly left of the skin to past its far
      // edge, or wholly on it.
      std::to_string(indexedInside ? Between(rng, 0, skin.width - screen.width)
                                   : Between(rng, -screen.width, skin.width + 2)),
      std::to_string(indexedInside ? Between(rng, 0, skin.height - screen.height)
                                   : Between(rng, -screen.height, skin.height + 2)),
      std::to_string(Chance(rng, 20) ? 0 : Between(rng, -3, 9)),
      kModes[Between(rng, 0, static_cast<int>(std::size(kModes)) - 1)],
      kAxes[Between(rng, 0, static_cast<int>(std::size(kAxes)) - 1)],
  };
  // The text is kept beside the bytes served as the file, so Describe shows just what the program
  // was given.
  for (const std::string& line : lines) set.layout += line + "\r\n";
  set.files[4] = Bytes(set.layout.begin(), set.layout.end());

  // Drawn before the scripts, since keys, mouse steps and hidden spans are all cut to this last
  // tick.
  set.ticks = Between(rng, 20, 60);
  for (int i = Between(rng, 0, 5); i > 0; --i) {
    const int first = Between(rng, 1, set.ticks);
    // A run starting at tick 20 of 30 with 25 drawn is cut to 20-30.
    set.keys.push_back({kKeys[Between(rng, 0, 5)], {first, std::min(set.ticks, first + Between(rng, 0, 25))}});
  }
  for (int i = Between(rng, 0, 2); i > 0; --i) {
    // Each gesture is one press, 1 to 6 moves and a release with the same button. Its ticks never
    // go back, and several steps may share one. Places may lie outside the skin, at the press or
    // after moves of up to 9 pixels each way.
    int tick = Between(rng, 1, set.ticks);
    const auto button = Chance(rng, 80) ? platform::MouseButton::Left : platform::MouseButton::Right;
    int x = Between(rng, -2, skin.width + 2);
    int y = Between(rng, -2, skin.height + 2);
    set.mouse.push_back({tick, app::MouseAction::Down, button, x, y});
    for (int moves = Between(rng, 1, 6); moves > 0; --moves) {
      tick = std::min(set.ticks, tick + Between(rng, 0, 2));
      x += Between(rng, -9, 9);
      y += Between(rng, -9, 9);
      set.mouse.push_back({tick, app::MouseAction::Move, button, x, y});
    }
    set.mouse.push_back({std::min(set.ticks, tick + Between(rng, 0, 3)), app::MouseAction::Up, button, x, y});
  }
  // Two gestures can overlap in time, so their steps are merged by tick. The sort must be stable:
  // a press, move and release on one tick compare equal and would otherwise change places.
  std::stable_sort(set.mouse.begin(), set.mouse.end(),
                   [](const app::MouseStep& a, const app::MouseStep& b) { return a.tick < b.tick; });
  int from = 1;
  // Stopping here also keeps the range for the next draw from being empty.
  for (int i = Between(rng, 0, 3); i > 0 && from < set.ticks; --i) {
    const int first = Between(rng, from, set.ticks);
    const int last = std::min(set.ticks, first + Between(rng, 0, 12));
    set.hidden.push_back({first, last});
    // Leaves at least one seen tick between spans: after a span ending at 10 the next starts at 12
    // or later, so the window is seen at 11. The spans thus come out in order and never touch.
    from = last + 2;
  }
  return set;
}

}  // namespace differential
