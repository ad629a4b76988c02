/*
 * Converts pixels of the bitmap formats to and from display colours, in runs or singly. A
 * RowReader or RowWriter settles the format once, at construction, into a kernel pointer plus the
 * tables that kernel needs, and Read and Write then call straight through the pointer. ReadPixel
 * and WritePixel switch on the format per call and work out the channel shapes on the spot.
 * Indexed writes go through nearest-colour answers kept in the bitmap itself, so writers and
 * single-pixel writes share them. Writing leaves the bitmap's kept screen indices alone, so the
 * caller has to update or forget them.
 */
#include "gfx/pixel_codec.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace gfx::detail {

namespace {

// A zero mask makes a channel of width 0, which reads 0 and writes no bits, so the three channel
// members can be built whatever the format.
std::uint32_t MaskOrZero(const Bitmap& bitmap, std::uint32_t ChannelMasks::*channel) {
  const PixelFormat f = bitmap.Format();
  if (f != PixelFormat::Masked16 && f != PixelFormat::Masked32) return 0;
  return bitmap.Masks().*channel;
}

}  // namespace

// Appends copies of the value until at least 8 bits are there, then keeps the top 8. For width 5,
// 20 (10100) becomes 1010010100, and dropping the low 2 bits gives 165. The value must fit in
// width bits, or the copies would overlap.
unsigned WidenNarrowByReplication(unsigned value, int width) {
  // With width 0 the loop below would never advance bits.
  if (width <= 0) return 0;
  unsigned result = 0;
  int bits = 0;
  while (bits < 8) {
    result = (result << width) | value;
    bits += width;
  }
  return (result >> (bits - 8)) & 0xFFu;
}

bool StoresDisplayPixels(const Bitmap& bitmap) {
  return bitmap.Format() == PixelFormat::Display ||
         (bitmap.Format() == PixelFormat::Masked32 && bitmap.Masks() == kDisplayMasks);
}

// The table is filled for the 1 << Width() values the channel can hold, so 32 entries for a 5-bit
// mask. For a mask spanning more than 8 bits it stays unfilled, and Read computes the value
// instead.
Channel::Channel(std::uint32_t mask) : ChannelShape(mask) {
  widen_[0] = 0;  // the one value a zero mask reads
  if (Width() <= 8)
    for (unsigned v = 0; v < (1u << Width()); ++v)
      widen_[v] = static_cast<std::uint8_t>(WidenByReplication(v, Width()));
}

// ---------------------------------------------------------------------------

RowReader::RowReader(const Bitmap& bitmap)
    : bitmap_(bitmap),
      read_(nullptr),
      red_(MaskOrZero(bitmap, &ChannelMasks::red)),
      green_(MaskOrZero(bitmap, &ChannelMasks::green)),
      blue_(MaskOrZero(bitmap, &ChannelMasks::blue)) {
  // The colours are copied here, so a palette changed later is not seen by this reader. For other
  // formats table_ stays uninitialised.
  if (IsIndexed(bitmap.Format())) {
    // Every index the format can hold; the rest of the table is never read.
    const unsigned reachable = 1u << BitsPerPixel(bitmap.Format());
    for (unsigned i = 0; i < reachable; ++i) table_[i] = TableColour(bitmap.Palette(), i);
  }
  // Tested before the switch so that Masked32 with the display masks gets the copying kernel
  // instead of unpacking channel by channel.
  if (StoresDisplayPixels(bitmap)) {
    read_ = &ReadAs<PixelFormat::Display>;
    return;
  }
  switch (bitmap.Format()) {
    case PixelFormat::Indexed1: read_ = &ReadAs<PixelFormat::Indexed1>; break;
    case PixelFormat::Indexed4: read_ = &ReadAs<PixelFormat::Indexed4>; break;
    case PixelFormat::Indexed8: read_ = &ReadAs<PixelFormat::Indexed8>; break;
    case PixelFormat::Masked16: read_ = &ReadAs<PixelFormat::Masked16>; break;
    case PixelFormat::Rgb24: read_ = &ReadAs<PixelFormat::Rgb24>; break;
    case PixelFormat::Masked32: read_ = &ReadAs<PixelFormat::Masked32>; break;
    case PixelFormat::Display: read_ = &ReadAs<PixelFormat::Display>; break;
  }
}

