#include "gfx/pixel_codec.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace gfx::detail {

namespace {

std::uint32_t MaskOrZero(const Bitmap& bitmap, std::uint32_t ChannelMasks::*channel) {
  const PixelFormat f = bitmap.Format();
  if (f != PixelFormat::Masked16 && f != PixelFormat::Masked32) return 0;
  return bitmap.Masks().*channel;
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
  if (mask == 0) {
    widen_[0] = 0;  // the one value a zero mask reads
    return;
  }
  shift_ = std::countr_zero(mask);
  width_ = std::bit_width(mask) - shift_;
  if (width_ <= 8) {
    for (unsigned v = 0; v < (1u << width_); ++v) widen_[v] = static_cast<std::uint8_t>(WidenByReplication(v, width_));
  }
}

// ---------------------------------------------------------------------------

RowReader::RowReader(const Bitmap& bitmap)
    : bitmap_(bitmap),
      read_(nullptr),
      red_(MaskOrZero(bitmap, &ChannelMasks::red)),
      green_(MaskOrZero(bitmap, &ChannelMasks::green)),
      blue_(MaskOrZero(bitmap, &ChannelMasks::blue)) {
  if (IsIndexed(bitmap.Format())) {
    const std::size_t reachable = std::size_t{1} << BitsPerPixel(bitmap.Format());
    const std::size_t n = std::min(reachable, bitmap.Palette().size());
    for (std::size_t i = 0; i < n; ++i) table_[i] = bitmap.Palette()[i] & kColourBits;
    std::fill(table_.begin() + static_cast<std::ptrdiff_t>(n), table_.end(), kBlack);
  }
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

template <PixelFormat F>
void RowReader::ReadAs(const RowReader& r, int y, int x, int count, std::uint8_t* out) {
  const std::uint8_t* row = r.bitmap_.Row(y);
  if constexpr (F == PixelFormat::Display) {
    CopyDisplayRow(row + static_cast<std::size_t>(x) * 4, count, out);
  } else if constexpr (F == PixelFormat::Rgb24) {
    Rgb24ToDisplayRow(row + static_cast<std::size_t>(x) * 3, count, out);
  } else if constexpr (F == PixelFormat::Indexed8) {
    // Four colours a store: frames onto an 8-bit screen picture measured a
    // third cheaper than with one store a pixel.
    const std::uint8_t* p = row + x;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      const std::uint32_t four[4] = {r.table_[p[i]], r.table_[p[i + 1]], r.table_[p[i + 2]], r.table_[p[i + 3]]};
      std::memcpy(out + 4 * i, four, sizeof four);
    }
    for (; i < count; ++i) Store32(out + 4 * i, r.table_[p[i]]);
  } else if constexpr (F == PixelFormat::Indexed4) {
    for (int i = 0; i < count; ++i) {
      const int px = x + i;
      const std::uint8_t b = row[px >> 1];
      Store32(out + 4 * i, r.table_[(px & 1) ? (b & 0x0Fu) : (b >> 4)]);
    }
  } else if constexpr (F == PixelFormat::Indexed1) {
    for (int i = 0; i < count; ++i) {
      const int px = x + i;
      Store32(out + 4 * i, r.table_[(row[px >> 3] >> (7 - (px & 7))) & 1u]);
    }
  } else if constexpr (F == PixelFormat::Masked16) {
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x + i) * 2;
      const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
      Store32(out + 4 * i, MakeColour(r.red_.Read(v), r.green_.Read(v), r.blue_.Read(v)));
    }
  } else {  // Masked32
    for (int i = 0; i < count; ++i) {
      const std::uint32_t v = Load32(row + static_cast<std::size_t>(x + i) * 4);
      Store32(out + 4 * i, MakeColour(r.red_.Read(v), r.green_.Read(v), r.blue_.Read(v)));
    }
  }
}

const std::shared_ptr<NearestColour>& BitmapAccess::NearestShared(Bitmap& bitmap) {
  if (!bitmap.nearest_) {
    const int bits = IsIndexed(bitmap.format_) ? BitsPerPixel(bitmap.format_) : 0;
    bitmap.nearest_ = std::make_shared<NearestColour>(bitmap.palette_, bits);
  }
  return bitmap.nearest_;
}

NearestColour& BitmapAccess::Nearest(Bitmap& bitmap) { return *NearestShared(bitmap); }

