#include "skin/window_region.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/failure.h"

namespace skin {
namespace {

constexpr std::uint8_t kOpaque = 1;

// In the display format a pixel is the bytes B, G, R, unused; only the three
// colour bytes decide whether it is magenta.
void MaskRow(const std::uint8_t* displayRow, int width, std::uint8_t* maskRow) {
  const std::uint32_t key = static_cast<std::uint32_t>(gfx::kKeyColour);
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* p = displayRow + 4 * static_cast<std::size_t>(x);
    const std::uint32_t colour = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                 (static_cast<std::uint32_t>(p[2]) << 16);
    maskRow[x] = static_cast<std::uint8_t>(colour != key);
  }
}

// Calls add(start, end) for each opaque run of one mask row. The bytes are 0
// and kOpaque only, so both ends of a run are found by memchr.
template <class Add>
void ForEachRun(const std::uint8_t* row, int width, Add add) {
  const std::uint8_t* const end = row + width;
  const std::uint8_t* at = row;
  while (at < end) {
    const void* start = std::memchr(at, kOpaque, static_cast<std::size_t>(end - at));
    if (start == nullptr) return;
    at = static_cast<const std::uint8_t*>(start);
    const void* stop = std::memchr(at, 0, static_cast<std::size_t>(end - at));
    const std::uint8_t* runEnd = stop == nullptr ? end : static_cast<const std::uint8_t*>(stop);
    add(static_cast<int>(at - row), static_cast<int>(runEnd - row));
    at = runEnd;
  }
}

}  // namespace

gfx::Bitmap MakeMask(const gfx::Bitmap& skinPicture, int width, int height) {
  gfx::Bitmap mask(std::max(width, 0), std::max(height, 0), gfx::PixelFormat::Indexed8, {gfx::kBlack, gfx::kWhite});
  if (mask.Empty()) return mask;
  const int skinWidth = std::min(skinPicture.Width(), mask.Width());
  const int skinHeight = std::min(skinPicture.Height(), mask.Height());
  // The part the skin does not cover is opaque.
  for (int y = 0; y < mask.Height(); ++y) {
    std::uint8_t* row = mask.RowToWrite(y);
    const int from = y < skinHeight ? skinWidth : 0;
    std::fill(row + from, row + mask.Width(), kOpaque);
  }
  if (skinWidth <= 0 || skinHeight <= 0) return mask;
  if (skinPicture.Format() == gfx::PixelFormat::Display) {
    for (int y = 0; y < skinHeight; ++y) MaskRow(skinPicture.Row(y), skinWidth, mask.RowToWrite(y));
    return mask;
  }
  // Other formats reach the display format one row at a time.
  gfx::Bitmap row(skinWidth, 1, gfx::PixelFormat::Display);
  for (int y = 0; y < skinHeight; ++y) {
    row.CopyRect({0, 0, skinWidth, 1}, skinPicture, {0, y, skinWidth, 1});
    MaskRow(row.Row(0), skinWidth, mask.RowToWrite(y));
  }
  return mask;
}

std::vector<gfx::Rect> MaskRuns(const gfx::Bitmap& mask) {
  std::vector<gfx::Rect> runs;
  if (mask.Empty()) return runs;
  const int width = mask.Width();
  std::size_t count = 0;
  for (int y = 0; y < mask.Height(); ++y) ForEachRun(mask.Row(y), width, [&](int, int) { ++count; });
  try {
    gfx::AskAllocationHook(count * sizeof(gfx::Rect));
    runs.reserve(count);
  } catch (const std::bad_alloc&) {
    throw base::Failure(base::kOutOfMemory);
  } catch (const std::length_error&) {
    throw base::Failure(base::kOutOfMemory);
  }
  for (int y = 0; y < mask.Height(); ++y) {
    ForEachRun(mask.Row(y), width, [&](int start, int end) { runs.push_back(gfx::Rect{start, y, end - start, 1}); });
  }
  return runs;
}

std::vector<gfx::Rect> OpaqueRuns(const gfx::Bitmap& skinPicture) {
  return MaskRuns(MakeMask(skinPicture, skinPicture.Width(), skinPicture.Height()));
}

}  // namespace skin
