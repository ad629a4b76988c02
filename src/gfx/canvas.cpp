// Canvas operations. Pixels are combined as display colours. Each operation
// picks its row kernels once, for its pair of formats: rows of the same format
// are copied whole, rows to or from the display format are converted straight
// from one row into the other, and only other pairs go through a small buffer
// of display pixels on the stack. Nothing here allocates, except a copy of a
// picture onto itself, which takes the source rectangle aside first.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "gfx/bitmap.h"
#include "gfx/pixel_codec.h"

namespace gfx {

namespace {

using detail::kColourBits;
using detail::Load32;
using detail::Store32;
using detail::StoresDisplayPixels;

// Pixels converted per step where a pair of formats has no direct kernel.
constexpr int kChunk = 256;
using ChunkBuffer = std::array<std::uint8_t, 4 * kChunk>;

Size SizeOf(const Bitmap& b) { return {b.Width(), b.Height()}; }

std::optional<CopyArea> ClipToBoth(const Rect& dst, const Rect& src, const Bitmap& target, const Bitmap* source) {
  return ClipCopy(dst.left, dst.top, src.left, src.top, dst.width, dst.height, SizeOf(target),
                  source != nullptr ? std::optional<Size>(SizeOf(*source)) : std::nullopt);
}

std::uint8_t* DisplayAt(Bitmap& b, int x, int y) {
  return detail::BitmapAccess::RowForWriting(b, y) + static_cast<std::size_t>(x) * 4;
}
const std::uint8_t* DisplayAt(const Bitmap& b, int x, int y) { return b.Row(y) + static_cast<std::size_t>(x) * 4; }

// True when (x, y) of a and (sx, sy) of b are one pixel of one memory, with
// rows of one length and one meaning.
bool SamePixelsAt(const Bitmap& a, int x, int y, const Bitmap& b, int sx, int sy) {
  const int bits = BitsPerPixel(a.Format());
  if (bits % 8 != 0 || a.Format() != b.Format() || a.Stride() != b.Stride() || a.Palette() != b.Palette() ||
      a.Masks() != b.Masks())
    return false;
  const std::size_t bytes = static_cast<std::size_t>(bits / 8);
  return a.Row(y) + static_cast<std::size_t>(x) * bytes == b.Row(sy) + static_cast<std::size_t>(sx) * bytes;
}

// The source region as a separate display-format bitmap, for a canvas that
// copies from itself: reading and writing the same rows would otherwise mix
// pixels already written into what is still to be read.
Bitmap DetachedRegion(const Bitmap& source, CopyArea& area) {
  Bitmap region(area.w, area.h, PixelFormat::Display);
  const detail::RowReader reader(source);
  for (int y = 0; y < area.h; ++y)
    reader.Read(area.sy + y, area.sx, area.w, detail::BitmapAccess::RowForWriting(region, y));
  area.sx = 0;
  area.sy = 0;
  return region;
}

// True when rows of the two pictures hold the same pixels byte for byte, so a
// plain copy is a memcpy of whole bytes.
bool SameBytesMeanSameColours(const Bitmap& a, const Bitmap& b) {
  if (a.Format() != b.Format()) return false;
  switch (a.Format()) {
    case PixelFormat::Rgb24: return true;
    // With a full table every index has a colour; see IndicesStoreThemselves.
    case PixelFormat::Indexed8: return a.Palette().size() >= 256 && a.Palette() == b.Palette();
    default: return false;
  }
}

// Whether every entry of an 8-bit table is the nearest to its own colour, so
// an index copied between pictures of that table is what storing its colour
// would give.
bool IndicesStoreThemselves(Bitmap& target) {
  return detail::BitmapAccess::Nearest(target).EntriesAreTheirOwnNearest();
}

// Runs `combine(targetDisplayRow, sourceDisplayRow, count)` over the area,
// handing it display pixels of both and storing the result in the target.
// Both rows are worked on in place when both store display pixels.
template <typename Combine>
void CombineRows(Bitmap& target, const Bitmap& source, const CopyArea& a, bool readsTarget, Combine combine) {
  if (StoresDisplayPixels(target) && StoresDisplayPixels(source)) {
    for (int y = 0; y < a.h; ++y) combine(DisplayAt(target, a.dx, a.dy + y), DisplayAt(source, a.sx, a.sy + y), a.w);
    return;
  }
  const detail::RowReader sourceReader(source);
  if (StoresDisplayPixels(target)) {
    ChunkBuffer src;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; x += kChunk) {
        const int n = std::min(kChunk, a.w - x);
        sourceReader.Read(a.sy + y, a.sx + x, n, src.data());
        combine(DisplayAt(target, a.dx + x, a.dy + y), src.data(), n);
      }
    return;
  }
  const detail::RowReader targetReader(target);
  detail::RowWriter writer(target);
  ChunkBuffer src, dst;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; x += kChunk) {
      const int n = std::min(kChunk, a.w - x);
      if (StoresDisplayPixels(source)) {
        std::memcpy(src.data(), DisplayAt(source, a.sx + x, a.sy + y), static_cast<std::size_t>(n) * 4);
      } else {
        sourceReader.Read(a.sy + y, a.sx + x, n, src.data());
      }
      if (readsTarget) targetReader.Read(a.dy + y, a.dx + x, n, dst.data());
      combine(dst.data(), src.data(), n);
      writer.Write(a.dy + y, a.dx + x, n, dst.data());
    }
}

