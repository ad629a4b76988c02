// Canvas operations against a memcpy of the same bytes, timed in the same run:
// the counter memcpy_ratio is (time of the operation) / (time of the memcpy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/bitmap.h"
#include "memcpy_ratio.h"

namespace {

using gfx::Bitmap;
using gfx::Colour;
using gfx::CopyMode;
using gfx::PixelFormat;

// A frame-like picture: mostly colours of a small set, with some magenta.
Bitmap Picture(int w, int h, const std::vector<Colour>& colours, unsigned seed) {
  std::mt19937 random(seed);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, (x / 7 + y / 5) % 9 == 0 ? gfx::kKeyColour : colours[random() % colours.size()]);
  return b;
}

std::vector<Colour> RandomColours(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Colour> out(n);
  for (Colour& c : out) c = random() & 0xFFFFFFu;
  return out;
}

// The ratio to a memcpy, and the bytes moved for bytes_per_second.
template <typename Op>
void TimeAgainstMemcpy(benchmark::State& state, std::size_t bytes, Op op) {
  bench::TimeAgainstMemcpy(state, bytes, op);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void CopyRectMode(benchmark::State& state, CopyMode mode) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const Bitmap source = Picture(w, h, RandomColours(64, 1), 2);
  Bitmap target = Picture(w, h, RandomColours(64, 3), 4);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    target.CopyRect({0, 0, w, h}, source, {0, 0, w, h}, mode);
  });
}

void BM_CopyRectSrcCopy(benchmark::State& state) { CopyRectMode(state, CopyMode::SrcCopy); }
void BM_CopyRectSrcAnd(benchmark::State& state) { CopyRectMode(state, CopyMode::SrcAnd); }

void BM_BrushCopy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const Bitmap sprite = Picture(w, h, RandomColours(64, 5), 6);
  Bitmap keyed(w, h);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    keyed.BrushCopy({0, 0, w, h}, sprite, {0, 0, w, h}, gfx::kKeyColour, gfx::kBlack);
  });
}

// An 8-bit scene composed into the display-format back buffer.
void BM_CopyRectIndexed8ToDisplay(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<Colour> palette = RandomColours(256, 10);
  Bitmap scene(w, h, PixelFormat::Indexed8, palette);
  std::mt19937 random(11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) scene.RowToWrite(y)[x] = static_cast<std::uint8_t>(random());
  Bitmap backBuffer(w, h);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    backBuffer.CopyRect({0, 0, w, h}, scene, {0, 0, w, h});
  });
}

// The frame tick's last step onto an 8-bit screen picture. A frame made from
// an 8-bit scene has a few hundred colours; every pixel a new colour is the
// worst case for the nearest-colour cache. The screen keeps its cache from one
// frame to the next, as in the program; the first frame pays for the searches.
void DisplayToIndexed8(benchmark::State& state, std::size_t frameColours, bool firstFrame) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const Bitmap frame = Picture(w, h, RandomColours(frameColours, 7), 8);
  const std::vector<Colour> palette = RandomColours(256, 9);
  Bitmap screen(w, h, PixelFormat::Indexed8, palette);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    if (firstFrame) screen = Bitmap(w, h, PixelFormat::Indexed8, palette);
    screen.Draw(0, 0, frame);
  });
}

void BM_DisplayToIndexed8_256Colours(benchmark::State& state) { DisplayToIndexed8(state, 256, false); }
void BM_DisplayToIndexed8_256Colours_FirstFrame(benchmark::State& state) { DisplayToIndexed8(state, 256, true); }
void BM_DisplayToIndexed8_AllDistinct(benchmark::State& state) { DisplayToIndexed8(state, 1u << 24, false); }
void BM_DisplayToIndexed8_AllDistinct_FirstFrame(benchmark::State& state) { DisplayToIndexed8(state, 1u << 24, true); }

// A frame of an 8-bit screen picture shown in the window's surface: a view of
// a 24-bit scene three times as wide copied onto the picture and into the
// surface in one pass (CopyRectShown), against the copy and then the paint of
// the picture into the surface, timed by turns in each iteration. The counter
// two_passes_ratio is (one pass) / (two passes); memcpy_ratio is the one pass
// against a memcpy of the surface's bytes.
void BM_IndexedScreenFrameShown(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Bitmap scene(3 * w, h, PixelFormat::Rgb24);
  scene.Draw(0, 0, Picture(3 * w, h, RandomColours(256, 40), 41));
  std::vector<Colour> palette;
  for (unsigned r = 0; r < 6; ++r)
    for (unsigned g = 0; g < 6; ++g)
      for (unsigned b = 0; b < 6; ++b) palette.push_back(gfx::MakeColour(r * 51, g * 51, b * 51));
  Bitmap screen(w, h, PixelFormat::Indexed8, palette);
  Bitmap surface(w + 80, h + 80);
  const gfx::Point at{40, 40};
  std::vector<std::uint8_t> from(static_cast<std::size_t>(w) * h * 4, 0x5A), to(from.size());
  int origin = 0;
  double one = 0, two = 0, copy = 0;
  for (auto _ : state) {
    origin = (origin + 4) % (2 * w);
    const gfx::Rect view{origin, 0, w, h};
    const auto t0 = bench::Clock::now();
    screen.CopyRectShown({0, 0, w, h}, scene, view, surface, at);
    benchmark::ClobberMemory();
    const auto t1 = bench::Clock::now();
    screen.CopyRect({0, 0, w, h}, scene, view);
    surface.CopyRect({at.x, at.y, w, h}, screen, {0, 0, w, h});
    benchmark::ClobberMemory();
    const auto t2 = bench::Clock::now();
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t3 = bench::Clock::now();
    const double oneTime = std::chrono::duration<double>(t1 - t0).count();
    one += oneTime;
    two += std::chrono::duration<double>(t2 - t1).count();
    copy += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(oneTime);
  }
  state.counters["two_passes_ratio"] = two > 0 ? one / two : 0;
  state.counters["memcpy_ratio"] = copy > 0 ? one / copy : 0;
}

