#include "gfx/pixel_codec.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace gfx::detail {

namespace {

constexpr ChannelMasks kDisplayMasks{0x00FF0000u, 0x0000FF00u, 0x000000FFu};

std::uint32_t MaskOrZero(const Bitmap& bitmap, std::uint32_t ChannelMasks::*channel) {
  const PixelFormat f = bitmap.Format();
  if (f != PixelFormat::Masked16 && f != PixelFormat::Masked32) return 0;
  return bitmap.Masks().*channel;
}

// 24-bit pixels go four at a time, as three 32-bit words: the bytes of
// B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3 (little-endian words).
void ReadRgb24(const std::uint8_t* p, int count, Colour* out) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= count; i += 4, p += 12) {
      const std::uint32_t w0 = Load32(p), w1 = Load32(p + 4), w2 = Load32(p + 8);
      out[i] = w0 & kColourBits;
      out[i + 1] = (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
      out[i + 2] = (w1 >> 16) | ((w2 & 0xFFu) << 16);
      out[i + 3] = w2 >> 8;
    }
  }
  for (; i < count; ++i, p += 3) out[i] = MakeColour(p[2], p[1], p[0]);
}

void WriteRgb24(const Colour* in, int count, std::uint8_t* p) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= count; i += 4, p += 12) {
      const std::uint32_t c0 = in[i] & kColourBits, c1 = in[i + 1] & kColourBits;
      const std::uint32_t c2 = in[i + 2] & kColourBits, c3 = in[i + 3] & kColourBits;
      Store32(p, c0 | (c1 << 24));
      Store32(p + 4, (c1 >> 8) | (c2 << 16));
      Store32(p + 8, (c2 >> 16) | (c3 << 8));
    }
  }
  for (; i < count; ++i, p += 3) {
    p[0] = static_cast<std::uint8_t>(BlueOf(in[i]));
    p[1] = static_cast<std::uint8_t>(GreenOf(in[i]));
    p[2] = static_cast<std::uint8_t>(RedOf(in[i]));
  }
}

}  // namespace

bool StoresDisplayPixels(const Bitmap& bitmap) {
  return bitmap.Format() == PixelFormat::Display ||
         (bitmap.Format() == PixelFormat::Masked32 && bitmap.Masks() == kDisplayMasks);
}

unsigned WidenByReplication(unsigned value, int width) {
  if (width <= 0) return 0;
  if (width >= 8) return (value >> (width - 8)) & 0xFFu;
  unsigned result = 0;
  int bits = 0;
  while (bits < 8) {
    result = (result << width) | value;
    bits += width;
  }
  return (result >> (bits - 8)) & 0xFFu;
}

Channel::Channel(std::uint32_t mask) : mask_(mask) {
  if (mask == 0) return;
  shift_ = std::countr_zero(mask);
  width_ = std::bit_width(mask) - shift_;
  if (width_ <= 8) {
    for (unsigned v = 0; v < (1u << width_); ++v)
      widen_[v] = static_cast<std::uint8_t>(WidenByReplication(v, width_));
  }
}

// ---------------------------------------------------------------------------

RowReader::RowReader(const Bitmap& bitmap)
    : bitmap_(bitmap),
      red_(MaskOrZero(bitmap, &ChannelMasks::red)),
      green_(MaskOrZero(bitmap, &ChannelMasks::green)),
      blue_(MaskOrZero(bitmap, &ChannelMasks::blue)),
      display_(StoresDisplayPixels(bitmap)) {
  if (IsIndexed(bitmap.Format())) {
    const std::size_t reachable = std::size_t{1} << BitsPerPixel(bitmap.Format());
    const std::size_t n = std::min(reachable, bitmap.Palette().size());
    for (std::size_t i = 0; i < n; ++i) table_[i] = bitmap.Palette()[i] & kColourBits;
  }
}

void RowReader::Read(int y, int x, int count, Colour* out) const {
  const std::uint8_t* row = bitmap_.Row(y);
  if (display_) {
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
    for (int i = 0; i < count; ++i) out[i] = Load32(p + 4 * i) & kColourBits;
    return;
  }
  switch (bitmap_.Format()) {
    case PixelFormat::Indexed1:
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        out[i] = table_[(row[px >> 3] >> (7 - (px & 7))) & 1u];
      }
      break;
    case PixelFormat::Indexed4:
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        const std::uint8_t b = row[px >> 1];
        out[i] = table_[(px & 1) ? (b & 0x0Fu) : (b >> 4)];
      }
      break;
    case PixelFormat::Indexed8:
      for (int i = 0; i < count; ++i) out[i] = table_[row[x + i]];
      break;
    case PixelFormat::Masked16:
      for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x + i) * 2;
        const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
        out[i] = MakeColour(red_.Read(v), green_.Read(v), blue_.Read(v));
      }
      break;
    case PixelFormat::Rgb24:
      ReadRgb24(row + static_cast<std::size_t>(x) * 3, count, out);
      break;
    case PixelFormat::Masked32:
      for (int i = 0; i < count; ++i) {
        const std::uint32_t v = Load32(row + static_cast<std::size_t>(x + i) * 4);
        out[i] = MakeColour(red_.Read(v), green_.Read(v), blue_.Read(v));
      }
      break;
    case PixelFormat::Display:  // handled above
      break;
  }
}