void PlainCopy(Bitmap& target, const Bitmap& source, const CopyArea& a) {
  if (SameBytesMeanSameColours(target, source) &&
      (target.Format() != PixelFormat::Indexed8 || IndicesStoreThemselves(target))) {
    const std::size_t bytesPerPixel = static_cast<std::size_t>(BitsPerPixel(target.Format())) / 8;
    for (int y = 0; y < a.h; ++y)
      std::memcpy(detail::BitmapAccess::RowForWriting(target, a.dy + y) + a.dx * bytesPerPixel,
                  source.Row(a.sy + y) + a.sx * bytesPerPixel, static_cast<std::size_t>(a.w) * bytesPerPixel);
    return;
  }
  if (StoresDisplayPixels(target)) {
    // Display pixels whose fourth bytes are known clear are copied as they are,
    // by the C library's copy, which is faster than any of ours; others have
    // their fourth bytes cleared on the way.
    if (StoresDisplayPixels(source) && source.FourthBytesClear()) {
      for (int y = 0; y < a.h; ++y)
        std::memcpy(DisplayAt(target, a.dx, a.dy + y), DisplayAt(source, a.sx, a.sy + y),
                    static_cast<std::size_t>(a.w) * 4);
      return;
    }
    const detail::RowReader reader(source);
    for (int y = 0; y < a.h; ++y) reader.Read(a.sy + y, a.sx, a.w, DisplayAt(target, a.dx, a.dy + y));
    return;
  }
  detail::RowWriter writer(target);
  if (StoresDisplayPixels(source)) {
    for (int y = 0; y < a.h; ++y) writer.Write(a.dy + y, a.dx, a.w, DisplayAt(source, a.sx, a.sy + y));
    return;
  }
  const detail::RowReader reader(source);
  ChunkBuffer row;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; x += kChunk) {
      const int n = std::min(kChunk, a.w - x);
      reader.Read(a.sy + y, a.sx + x, n, row.data());
      writer.Write(a.dy + y, a.dx + x, n, row.data());
    }
}

void InvertTarget(Bitmap& target, const CopyArea& a) {
  const auto invert = [](std::uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) Store32(d + 4 * i, ~Load32(d + 4 * i) & kColourBits);
  };
  if (StoresDisplayPixels(target)) {
    for (int y = 0; y < a.h; ++y) invert(DisplayAt(target, a.dx, a.dy + y), a.w);
    return;
  }
  const detail::RowReader reader(target);
  detail::RowWriter writer(target);
  ChunkBuffer row;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; x += kChunk) {
      const int n = std::min(kChunk, a.w - x);
      reader.Read(a.dy + y, a.dx + x, n, row.data());
      invert(row.data(), n);
      writer.Write(a.dy + y, a.dx + x, n, row.data());
    }
}