// Each pixel format read into display pixels and written from them, a row at
// a time (the row kernels) and one pixel at a time (PixelAt, SetPixel).
struct FormatCase {
  PixelFormat format;
  std::vector<Colour> palette;
  gfx::ChannelMasks masks;
};

FormatCase FormatOf(std::int64_t which) {
  switch (which) {
    case 0: return {PixelFormat::Indexed1, RandomColours(2, 20), {}};
    case 1: return {PixelFormat::Indexed4, RandomColours(16, 21), {}};
    case 2: return {PixelFormat::Indexed8, RandomColours(256, 22), {}};
    case 3: return {PixelFormat::Masked16, {}, {0xF800, 0x07E0, 0x001F}};
    case 4: return {PixelFormat::Rgb24, {}, {}};
    case 5: return {PixelFormat::Masked32, {}, {0x3FF00000, 0x000FFC00, 0x000003FF}};
    default: return {PixelFormat::Display, {}, {}};
  }
}

Bitmap InFormat(int w, int h, const FormatCase& f, unsigned seed) {
  const Bitmap colours = Picture(w, h, RandomColours(64, seed), seed + 1);
  Bitmap b(w, h, f.format, f.palette, f.masks);
  b.Draw(0, 0, colours);
  return b;
}

void BM_ReadFormatRows(benchmark::State& state) {
  const int w = 640, h = 480;
  const Bitmap source = InFormat(w, h, FormatOf(state.range(0)), 30);
  Bitmap target(w, h);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    target.CopyRect({0, 0, w, h}, source, {0, 0, w, h});
  });
}

// An 8-bit target takes every picture's indices, kept beside it, rather than
// its rows, so it is left out here.
void BM_WriteFormatRows(benchmark::State& state) {
  const int w = 640, h = 480;
  const Bitmap source = Picture(w, h, RandomColours(64, 31), 32);
  const FormatCase f = FormatOf(state.range(0));
  Bitmap target(w, h, f.format, f.palette, f.masks);
  target.Draw(0, 0, source);  // the nearest colours found once
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    target.CopyRect({0, 0, w, h}, source, {0, 0, w, h});
  });
}

void BM_PixelAtEachFormat(benchmark::State& state) {
  const int w = 256, h = 64;
  const Bitmap source = InFormat(w, h, FormatOf(state.range(0)), 33);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    Colour sum = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sum += source.PixelAt(x, y);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_SetPixelEachFormat(benchmark::State& state) {
  const int w = 256, h = 64;
  const FormatCase f = FormatOf(state.range(0));
  const std::vector<Colour> colours = RandomColours(64, 34);
  Bitmap target(w, h, f.format, f.palette, f.masks);
  TimeAgainstMemcpy(state, static_cast<std::size_t>(w) * h * 4, [&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) target.SetPixel(x, y, colours[static_cast<std::size_t>(x + y) % colours.size()]);
  });
}

// 0 Indexed1, 1 Indexed4, 2 Indexed8, 3 Masked16 (5-6-5), 4 Rgb24, 5 Masked32
// (10-10-10), 6 Display.
#define MINIVIEW_FORMATS ->DenseRange(0, 6)->UseManualTime()
BENCHMARK(BM_ReadFormatRows) MINIVIEW_FORMATS;
BENCHMARK(BM_WriteFormatRows)->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->UseManualTime();
BENCHMARK(BM_PixelAtEachFormat) MINIVIEW_FORMATS;
BENCHMARK(BM_SetPixelEachFormat) MINIVIEW_FORMATS;

#define MINIVIEW_SIZES ->Args({100, 100})->Args({640, 480})->UseManualTime()
BENCHMARK(BM_CopyRectSrcCopy) MINIVIEW_SIZES;
BENCHMARK(BM_CopyRectSrcAnd) MINIVIEW_SIZES;
BENCHMARK(BM_BrushCopy) MINIVIEW_SIZES;
BENCHMARK(BM_CopyRectIndexed8ToDisplay) MINIVIEW_SIZES;
BENCHMARK(BM_DisplayToIndexed8_256Colours) MINIVIEW_SIZES;
BENCHMARK(BM_DisplayToIndexed8_256Colours_FirstFrame) MINIVIEW_SIZES;
BENCHMARK(BM_DisplayToIndexed8_AllDistinct) MINIVIEW_SIZES;
BENCHMARK(BM_DisplayToIndexed8_AllDistinct_FirstFrame) MINIVIEW_SIZES;
BENCHMARK(BM_IndexedScreenFrameShown)->Args({160, 120})->Args({1280, 720})->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