// ---------------------------------------------------------------------------

namespace {

constexpr std::size_t kFirstSlots = 1024;
// Past this many slots the cache starts over instead of growing: a frame of
// all-different colours must not make it grow without bound.
constexpr std::size_t kMaxSlots = std::size_t{1} << 16;

}  // namespace

NearestColour::NearestColour(const std::vector<Colour>& palette, int bitsPerPixel) {
  if (bitsPerPixel < 1 || bitsPerPixel > 8) return;
  const std::size_t reachable = std::size_t{1} << bitsPerPixel;
  const std::size_t n = std::min(reachable, palette.size());
  entries_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Colour c = palette[i];
    entries_.push_back(Entry{static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)),
                             static_cast<int>(BlueOf(c))});
  }
}

namespace {

constexpr int kCellShift = 5;  // cells of 32 levels: 8 x 8 x 8 of them
constexpr int kCellsPerAxis = 256 >> kCellShift;
constexpr int kCellSide = 1 << kCellShift;

// For each cell position along one axis and each entry: the squared distance
// from the entry's level to the nearest and to the farthest level of the cell.
struct AxisDistances {
  std::vector<int> nearest, farthest;  // [position * n + entry]
};

AxisDistances DistancesAlong(const std::vector<int>& levels) {
  const std::size_t n = levels.size();
  AxisDistances out{std::vector<int>(n * kCellsPerAxis), std::vector<int>(n * kCellsPerAxis)};
  for (int p = 0; p < kCellsPerAxis; ++p) {
    const int lo = p * kCellSide, hi = lo + kCellSide - 1;
    for (std::size_t i = 0; i < n; ++i) {
      const int v = levels[i];
      const int near = v < lo ? lo - v : (v > hi ? v - hi : 0);
      const int far = std::max(v - lo, hi - v);
      out.nearest[static_cast<std::size_t>(p) * n + i] = near * near;
      out.farthest[static_cast<std::size_t>(p) * n + i] = far * far;
    }
  }
  return out;
}

}  // namespace

// Every colour of a cell lies no farther from its nearest entry than the
// smallest "farthest distance" of any entry to the cell, so only entries whose
// nearest distance to the cell is within that bound can win there. Ties are
// within the bound too, and the lists keep index order for them.
void NearestColour::BuildCells() {
  const std::size_t n = entries_.size();
  std::vector<int> reds(n), greens(n), blues(n);
  for (std::size_t i = 0; i < n; ++i) {
    reds[i] = entries_[i].red;
    greens[i] = entries_[i].green;
    blues[i] = entries_[i].blue;
  }
  const AxisDistances red = DistancesAlong(reds), green = DistancesAlong(greens),
                      blue = DistancesAlong(blues);
  std::vector<int> far(n);
  cellStart_.reserve(static_cast<std::size_t>(kCellsPerAxis) * kCellsPerAxis * kCellsPerAxis + 1);
  for (int rp = 0; rp < kCellsPerAxis; ++rp) {
    for (int gp = 0; gp < kCellsPerAxis; ++gp) {
      const int* rFar = &red.farthest[static_cast<std::size_t>(rp) * n];
      const int* gFar = &green.farthest[static_cast<std::size_t>(gp) * n];
      const int* rNear = &red.nearest[static_cast<std::size_t>(rp) * n];
      const int* gNear = &green.nearest[static_cast<std::size_t>(gp) * n];
      for (int bp = 0; bp < kCellsPerAxis; ++bp) {
        const int* bFar = &blue.farthest[static_cast<std::size_t>(bp) * n];
        const int* bNear = &blue.nearest[static_cast<std::size_t>(bp) * n];
        int bound = 0x7FFFFFFF;
        for (std::size_t i = 0; i < n; ++i) bound = std::min(bound, rFar[i] + gFar[i] + bFar[i]);
        cellStart_.push_back(static_cast<std::uint32_t>(candidates_.size()));
        for (std::size_t i = 0; i < n; ++i)
          if (rNear[i] + gNear[i] + bNear[i] <= bound) candidates_.push_back(static_cast<std::uint8_t>(i));
      }
    }
  }
  cellStart_.push_back(static_cast<std::uint32_t>(candidates_.size()));
}