// --- indices kept beside the pixels ----------------------------------------------
//
// A picture drawn onto an 8-bit picture keeps, beside its pixels, each pixel's
// index in that picture's table; a picture with kept indices that is drawn on
// keeps them in step where the operation allows (plain copies, fills, keyed
// copies), taking the source's own indices, which are worked out once and kept
// with the source. So the scene's and the sprite's pixels meet the table once,
// and every frame after that is moved as indices.

using detail::BitmapAccess;
using detail::NearestColour;
using detail::ScreenIndices;

// The indices kept by a picture that is about to be drawn on, if it keeps any
// and they can be kept in step: only where a pixel stores the colour drawn
// exactly (a table or fewer bits per channel would change it first).
ScreenIndices* IndicesToKeepInStep(Bitmap& target) {
  ScreenIndices* kept = BitmapAccess::Indices(target);
  if (kept == nullptr) return nullptr;
  if (StoresDisplayPixels(target) || target.Format() == PixelFormat::Rgb24) return kept;
  BitmapAccess::ForgetIndices(target);
  return nullptr;
}

// The indices of every pixel of `picture` in `table`, worked out now unless
// the picture keeps them already.
ScreenIndices& IndicesFor(const Bitmap& picture, const std::shared_ptr<NearestColour>& table) {
  if (ScreenIndices* kept = BitmapAccess::Indices(picture); kept && kept->table == table) return *kept;
  auto made = std::make_unique<ScreenIndices>();
  made->table = table;
  const std::size_t w = static_cast<std::size_t>(picture.Width());
  made->index.resize(w * static_cast<std::size_t>(picture.Height()));
  const detail::RowReader reader(picture);
  ChunkBuffer row;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); x += kChunk) {
      const int n = std::min(kChunk, picture.Width() - x);
      reader.Read(y, x, n, row.data());
      std::uint8_t* out = made->index.data() + static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
      for (int i = 0; i < n; ++i) out[i] = table->IndexOf(Load32(row.data() + 4 * i));
    }
  BitmapAccess::SetIndices(picture, std::move(made));
  return *BitmapAccess::Indices(picture);
}

std::uint8_t* IndexAt(ScreenIndices& kept, const Bitmap& b, int x, int y) {
  return kept.index.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width()) +
         static_cast<std::size_t>(x);
}
const std::uint8_t* IndexAt(const ScreenIndices& kept, const Bitmap& b, int x, int y) {
  return kept.index.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width()) +
         static_cast<std::size_t>(x);
}

// A plain copy onto an 8-bit picture as the source's indices in its table,
// worked out once for the whole source and kept with it: a frame composed
// straight into an 8-bit screen takes a different part of the scene on every
// tick, and each of them is then a copy of bytes.
bool CopiedAsIndices(Bitmap& target, const Bitmap& source, const CopyArea& a) {
  if (target.Format() != PixelFormat::Indexed8) return false;
  const std::shared_ptr<NearestColour>& table = BitmapAccess::NearestShared(target);
  const ScreenIndices& indices = IndicesFor(source, table);
  for (int y = 0; y < a.h; ++y)
    std::memcpy(BitmapAccess::RowForWriting(target, a.dy + y) + a.dx, IndexAt(indices, source, a.sx, a.sy + y),
                static_cast<std::size_t>(a.w));
  return true;
}

// After a plain copy onto a picture that keeps indices: the same rectangle of
// the source's indices.
void CopyKeptIndices(const Bitmap& target, ScreenIndices& kept, const Bitmap& source, const CopyArea& a) {
  const std::shared_ptr<NearestColour> table = kept.table;
  const ScreenIndices& from = IndicesFor(source, table);
  for (int y = 0; y < a.h; ++y)
    std::memcpy(IndexAt(kept, target, a.dx, a.dy + y), IndexAt(from, source, a.sx, a.sy + y),
                static_cast<std::size_t>(a.w));
}

// --- copies shown as they are made ----------------------------------------------
//
// A picture that a window shows through display pixels of its own (the
// surface it paints from) can have a copy onto it written there in the same
// pass, instead of being painted from afterwards. An 8-bit picture takes the
// source's indices in its table a row at a time, and each row, still in the
// cache, is read straight back into the shown pixels.

