// Reading pictures: BMP decode of 4096 x 4096 files against a memcpy of the
// decoded bytes and against stb_image on the same bytes (stb reads no RLE),
// and the window region of a large ragged skin against one pass (a memcpy)
// over its pixels, all timed in the same run.
//   memcpy_ratio: (time of the operation) / (time of the memcpy)
//   stb_ratio:    (time of our decode) / (time of stb_image's)
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
  if (kind == kRle8) return;  // stb_image reads no RLE
  // stb on the same bytes, and ours once more beside it.
  double ours = 0, theirs = 0;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = bench::Clock::now();
    gfx::Bitmap picture = gfx::ReadBmp(file);
    benchmark::DoNotOptimize(picture.Row(0));
    const auto t1 = bench::Clock::now();
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 0);
    benchmark::DoNotOptimize(pixels);
    const auto t2 = bench::Clock::now();
    if (pixels == nullptr) {
      state.SkipWithError("stb_image could not read the file");
      return;
    }
    stbi_image_free(pixels);
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["stb_ratio"] = ours / theirs;
}
BENCHMARK(BM_DecodeBmp)->ArgName("kind_24_8_rle8")->Arg(kTrue24)->Arg(kIndexed8)->Arg(kRle8)->Unit(benchmark::kMillisecond);

// A skin as users draw one, 24-bit: a body with a ragged edge (its width
// changes from row to row), many holes, and magenta outside.
gfx::Bitmap RaggedSkin() {
  const std::vector<std::uint8_t> file = bench::EncodeTrueColour(kSide, kSide, 24, [](int x, int y) {
    const int edge = 200 + (y * 7919 % 97) + static_cast<int>(60 * std::sin(y * 0.01));
    const bool outside = x < edge || x >= kSide - edge;
    const bool hole = ((x / 64 + y / 64) % 3 == 0) && (x % 64 - 32) * (x % 64 - 32) + (y % 64 - 32) * (y % 64 - 32) < 100;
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