// Nothing here checks y, x or count against the bitmap; out receives 4 bytes per pixel.
template <PixelFormat F>
void RowReader::ReadAs(const RowReader& r, int y, int x, int count, std::uint8_t* out) {
  const std::uint8_t* row = r.bitmap_.Row(y);
  if constexpr (F == PixelFormat::Display) {
    CopyDisplayRow(row + static_cast<std::size_t>(x) * 4, count, out);
  } else if constexpr (F == PixelFormat::Rgb24) {
    Rgb24ToDisplayRow(row + static_cast<std::size_t>(x) * 3, count, out);
  } else if constexpr (F == PixelFormat::Indexed8) {
    IndexedToDisplayRow(row + x, count, r.table_, out);
  } else if constexpr (F == PixelFormat::Indexed4) {
    // Both pixels of a byte at once: with the place in the byte known, the
    // packing folds to one shift or mask.
    int i = 0;
    // An odd x starts in the low half of a byte, so that pixel is read alone and the pairs below
    // start on a byte boundary. With x = 3 and count = 4, pixel 3 is read here, 4 and 5 together
    // from byte 2, and 6 by the last line.
    if ((x & 1) != 0 && count > 0) {
      StoreDisplay(out, r.table_[Index4At(row, static_cast<std::size_t>(x))]);
      i = 1;
    }
    for (; i + 2 <= count; i += 2) {
      const std::uint8_t* pair = row + (static_cast<std::size_t>(x + i) >> 1);
      StoreDisplay(out + 4 * i, r.table_[Index4At(pair, 0)]);
      StoreDisplay(out + 4 * i + 4, r.table_[Index4At(pair, 1)]);
    }
    if (i < count) StoreDisplay(out + 4 * i, r.table_[Index4At(row, static_cast<std::size_t>(x + i))]);
  } else if constexpr (F == PixelFormat::Indexed1) {
    for (int i = 0; i < count; ++i) StoreDisplay(out + 4 * i, r.table_[Index1At(row, static_cast<std::size_t>(x + i))]);
  } else if constexpr (F == PixelFormat::Masked16) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t v = Load16(row + static_cast<std::size_t>(x + i) * 2);
      StoreDisplay(out + 4 * i, UnpackMasked(r.red_, r.green_, r.blue_, v));
    }
  } else {  // Masked32
    for (int i = 0; i < count; ++i) {
      const std::uint32_t v = Load32(row + static_cast<std::size_t>(x + i) * 4);
      StoreDisplay(out + 4 * i, UnpackMasked(r.red_, r.green_, r.blue_, v));
    }
  }
}

// The answers are built from the palette as it stands at this call and stay in the bitmap for
// later calls. A format that is not indexed passes 0 bits, which leaves the entry table empty, so
// lookups answer 0.
const std::shared_ptr<NearestColour>& BitmapAccess::NearestShared(Bitmap& bitmap) {
  if (!bitmap.nearest_) {
    const int bits = IsIndexed(bitmap.format_) ? BitsPerPixel(bitmap.format_) : 0;
    bitmap.nearest_ = std::make_shared<NearestColour>(bitmap.palette_, bits);
  }
  return bitmap.nearest_;
}

NearestColour& BitmapAccess::Nearest(Bitmap& bitmap) { return *NearestShared(bitmap); }

// Deleting needs the complete ScreenIndices type, which is visible here.
void ScreenIndicesDeleter::operator()(ScreenIndices* indices) const { std::default_delete<ScreenIndices>()(indices); }

// ---------------------------------------------------------------------------

RowWriter::RowWriter(Bitmap& bitmap)
    : bitmap_(bitmap),
      write_(nullptr),
      red_(MaskOrZero(bitmap, &ChannelMasks::red)),
      green_(MaskOrZero(bitmap, &ChannelMasks::green)),
      blue_(MaskOrZero(bitmap, &ChannelMasks::blue)),
      nearest_(IsIndexed(bitmap.Format()) ? &BitmapAccess::Nearest(bitmap) : nullptr) {
  // nearest_ is a plain pointer into an object the bitmap holds, so the writer must not be used
  // after the bitmap drops it. It is null for targets that are not indexed, whose kernels do not
  // touch it.
  if (StoresDisplayPixels(bitmap)) {
    write_ = &WriteAs<PixelFormat::Display>;
    return;
  }
  switch (bitmap.Format()) {
    case PixelFormat::Indexed1: write_ = &WriteAs<PixelFormat::Indexed1>; break;
    case PixelFormat::Indexed4: write_ = &WriteAs<PixelFormat::Indexed4>; break;
    case PixelFormat::Indexed8: write_ = &WriteAs<PixelFormat::Indexed8>; break;
    case PixelFormat::Masked16: write_ = &WriteAs<PixelFormat::Masked16>; break;
    case PixelFormat::Rgb24: write_ = &WriteAs<PixelFormat::Rgb24>; break;
    case PixelFormat::Masked32: write_ = &WriteAs<PixelFormat::Masked32>; break;
    case PixelFormat::Display: write_ = &WriteAs<PixelFormat::Display>; break;
  }
}