// True when a copy of `a` from `source` onto the 8-bit `target`, shown in
// `shown` with the target's corner at `at`, can be made in one pass: a plain
// copy between different memories, and the shown rectangle wholly inside
// display pixels. Gives that rectangle's corner in `shownAt`.
bool CopiesShownInOnePass(const Bitmap& target, const Bitmap& source, const CopyArea& a, const Bitmap& shown, Point at,
                          Point& shownAt) {
  if (target.Format() != PixelFormat::Indexed8 || &source == &target || &shown == &target || &shown == &source ||
      !StoresDisplayPixels(shown) || SamePixelsAt(target, a.dx, a.dy, source, a.sx, a.sy))
    return false;
  const std::int64_t x = std::int64_t{at.x} + a.dx, y = std::int64_t{at.y} + a.dy;
  if (x < 0 || y < 0 || x + a.w > shown.Width() || y + a.h > shown.Height()) return false;
  shownAt = {static_cast<int>(x), static_cast<int>(y)};
  return true;
}

// The one pass: each row of the source's indices into the target, as
// CopiedAsIndices makes it, then into the shown pixels as the colours they
// read back as.
void CopyAsIndicesShown(Bitmap& target, const Bitmap& source, const CopyArea& a, Bitmap& shown, Point shownAt) {
  const ScreenIndices& indices = IndicesFor(source, BitmapAccess::NearestShared(target));
  const detail::IndexColours colours = detail::IndexColoursOf(target);
  for (int y = 0; y < a.h; ++y) {
    const std::uint8_t* from = IndexAt(indices, source, a.sx, a.sy + y);
    std::memcpy(BitmapAccess::RowForWriting(target, a.dy + y) + a.dx, from, static_cast<std::size_t>(a.w));
    detail::IndexedToDisplayRow(from, a.w, colours, DisplayAt(shown, shownAt.x, shownAt.y + y));
  }
}

// The keyed copy in one pass, where every entry of the target's table is its
// own colour's nearest (so a pixel the key leaves alone keeps its index, as
// storing its colour again would give): the source's indices where it is not
// the key, and every pixel of the rectangle shown as its index's colour.
void KeyedCopyAsIndicesShown(Bitmap& target, const Bitmap& source, const CopyArea& a, Colour key, Bitmap& shown,
                             Point shownAt) {
  const ScreenIndices& indices = IndicesFor(source, BitmapAccess::NearestShared(target));
  const detail::IndexColours colours = detail::IndexColoursOf(target);
  const detail::RowReader reader(source);
  ChunkBuffer row;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; x += kChunk) {
      const int n = std::min(kChunk, a.w - x);
      reader.Read(a.sy + y, a.sx + x, n, row.data());
      const std::uint8_t* from = IndexAt(indices, source, a.sx + x, a.sy + y);
      std::uint8_t* to = BitmapAccess::RowForWriting(target, a.dy + y) + a.dx + x;
      for (int i = 0; i < n; ++i)
        if ((Load32(row.data() + 4 * i) & kColourBits) != key) to[i] = from[i];
      detail::IndexedToDisplayRow(to, n, colours, DisplayAt(shown, shownAt.x + x, shownAt.y + y));
    }
}

// Runs an operation with a separate copy of the source region when the
// source is the target itself.
template <typename Op>
void WithReadableSource(Bitmap& target, const Bitmap& source, CopyArea area, Op op) {
  if (&source == &target) {
    const Bitmap detached = DetachedRegion(source, area);
    op(detached, area);
  } else {
    op(source, area);
  }
}

}  // namespace