std::uint8_t NearestColour::Search(Colour colour) {
  if (entries_.empty()) return 0;
  const int r = static_cast<int>(RedOf(colour));
  const int g = static_cast<int>(GreenOf(colour));
  const int b = static_cast<int>(BlueOf(colour));
  if (cellStart_.empty()) BuildCells();
  const std::size_t cell = static_cast<std::size_t>(
      ((r >> kCellShift) * kCellsPerAxis + (g >> kCellShift)) * kCellsPerAxis + (b >> kCellShift));
  int bestDistance = 0x7FFFFFFF;
  std::uint8_t best = 0;
  for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
    const std::uint8_t i = candidates_[k];
    const Entry& e = entries_[i];
    const int dr = e.red - r, dg = e.green - g, db = e.blue - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {  // strict, over candidates in index order: the lowest index wins a tie
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void NearestColour::Grow() {
  used_ = 0;
  if (slots_.size() >= kMaxSlots) {  // start over rather than grow further
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    return;
  }
  std::vector<Slot> old = std::move(slots_);
  const std::size_t size = old.empty() ? kFirstSlots : old.size() * 2;
  slots_.assign(size, Slot{0, 0});
  const std::size_t mask = size - 1;
  for (const Slot& s : old) {
    if (s.key == 0) continue;
    std::size_t i = HashOf(s.key - 1) & mask;
    while (slots_[i].key != 0) i = (i + 1) & mask;
    slots_[i] = s;
    ++used_;
  }
}

std::uint8_t NearestColour::IndexOfUncached(Colour colour) {
  if (entries_.empty()) return 0;
  if (slots_.empty()) Grow();
  const std::uint32_t key = colour + 1;
  std::size_t mask = slots_.size() - 1;
  std::size_t i = HashOf(colour) & mask;
  while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask;
  std::uint8_t index;
  if (slots_[i].key == key) {
    index = slots_[i].index;
  } else {
    index = Search(colour);
    if (2 * (used_ + 1) > slots_.size()) {  // keep the table at most half full
      Grow();
      mask = slots_.size() - 1;
      i = HashOf(colour) & mask;
      while (slots_[i].key != 0) i = (i + 1) & mask;
    }
    slots_[i] = Slot{key, index};
    ++used_;
  }
  lastColour_ = colour;
  lastIndex_ = index;
  haveLast_ = true;
  return index;
}

void NearestColourDeleter::operator()(NearestColour* cache) const {
  std::default_delete<NearestColour>()(cache);
}

NearestColour& BitmapAccess::Nearest(Bitmap& bitmap) {
  if (!bitmap.nearest_) {
    const int bits = IsIndexed(bitmap.format_) ? BitsPerPixel(bitmap.format_) : 0;
    bitmap.nearest_.reset(std::make_unique<NearestColour>(bitmap.palette_, bits).release());
  }
  return *bitmap.nearest_;
}

// ---------------------------------------------------------------------------

RowWriter::RowWriter(Bitmap& bitmap)
    : bitmap_(bitmap),
      red_(MaskOrZero(bitmap, &ChannelMasks::red)),
      green_(MaskOrZero(bitmap, &ChannelMasks::green)),
      blue_(MaskOrZero(bitmap, &ChannelMasks::blue)),
      display_(StoresDisplayPixels(bitmap)),
      nearest_(IsIndexed(bitmap.Format()) ? &BitmapAccess::Nearest(bitmap) : nullptr) {}

void RowWriter::Write(int y, int x, int count, const Colour* in) {
  std::uint8_t* row = bitmap_.Row(y);
  if (display_) {
    std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
    for (int i = 0; i < count; ++i) Store32(p + 4 * i, in[i] & kColourBits);
    return;
  }
  switch (bitmap_.Format()) {
    case PixelFormat::Indexed1:
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        const unsigned bit = 7u - static_cast<unsigned>(px & 7);
        std::uint8_t& byte = row[px >> 3];
        byte = static_cast<std::uint8_t>((byte & ~(1u << bit)) | ((nearest_->IndexOf(in[i]) & 1u) << bit));
      }
      break;
    case PixelFormat::Indexed4:
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        const unsigned index = nearest_->IndexOf(in[i]) & 0x0Fu;
        std::uint8_t& byte = row[px >> 1];
        byte = static_cast<std::uint8_t>((px & 1) ? ((byte & 0xF0u) | index) : ((byte & 0x0Fu) | (index << 4)));
      }
      break;
    case PixelFormat::Indexed8:
      for (int i = 0; i < count; ++i) row[x + i] = nearest_->IndexOf(in[i]);
      break;
    case PixelFormat::Masked16:
      for (int i = 0; i < count; ++i) {
        const std::uint32_t v = Encode(in[i]);
        std::uint8_t* p = row + static_cast<std::size_t>(x + i) * 2;
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
      }
      break;
    case PixelFormat::Rgb24:
      WriteRgb24(in, count, row + static_cast<std::size_t>(x) * 3);
      break;
    case PixelFormat::Masked32:
      for (int i = 0; i < count; ++i) Store32(row + static_cast<std::size_t>(x + i) * 4, Encode(in[i]));
      break;
    case PixelFormat::Display:  // handled above
      break;
  }
}

}  // namespace gfx::detail

