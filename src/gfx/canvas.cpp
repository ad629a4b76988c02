// Canvas operations. Pixels are combined as display colours; when both sides
// store display pixels the rows are worked on directly, otherwise each row is
// converted through a buffer of display colours.
#include <algorithm>
#include <optional>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/pixel_codec.h"

namespace gfx {

namespace {

using detail::kColourBits;
using detail::Load32;
using detail::Store32;

// A clipped copy: w x h pixels from (sx, sy) of the source to (dx, dy) of the target.
struct Area {
  int dx, dy, sx, sy, w, h;
};

// Clips to the target and, when `source` is given, to the source. Works in 64
// bits so that no coordinate sum can overflow.
std::optional<Area> Clip(const Rect& dst, const Rect& src, int targetWidth, int targetHeight,
                         const Bitmap* source) {
  std::int64_t dx = dst.left, dy = dst.top, sx = src.left, sy = src.top;
  std::int64_t w = dst.width, h = dst.height;
  if (w <= 0 || h <= 0) return std::nullopt;
  if (source != nullptr) {
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min<std::int64_t>(w, source->Width() - sx);
    h = std::min<std::int64_t>(h, source->Height() - sy);
  }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min<std::int64_t>(w, targetWidth - dx);
  h = std::min<std::int64_t>(h, targetHeight - dy);
  if (w <= 0 || h <= 0) return std::nullopt;
  return Area{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
              static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h)};
}

// The source region as a separate display-format bitmap, for a canvas that
// copies from itself: reading and writing the same rows would otherwise mix
// pixels already written into what is still to be read.
Bitmap DetachedRegion(const Bitmap& source, Area& area) {
  Bitmap region(area.w, area.h, PixelFormat::Display);
  const detail::RowReader reader(source);
  std::vector<Colour> row(static_cast<std::size_t>(area.w));
  for (int y = 0; y < area.h; ++y) {
    reader.Read(area.sy + y, area.sx, area.w, row.data());
    std::uint8_t* p = region.Row(y);
    for (int x = 0; x < area.w; ++x) Store32(p + 4 * x, row[static_cast<std::size_t>(x)]);
  }
  area.sx = 0;
  area.sy = 0;
  return region;
}

template <typename Op>
void CombineDisplayRows(Bitmap& target, const Bitmap& source, const Area& a, Op op) {
  for (int y = 0; y < a.h; ++y) {
    std::uint8_t* d = target.Row(a.dy + y) + static_cast<std::size_t>(a.dx) * 4;
    const std::uint8_t* s = source.Row(a.sy + y) + static_cast<std::size_t>(a.sx) * 4;
    for (int x = 0; x < a.w; ++x) Store32(d + 4 * x, op(Load32(d + 4 * x), Load32(s + 4 * x)) & kColourBits);
  }
}

void CopyDisplay(Bitmap& target, const Bitmap& source, const Area& a, CopyMode mode) {
  switch (mode) {
    case CopyMode::SrcCopy:
      CombineDisplayRows(target, source, a, [](std::uint32_t, std::uint32_t s) { return s; });
      break;
    case CopyMode::SrcAnd:
      CombineDisplayRows(target, source, a, [](std::uint32_t d, std::uint32_t s) { return d & s; });
      break;
    case CopyMode::SrcPaint:
      CombineDisplayRows(target, source, a, [](std::uint32_t d, std::uint32_t s) { return d | s; });
      break;
    case CopyMode::DstInvert:
      break;  // never reads the source; see InvertTarget
  }
}

void InvertTarget(Bitmap& target, const Area& a) {
  if (detail::StoresDisplayPixels(target)) {
    for (int y = 0; y < a.h; ++y) {
      std::uint8_t* d = target.Row(a.dy + y) + static_cast<std::size_t>(a.dx) * 4;
      for (int x = 0; x < a.w; ++x) Store32(d + 4 * x, ~Load32(d + 4 * x) & kColourBits);
    }
    return;
  }
  const detail::RowReader reader(target);
  detail::RowWriter writer(target);
  std::vector<Colour> row(static_cast<std::size_t>(a.w));
  for (int y = 0; y < a.h; ++y) {
    reader.Read(a.dy + y, a.dx, a.w, row.data());
    for (Colour& c : row) c = ~c & kColourBits;
    writer.Write(a.dy + y, a.dx, a.w, row.data());
  }
}

void CopyConverted(Bitmap& target, const Bitmap& source, const Area& a, CopyMode mode) {
  const detail::RowReader sourceReader(source);
  const detail::RowReader targetReader(target);
  detail::RowWriter writer(target);
  std::vector<Colour> src(static_cast<std::size_t>(a.w));
  std::vector<Colour> dst(mode == CopyMode::SrcCopy ? 0 : static_cast<std::size_t>(a.w));
  for (int y = 0; y < a.h; ++y) {
    sourceReader.Read(a.sy + y, a.sx, a.w, src.data());
    if (mode == CopyMode::SrcCopy) {
      writer.Write(a.dy + y, a.dx, a.w, src.data());
      continue;
    }
    targetReader.Read(a.dy + y, a.dx, a.w, dst.data());
    if (mode == CopyMode::SrcAnd) {
      for (std::size_t i = 0; i < dst.size(); ++i) dst[i] &= src[i];
    } else {
      for (std::size_t i = 0; i < dst.size(); ++i) dst[i] |= src[i];
    }
    writer.Write(a.dy + y, a.dx, a.w, dst.data());
  }
}

}  // namespace