void ScreenIndicesDeleter::operator()(ScreenIndices* indices) const { std::default_delete<ScreenIndices>()(indices); }

// ---------------------------------------------------------------------------

RowWriter::RowWriter(Bitmap& bitmap)
    : bitmap_(bitmap),
      write_(nullptr),
      red_(MaskOrZero(bitmap, &ChannelMasks::red)),
      green_(MaskOrZero(bitmap, &ChannelMasks::green)),
      blue_(MaskOrZero(bitmap, &ChannelMasks::blue)),
      nearest_(IsIndexed(bitmap.Format()) ? &BitmapAccess::Nearest(bitmap) : nullptr) {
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
    for (int i = 0; i < count; ++i) p[i] = nearest.IndexOf(Load32(in + 4 * i));
  } else if constexpr (F == PixelFormat::Indexed4) {
    for (int i = 0; i < count; ++i) {
      const int px = x + i;
      const unsigned index = w.nearest_->IndexOf(Load32(in + 4 * i)) & 0x0Fu;
      std::uint8_t& byte = row[px >> 1];
      byte = static_cast<std::uint8_t>((px & 1) ? ((byte & 0xF0u) | index) : ((byte & 0x0Fu) | (index << 4)));
    }
  } else if constexpr (F == PixelFormat::Indexed1) {
    for (int i = 0; i < count; ++i) {
      const int px = x + i;
      const unsigned bit = 7u - static_cast<unsigned>(px & 7);
      std::uint8_t& byte = row[px >> 3];
      byte = static_cast<std::uint8_t>((byte & ~(1u << bit)) | ((w.nearest_->IndexOf(Load32(in + 4 * i)) & 1u) << bit));
    }
  } else if constexpr (F == PixelFormat::Masked16) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t v = w.Encode(Load32(in + 4 * i));
      std::uint8_t* p = row + static_cast<std::size_t>(x + i) * 2;
      p[0] = static_cast<std::uint8_t>(v);
      p[1] = static_cast<std::uint8_t>(v >> 8);
    }
  } else {  // Masked32
    for (int i = 0; i < count; ++i) Store32(row + static_cast<std::size_t>(x + i) * 4, w.Encode(Load32(in + 4 * i)));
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
  return WriteChannel(m.red, RedOf(c)) | WriteChannel(m.green, GreenOf(c)) | WriteChannel(m.blue, BlueOf(c));
}

Colour PaletteEntry(const Bitmap& bitmap, unsigned index) {
  return index < bitmap.Palette().size() ? bitmap.Palette()[index] & kColourBits : kBlack;
}

}  // namespace

Colour ReadPixel(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* row = bitmap.Row(y);
  const auto ux = static_cast<std::size_t>(x);
  switch (bitmap.Format()) {
    case PixelFormat::Indexed1: return PaletteEntry(bitmap, (row[ux >> 3] >> (7 - (ux & 7))) & 1u);
    case PixelFormat::Indexed4: return PaletteEntry(bitmap, (ux & 1) ? (row[ux >> 1] & 0x0Fu) : (row[ux >> 1] >> 4));
    case PixelFormat::Indexed8: return PaletteEntry(bitmap, row[ux]);
    case PixelFormat::Masked16: {
      const std::uint8_t* p = row + ux * 2;
      return ReadMasked(bitmap.Masks(), static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8));
    }
    case PixelFormat::Rgb24: {
      const std::uint8_t* p = row + ux * 3;
      return MakeColour(p[2], p[1], p[0]);
    }
    case PixelFormat::Masked32: return ReadMasked(bitmap.Masks(), Load32(row + ux * 4));
    case PixelFormat::Display: return Load32(row + ux * 4) & kColourBits;
  }
  return kBlack;
}

void WritePixel(Bitmap& bitmap, int x, int y, Colour colour) {
  colour &= kColourBits;
  if (IsIndexed(bitmap.Format())) {
    const std::uint8_t index = BitmapAccess::Nearest(bitmap).IndexOf(colour);
    std::uint8_t* row = bitmap.RowToWrite(y);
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
      default: row[ux] = index; break;
    }
    return;
  }
  std::uint8_t* row = bitmap.RowToWrite(y);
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
    case PixelFormat::Masked32: Store32(row + ux * 4, WriteMasked(bitmap.Masks(), colour)); break;
    case PixelFormat::Display: Store32(row + ux * 4, colour); break;
    default: break;
  }
}

}  // namespace gfx::detail
