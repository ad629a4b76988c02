// One whole frame tick of the program on the headless backend (keys, composition,
// keyed sprite, the frame into the screen picture, the repaint of the form's
// surface) against a memcpy of one frame's bytes in the display format, timed
// in the same run: the counter memcpy_ratio is (time of the tick) / (time of
// the memcpy). The tick is the timer event as the form receives it; what the
// backend then does to show the surface (the headless backend copies it into its picture
// of the screen, X11 into a shared-memory image) is the backend's, timed
// beside it as shown_ratio and measured for real by bench/measure_x11.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "bench_pictures.h"
#include "platform/headless/headless_platform.h"
#include "ui/application.h"

namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Magenta in a diagonal lattice, the rest a pattern: a skin or sprite with
// ragged transparent parts.
bench::Rgb Keyed(int x, int y) {
  if ((x + y) % 5 == 0) return {255, 0, 255};
  return {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(1 + y % 250),
          static_cast<std::uint8_t>((x + y) & 0xFF)};
}

// An asset set in a folder of its own, removed again at the end.
class AssetSet {
 public:
  AssetSet(const std::string& name, int viewWidth, int viewHeight, int screenBits, int sceneWidth, int sceneHeight,
           int spriteSize, int mode, int step)
      : dir_(std::filesystem::temp_directory_path() / ("miniview-tick-bench-" + name)) {
    std::filesystem::create_directories(dir_);
    const std::string stem = dir_.generic_string() + "/teste";
    WriteFile(stem + "0.bmp", bench::EncodeTrueColour(viewWidth + 80, viewHeight + 240, 24, Keyed));
    if (screenBits == 8) {
      WriteFile(stem + "1.bmp",
                bench::EncodeIndexed8(viewWidth, viewHeight, bench::Palette332(), false, bench::PhotoIndex));
    } else {
      WriteFile(stem + "1.bmp", bench::EncodeTrueColour(viewWidth, viewHeight, screenBits, bench::PhotoColour));
    }
    WriteFile(stem + "2.bmp", bench::EncodeTrueColour(sceneWidth, sceneHeight, 24, bench::PhotoColour));
    WriteFile(stem + "3.bmp", bench::EncodeTrueColour(spriteSize, spriteSize, 24, Keyed));
    std::ofstream(stem + ".def", std::ios::binary) << "0\n0\n40\n48\n" << step << "\n" << mode << "\nxx\n";
  }
  ~AssetSet() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string ExecutablePath() const { return dir_.generic_string() + "/miniview"; }

 private:
  std::filesystem::path dir_;
};

// Runs ticks of the program started on `set` with Right held; the first
// `warmUpTicks` are not timed.
void TimeTicks(benchmark::State& state, const AssetSet& set, int viewWidth, int viewHeight, int warmUpTicks) {
  platform::headless::HeadlessPlatform os;
  os.SetExecutablePath(set.ExecutablePath());
  ui::Application application(os);
  app::TForm1& form = application.CreateForm<app::TForm1>();
  application.ShowMainForm();
  os.SetKeyHeld(platform::kVkRight, true);
  for (int i = 0; i < warmUpTicks; ++i) os.RunUntilNextTick();
  const std::size_t frameBytes = static_cast<std::size_t>(viewWidth) * static_cast<std::size_t>(viewHeight) * 4;
  std::vector<std::uint8_t> from(frameBytes, 0x5A), to(frameBytes);
  double tickSeconds = 0, showSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = bench::Clock::now();
    form.OnTimer();
    benchmark::ClobberMemory();
    const auto t1 = bench::Clock::now();
    os.HandlePendingEvents();  // the backend shows the repainted part
    benchmark::ClobberMemory();
    const auto t2 = bench::Clock::now();
    std::memcpy(to.data(), from.data(), frameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t3 = bench::Clock::now();
    tickSeconds += std::chrono::duration<double>(t1 - t0).count();
    showSeconds += std::chrono::duration<double>(t2 - t1).count();
    copySeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["memcpy_ratio"] = copySeconds > 0 ? tickSeconds / copySeconds : 0;
  state.counters["shown_ratio"] = copySeconds > 0 ? showSeconds / copySeconds : 0;
  os.CloseWindow();
}

// The sample sets' size: a 160 x 120 viewport, a 24-bit screen picture, the
// horizontal loop (two copies per frame) and the steered view.
void BM_Tick(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const AssetSet set("sample-" + std::to_string(mode), 160, 120, 24, 483, 120, 24, mode, 4);
  TimeTicks(state, set, 160, 120, 1);
}
BENCHMARK(BM_Tick)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The horizontal loop at the designed 100 x 100 viewport and at 1280 x 720,
// each with a scene four times the viewport and a photo-like scene, for a
// 24-bit, a 32-bit and an 8-bit screen picture (256 colours). The untimed
// warm-up runs once round the loop, so every colour of the scene has been
// shown once: start-up work is not counted as frame work.
void BM_TickFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int bits = static_cast<int>(state.range(2));
  const int sprite = width >= 640 ? 64 : 32;
  const int step = 4;
  const AssetSet set("frame-" + std::to_string(width) + "-" + std::to_string(bits), width, height, bits, 2 * width,
                     2 * height, sprite, 1, step);
  TimeTicks(state, set, width, height, 2 * width / step + 1);
}
BENCHMARK(BM_TickFrame)
    ->ArgNames({"w", "h", "screen_bits"})
    ->Args({100, 100, 24})
    ->Args({100, 100, 32})
    ->Args({100, 100, 8})
    ->Args({1280, 720, 24})
    ->Args({1280, 720, 32})
    ->Args({1280, 720, 8})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