void Bitmap::CopyRect(const Rect& dst, const Bitmap& source, const Rect& srcRect, CopyMode mode) {
  detail::OutOfMemoryAsFailure([&] {
    if (mode == CopyMode::DstInvert) {
      Touch();
      BitmapAccess::ForgetIndices(*this);
      if (const auto area = ClipToBoth(dst, srcRect, *this, nullptr)) InvertTarget(*this, *area);
      return;
    }
    const auto area = ClipToBoth(dst, srcRect, *this, &source);
    if (!area) return;
    // A plain copy of pixels onto themselves (two pictures of one memory)
    // changes nothing.
    if (mode == CopyMode::SrcCopy && SamePixelsAt(*this, area->dx, area->dy, source, area->sx, area->sy)) return;
    Touch();
    ScreenIndices* kept = IndicesToKeepInStep(*this);
    if (mode == CopyMode::SrcCopy && &source != this) {
      if (kept == nullptr && CopiedAsIndices(*this, source, *area)) return;
      PlainCopy(*this, source, *area);
      if (kept != nullptr) CopyKeptIndices(*this, *kept, source, *area);
      return;
    }
    BitmapAccess::ForgetIndices(*this);
    WithReadableSource(*this, source, *area, [&](const Bitmap& from, const CopyArea& a) {
      switch (mode) {
        case CopyMode::SrcCopy: PlainCopy(*this, from, a); break;
        case CopyMode::SrcAnd:
          CombineRows(*this, from, a, true, [](std::uint8_t* d, const std::uint8_t* s, int n) {
            for (int i = 0; i < n; ++i) Store32(d + 4 * i, Load32(d + 4 * i) & Load32(s + 4 * i) & kColourBits);
          });
          break;
        case CopyMode::SrcPaint:
          CombineRows(*this, from, a, true, [](std::uint8_t* d, const std::uint8_t* s, int n) {
            for (int i = 0; i < n; ++i) Store32(d + 4 * i, (Load32(d + 4 * i) | Load32(s + 4 * i)) & kColourBits);
          });
          break;
        case CopyMode::DstInvert: break;  // handled above
      }
    });
  });
}

void Bitmap::CopyRectShown(const Rect& dst, const Bitmap& source, const Rect& srcRect, Bitmap& shown, Point at) {
  detail::OutOfMemoryAsFailure([&] {
    const auto area = ClipToBoth(dst, srcRect, *this, &source);
    if (!area) return;
    Point shownAt;
    if (!CopiesShownInOnePass(*this, source, *area, shown, at, shownAt)) {
      CopyRect(dst, source, srcRect);
      ShowCopied(*area, shown, at);
      return;
    }
    Touch();
    BitmapAccess::ForgetIndices(*this);
    shown.Touch();
    BitmapAccess::ForgetIndices(shown);
    CopyAsIndicesShown(*this, source, *area, shown, shownAt);
  });
}

void Bitmap::KeyedCopyShown(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour key, Bitmap& shown,
                            Point at) {
  detail::OutOfMemoryAsFailure([&] {
    const auto area = ClipToBoth(dst, srcRect, *this, &source);
    if (!area) return;
    Point shownAt;
    if (!CopiesShownInOnePass(*this, source, *area, shown, at, shownAt) || !IndicesStoreThemselves(*this)) {
      KeyedCopy(dst, source, srcRect, key);
      ShowCopied(*area, shown, at);
      return;
    }
    Touch();
    BitmapAccess::ForgetIndices(*this);
    shown.Touch();
    BitmapAccess::ForgetIndices(shown);
    KeyedCopyAsIndicesShown(*this, source, *area, key & kColourBits, shown, shownAt);
  });
}

void Bitmap::ShowCopied(const CopyArea& area, Bitmap& shown, Point at) const {
  if (&shown == this) return;
  shown.CopyRect({SaturatedSum(at.x, area.dx), SaturatedSum(at.y, area.dy), area.w, area.h}, *this,
                 {area.dx, area.dy, area.w, area.h});
}

void Bitmap::Draw(int x, int y, const Bitmap& source, CopyMode mode) {
  CopyRect(Rect{x, y, source.Width(), source.Height()}, source, Rect{0, 0, source.Width(), source.Height()}, mode);
}