// The writer is taken non-const because an index lookup may fill a cell of the nearest-colour
// table.
template <PixelFormat F>
void RowWriter::WriteAs(RowWriter& w, int y, int x, int count, const std::uint8_t* in) {
  std::uint8_t* row = BitmapAccess::RowForWriting(w.bitmap_, y);
  if constexpr (F == PixelFormat::Display) {
    CopyDisplayRow(in, count, row + static_cast<std::size_t>(x) * 4);
  } else if constexpr (F == PixelFormat::Rgb24) {
    DisplayToRgb24Row(in, count, row + static_cast<std::size_t>(x) * 3);
  } else if constexpr (F == PixelFormat::Indexed8) {
    NearestColour& nearest = *w.nearest_;
    std::uint8_t* p = row + x;
    for (int i = 0; i < count; ++i) p[i] = nearest.IndexOf(LoadDisplay(in + 4 * i));
  } else if constexpr (F == PixelFormat::Indexed4) {
    // PutIndex4 replaces one half of a byte and keeps the other, so a run that starts or ends
    // mid-byte leaves the neighbouring pixel intact. PutIndex1 does the same for single bits.
    for (int i = 0; i < count; ++i)
      PutIndex4(row, static_cast<std::size_t>(x + i), w.nearest_->IndexOf(LoadDisplay(in + 4 * i)));
  } else if constexpr (F == PixelFormat::Indexed1) {
    for (int i = 0; i < count; ++i)
      PutIndex1(row, static_cast<std::size_t>(x + i), w.nearest_->IndexOf(LoadDisplay(in + 4 * i)));
  } else if constexpr (F == PixelFormat::Masked16) {
    // Encode drops low bits that a narrow channel cannot hold: in 5 bits, 200 is stored as 25 and
    // reads back as 206. Pixel bits outside the three masks become 0.
    for (int i = 0; i < count; ++i)
      Store16(row + static_cast<std::size_t>(x + i) * 2, w.Encode(LoadDisplay(in + 4 * i)));
  } else {  // Masked32
    for (int i = 0; i < count; ++i)
      Store32(row + static_cast<std::size_t>(x + i) * 4, w.Encode(LoadDisplay(in + 4 * i)));
  }
}

}  // namespace gfx::detail

// ---------------------------------------------------------------------------

namespace gfx::detail {

namespace {

// Holds just mask, shift and width per channel, so building it for one pixel avoids filling three
// widening tables.
struct MaskedShape {
  ChannelShape red, green, blue;
  explicit MaskedShape(const ChannelMasks& m) : red(m.red), green(m.green), blue(m.blue) {}
};

}  // namespace

// The caller must pass coordinates inside the bitmap; they are not checked here.
Colour ReadPixel(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* row = bitmap.Row(y);
  const auto ux = static_cast<std::size_t>(x);
  switch (bitmap.Format()) {
    case PixelFormat::Indexed1: return TableColour(bitmap.Palette(), Index1At(row, ux));
    case PixelFormat::Indexed4: return TableColour(bitmap.Palette(), Index4At(row, ux));
    case PixelFormat::Indexed8: return TableColour(bitmap.Palette(), row[ux]);
    case PixelFormat::Masked16: {
      const MaskedShape m(bitmap.Masks());
      return UnpackMasked(m.red, m.green, m.blue, Load16(row + ux * 2));
    }
    case PixelFormat::Rgb24: return LoadRgb24(row + ux * 3);
    case PixelFormat::Masked32: {
      const MaskedShape m(bitmap.Masks());
      return UnpackMasked(m.red, m.green, m.blue, Load32(row + ux * 4));
    }
    case PixelFormat::Display: return LoadDisplay(row + ux * 4);
  }
  // Reached when the format matches none of the cases.
  return kBlack;
}

void WritePixel(Bitmap& bitmap, int x, int y, Colour colour) {
  // StoreDisplay writes all four bytes as given, so the top byte is cleared first to leave the
  // stored fourth byte 0.
  colour &= kColourBits;
  const auto ux = static_cast<std::size_t>(x);
  const PixelFormat format = bitmap.Format();
  // Looked up only for indexed formats, because asking for the answers creates their large table
  // in the bitmap on first use.
  const unsigned index = IsIndexed(format) ? BitmapAccess::Nearest(bitmap).IndexOf(colour) : 0;
  std::uint8_t* row = BitmapAccess::RowForWriting(bitmap, y);
  switch (format) {
    case PixelFormat::Indexed1: PutIndex1(row, ux, index); break;
    case PixelFormat::Indexed4: PutIndex4(row, ux, index); break;
    case PixelFormat::Indexed8: row[ux] = static_cast<std::uint8_t>(index); break;
    case PixelFormat::Masked16: {
      const MaskedShape m(bitmap.Masks());
      Store16(row + ux * 2, PackMasked(m.red, m.green, m.blue, colour));
      break;
    }
    case PixelFormat::Rgb24: StoreRgb24(row + ux * 3, colour); break;
    case PixelFormat::Masked32: {
      const MaskedShape m(bitmap.Masks());
      Store32(row + ux * 4, PackMasked(m.red, m.green, m.blue, colour));
      break;
    }
    case PixelFormat::Display: StoreDisplay(row + ux * 4, colour); break;
  }
}

}  // namespace gfx::detail