void Bitmap::CopyRect(const Rect& dst, const Bitmap& source, const Rect& srcRect) {
  detail::OutOfMemoryAsFailure([&] {
    const CopyMode mode = copyMode_;
    if (mode == CopyMode::DstInvert) {
      if (const auto area = Clip(dst, srcRect, width_, height_, nullptr)) InvertTarget(*this, *area);
      return;
    }
    auto area = Clip(dst, srcRect, width_, height_, &source);
    if (!area) return;
    std::optional<Bitmap> detached;
    const Bitmap* from = &source;
    if (from == this) {
      detached.emplace(DetachedRegion(source, *area));
      from = &*detached;
    }
    if (detail::StoresDisplayPixels(*this) && detail::StoresDisplayPixels(*from)) {
      CopyDisplay(*this, *from, *area, mode);
    } else {
      CopyConverted(*this, *from, *area, mode);
    }
  });
}

void Bitmap::Draw(int x, int y, const Bitmap& source) {
  CopyRect(Rect{x, y, source.Width(), source.Height()}, source,
           Rect{0, 0, source.Width(), source.Height()});
}

void Bitmap::FillRect(const Rect& rect) {
  detail::OutOfMemoryAsFailure([&] {
    const auto area = Clip(rect, rect, width_, height_, nullptr);
    if (!area) return;
    const Colour brush = brushColour_ & kColourBits;
    if (detail::StoresDisplayPixels(*this)) {
      for (int y = 0; y < area->h; ++y) {
        std::uint8_t* d = Row(area->dy + y) + static_cast<std::size_t>(area->dx) * 4;
        for (int x = 0; x < area->w; ++x) Store32(d + 4 * x, brush);
      }
      return;
    }
    detail::RowWriter writer(*this);
    const std::vector<Colour> row(static_cast<std::size_t>(area->w), brush);
    for (int y = 0; y < area->h; ++y) writer.Write(area->dy + y, area->dx, area->w, row.data());
  });
}

void Bitmap::BrushCopy(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour replaced) {
  detail::OutOfMemoryAsFailure([&] {
    auto area = Clip(dst, srcRect, width_, height_, &source);
    if (!area) return;
    std::optional<Bitmap> detached;
    const Bitmap* from = &source;
    if (from == this) {
      detached.emplace(DetachedRegion(source, *area));
      from = &*detached;
    }
    const Colour key = replaced & kColourBits;
    const Colour brush = brushColour_ & kColourBits;
    const Area& a = *area;
    if (detail::StoresDisplayPixels(*this) && detail::StoresDisplayPixels(*from)) {
      for (int y = 0; y < a.h; ++y) {
        std::uint8_t* d = Row(a.dy + y) + static_cast<std::size_t>(a.dx) * 4;
        const std::uint8_t* s = from->Row(a.sy + y) + static_cast<std::size_t>(a.sx) * 4;
        for (int x = 0; x < a.w; ++x) {
          const std::uint32_t c = Load32(s + 4 * x) & kColourBits;
          Store32(d + 4 * x, c == key ? brush : c);
        }
      }
      return;
    }
    const detail::RowReader reader(*from);
    detail::RowWriter writer(*this);
    std::vector<Colour> row(static_cast<std::size_t>(a.w));
    for (int y = 0; y < a.h; ++y) {
      reader.Read(a.sy + y, a.sx, a.w, row.data());
      for (Colour& c : row) c = c == key ? brush : c;
      writer.Write(a.dy + y, a.dx, a.w, row.data());
    }
  });
}

}  // namespace gfx
