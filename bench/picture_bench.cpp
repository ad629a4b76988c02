// Reading pictures: BMP decode of 4096 x 4096 files against a memcpy of the
// decoded bytes and against stb_image on the same bytes (stb reads no RLE),
// and the window region of a large ragged skin against one pass (a memcpy)
// over its pixels, all timed in the same run.
//   memcpy_ratio: (time of the operation) / (time of the memcpy)
//   stb_ratio:    (time of our decode) / (time of stb_image's)
//   fresh_memcpy_ratio: (time of our decode) / (time of a memcpy of the same
//                 bytes into newly allocated memory): a decoded picture is new
//                 memory, and above the allocator's mmap threshold every
//                 page of it is faulted in and cleared by the system first.
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_pictures.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_reader.h"
#include "skin/window_region.h"

namespace {

constexpr int kSide = 4096;

enum Kind { kTrue24 = 0, kIndexed8 = 1, kRle8 = 2 };

std::vector<std::uint8_t> MakeFile(int kind) {
  switch (kind) {
    case kTrue24: return bench::EncodeTrueColour(kSide, kSide, 24, bench::PhotoColour);
    case kIndexed8: return bench::EncodeIndexed8(kSide, kSide, bench::Palette332(), false, bench::PhotoIndex);
    default:
      // Flat areas, as drawings compressed with RLE have them.
      return bench::EncodeIndexed8(kSide, kSide, bench::Palette332(), true,
                                   [](int x, int y) { return static_cast<std::uint8_t>((x / 37 + y / 23) * 7); });
  }
}

std::size_t DecodedBytes(const gfx::Bitmap& b) { return b.Stride() * static_cast<std::size_t>(b.Height()); }

void BM_DecodeBmp(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> file = MakeFile(kind);
  const std::size_t out = DecodedBytes(gfx::ReadBmp(file));
  bench::TimeAgainstMemcpy(state, out, [&] {
    gfx::Bitmap picture = gfx::ReadBmp(file);
    benchmark::DoNotOptimize(picture.Row(0));
  });
  // Ours once more beside a memcpy into fresh memory and, but for RLE, which
  // stb_image does not read, beside stb on the same bytes.
  double ours = 0, theirs = 0, fresh = 0;
  const std::vector<std::uint8_t> outBytes(out, 0x5A);
  for (int i = 0; i < 5; ++i) {
    const auto f0 = bench::Clock::now();
    {
      std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[out]);
      std::memcpy(target.get(), outBytes.data(), out);
      benchmark::DoNotOptimize(target.get());
      benchmark::ClobberMemory();
    }
    fresh += std::chrono::duration<double>(bench::Clock::now() - f0).count();
    const auto t0 = bench::Clock::now();
    gfx::Bitmap picture = gfx::ReadBmp(file);
    benchmark::DoNotOptimize(picture.Row(0));
    const auto t1 = bench::Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    if (kind == kRle8) continue;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 0);
    benchmark::DoNotOptimize(pixels);
    const auto t2 = bench::Clock::now();
    if (pixels == nullptr) {
      state.SkipWithError("stb_image could not read the file");
      return;
    }
    stbi_image_free(pixels);
    theirs += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["fresh_memcpy_ratio"] = ours / fresh;
  if (kind != kRle8) state.counters["stb_ratio"] = ours / theirs;
}
BENCHMARK(BM_DecodeBmp)
    ->ArgName("kind_24_8_rle8")
    ->Arg(kTrue24)
    ->Arg(kIndexed8)
    ->Arg(kRle8)
    ->Unit(benchmark::kMillisecond);

// A skin as users draw one, 24-bit: a body with a ragged edge (its width
// changes from row to row), many holes, and magenta outside.
gfx::Bitmap RaggedSkin() {
  const std::vector<std::uint8_t> file = bench::EncodeTrueColour(kSide, kSide, 24, [](int x, int y) {
    const int edge = 200 + (y * 7919 % 97) + static_cast<int>(60 * std::sin(y * 0.01));
    const bool outside = x < edge || x >= kSide - edge;
    const bool hole =
        ((x / 64 + y / 64) % 3 == 0) && (x % 64 - 32) * (x % 64 - 32) + (y % 64 - 32) * (y % 64 - 32) < 100;
    if (outside || hole) return bench::Rgb{255, 0, 255};
    return bench::PhotoColour(x, y);
  });
  return gfx::ReadBmp(file);
}

void BM_WindowRegion(benchmark::State& state) {
  const gfx::Bitmap skin = RaggedSkin();
  std::size_t rects = 0;
  bench::TimeAgainstMemcpy(state, DecodedBytes(skin), [&] {
    const std::vector<gfx::Rect> runs = skin::OpaqueRuns(skin);
    rects = runs.size();
    benchmark::DoNotOptimize(runs.data());
  });
  state.counters["rectangles"] = static_cast<double>(rects);
}
BENCHMARK(BM_WindowRegion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