// ---------------------------------------------------------------------------

namespace gfx::detail {

namespace {

unsigned ReadChannel(std::uint32_t mask, std::uint32_t pixel) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::bit_width(mask) - shift;
  return WidenByReplication((pixel & mask) >> shift, width);
}

std::uint32_t WriteChannel(std::uint32_t mask, unsigned value8) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::bit_width(mask) - shift;
  std::uint64_t v = value8 & 0xFFu;
  v = width <= 8 ? v >> (8 - width) : v << (width - 8);
  return static_cast<std::uint32_t>(v << shift) & mask;
}

Colour ReadMasked(const ChannelMasks& m, std::uint32_t v) {
  return MakeColour(ReadChannel(m.red, v), ReadChannel(m.green, v), ReadChannel(m.blue, v));
}

std::uint32_t WriteMasked(const ChannelMasks& m, Colour c) {
  return WriteChannel(m.red, RedOf(c)) | WriteChannel(m.green, GreenOf(c)) |
         WriteChannel(m.blue, BlueOf(c));
}

Colour PaletteEntry(const Bitmap& bitmap, unsigned index) {
  return index < bitmap.Palette().size() ? bitmap.Palette()[index] & kColourBits : kBlack;
}

}  // namespace

Colour ReadPixel(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* row = bitmap.Row(y);
  const auto ux = static_cast<std::size_t>(x);
  switch (bitmap.Format()) {
    case PixelFormat::Indexed1:
      return PaletteEntry(bitmap, (row[ux >> 3] >> (7 - (ux & 7))) & 1u);
    case PixelFormat::Indexed4:
      return PaletteEntry(bitmap, (ux & 1) ? (row[ux >> 1] & 0x0Fu) : (row[ux >> 1] >> 4));
    case PixelFormat::Indexed8:
      return PaletteEntry(bitmap, row[ux]);
    case PixelFormat::Masked16: {
      const std::uint8_t* p = row + ux * 2;
      return ReadMasked(bitmap.Masks(),
                        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8));
    }
    case PixelFormat::Rgb24: {
      const std::uint8_t* p = row + ux * 3;
      return MakeColour(p[2], p[1], p[0]);
    }
    case PixelFormat::Masked32:
      return ReadMasked(bitmap.Masks(), Load32(row + ux * 4));
    case PixelFormat::Display:
      return Load32(row + ux * 4) & kColourBits;
  }
  return kBlack;
}

void WritePixel(Bitmap& bitmap, int x, int y, Colour colour) {
  colour &= kColourBits;
  if (IsIndexed(bitmap.Format())) {
    const std::uint8_t index = BitmapAccess::Nearest(bitmap).IndexOf(colour);
    std::uint8_t* row = bitmap.Row(y);
    const auto ux = static_cast<std::size_t>(x);
    switch (bitmap.Format()) {
      case PixelFormat::Indexed1: {
        const unsigned bit = 7u - static_cast<unsigned>(ux & 7);
        row[ux >> 3] = static_cast<std::uint8_t>((row[ux >> 3] & ~(1u << bit)) | ((index & 1u) << bit));
        break;
      }
      case PixelFormat::Indexed4: {
        std::uint8_t& b = row[ux >> 1];
        b = static_cast<std::uint8_t>((ux & 1) ? ((b & 0xF0u) | (index & 0x0Fu))
                                               : ((b & 0x0Fu) | ((index & 0x0Fu) << 4)));
        break;
      }
      default:
        row[ux] = index;
        break;
    }
    return;
  }
  std::uint8_t* row = bitmap.Row(y);
  const auto ux = static_cast<std::size_t>(x);
  switch (bitmap.Format()) {
    case PixelFormat::Masked16: {
      const std::uint32_t v = WriteMasked(bitmap.Masks(), colour);
      row[ux * 2] = static_cast<std::uint8_t>(v);
      row[ux * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
      break;
    }
    case PixelFormat::Rgb24:
      row[ux * 3] = static_cast<std::uint8_t>(BlueOf(colour));
      row[ux * 3 + 1] = static_cast<std::uint8_t>(GreenOf(colour));
      row[ux * 3 + 2] = static_cast<std::uint8_t>(RedOf(colour));
      break;
    case PixelFormat::Masked32:
      Store32(row + ux * 4, WriteMasked(bitmap.Masks(), colour));
      break;
    case PixelFormat::Display:
      Store32(row + ux * 4, colour);
      break;
    default:
      break;
  }
}

}  // namespace gfx::detail