void Bitmap::FillRect(const Rect& rect, Colour colour) {
  detail::OutOfMemoryAsFailure([&] {
    const auto area = ClipToBoth(rect, rect, *this, nullptr);
    if (!area) return;
    Touch();
    const Colour brush = colour & kColourBits;
    if (StoresDisplayPixels(*this)) {
      // One row pixel by pixel, the others copied from it: a form's background
      // is filled whole on every repaint.
      std::uint8_t* first = DisplayAt(*this, area->dx, area->dy);
      for (int x = 0; x < area->w; ++x) Store32(first + 4 * x, brush);
      for (int y = 1; y < area->h; ++y)
        std::memcpy(DisplayAt(*this, area->dx, area->dy + y), first, static_cast<std::size_t>(area->w) * 4);
      if (ScreenIndices* kept = BitmapAccess::Indices(*this)) {
        const std::uint8_t index = kept->table->IndexOf(brush);
        for (int y = 0; y < area->h; ++y)
          std::memset(IndexAt(*kept, *this, area->dx, area->dy + y), index, static_cast<std::size_t>(area->w));
      }
      return;
    }
    BitmapAccess::ForgetIndices(*this);
    ChunkBuffer row;
    for (int i = 0; i < kChunk; ++i) Store32(row.data() + 4 * i, brush);
    detail::RowWriter writer(*this);
    for (int y = 0; y < area->h; ++y)
      for (int x = 0; x < area->w; x += kChunk)
        writer.Write(area->dy + y, area->dx + x, std::min(kChunk, area->w - x), row.data());
  });
}

void Bitmap::BrushCopy(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour replaced, Colour brush) {
  detail::OutOfMemoryAsFailure([&] {
    const auto area = ClipToBoth(dst, srcRect, *this, &source);
    if (!area) return;
    Touch();
    BitmapAccess::ForgetIndices(*this);
    const Colour key = replaced & kColourBits;
    const Colour paint = brush & kColourBits;
    WithReadableSource(*this, source, *area, [&](const Bitmap& from, const CopyArea& a) {
      CombineRows(*this, from, a, false, [key, paint](std::uint8_t* d, const std::uint8_t* s, int n) {
        for (int i = 0; i < n; ++i) {
          const std::uint32_t c = Load32(s + 4 * i) & kColourBits;
          Store32(d + 4 * i, c == key ? paint : c);
        }
      });
    });
  });
}

void Bitmap::KeyedCopy(const Rect& dst, const Bitmap& source, const Rect& srcRect, Colour key) {
  detail::OutOfMemoryAsFailure([&] {
    const auto area = ClipToBoth(dst, srcRect, *this, &source);
    if (!area) return;
    Touch();
    const Colour keyColour = key & kColourBits;
    ScreenIndices* kept = &source != this ? IndicesToKeepInStep(*this) : nullptr;
    if (kept == nullptr) BitmapAccess::ForgetIndices(*this);
    WithReadableSource(*this, source, *area, [&](const Bitmap& from, const CopyArea& a) {
      // Whole pixels are compared with the key; the target keeps its own where
      // they match.
      CombineRows(*this, from, a, true, [keyColour](std::uint8_t* d, const std::uint8_t* s, int n) {
        for (int i = 0; i < n; ++i) {
          const std::uint32_t c = Load32(s + 4 * i) & kColourBits;
          const std::uint32_t t = Load32(d + 4 * i) & kColourBits;
          Store32(d + 4 * i, c == keyColour ? t : c);
        }
      });
    });
    if (kept == nullptr) return;
    // The source's indices where its pixels were drawn.
    const std::shared_ptr<NearestColour> table = kept->table;
    const ScreenIndices& from = IndicesFor(source, table);
    const detail::RowReader reader(source);
    const CopyArea& a = *area;
    ChunkBuffer row;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; x += kChunk) {
        const int n = std::min(kChunk, a.w - x);
        reader.Read(a.sy + y, a.sx + x, n, row.data());
        std::uint8_t* to = IndexAt(*kept, *this, a.dx + x, a.dy + y);
        const std::uint8_t* index = IndexAt(from, source, a.sx + x, a.sy + y);
        for (int i = 0; i < n; ++i)
          if ((Load32(row.data() + 4 * i) & kColourBits) != keyColour) to[i] = index[i];
      }
  });
}

}  // namespace gfx
