// One whole frame tick of the program on the fake backend (keys, composition,
// keyed sprite, the frame into the screen picture, the repaint of the surface)
// against a memcpy of the viewport's bytes, timed in the same run: the counter
// memcpy_ratio is (time of the tick) / (time of the memcpy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "gfx/bitmap.h"
#include "platform/fake/fake_platform.h"
#include "ui/application.h"

namespace {

using Clock = std::chrono::steady_clock;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 24-bit BMP whose pixels follow a simple pattern, magenta where `keyed` says.
void WriteBmp(const std::string& path, int w, int h, bool keyed) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  std::vector<std::uint8_t> out{'B', 'M'};
  Put32(out, 54 + stride * static_cast<std::uint32_t>(h));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put32(out, 1 | (24u << 16));
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const bool key = keyed && (x + y) % 5 == 0;
      out.push_back(static_cast<std::uint8_t>(key ? 255 : x * 3));
      out.push_back(static_cast<std::uint8_t>(key ? 0 : 1 + y % 250));
      out.push_back(static_cast<std::uint8_t>(key ? 255 : (x + y) & 0xFF));
    }
    for (std::uint32_t p = static_cast<std::uint32_t>(w) * 3; p < stride; ++p) out.push_back(0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

void BM_Tick(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("miniview-tick-bench-" + std::to_string(mode));
  std::filesystem::create_directories(dir);
  const std::string stem = dir.generic_string() + "/teste";
  WriteBmp(stem + "0.bmp", 240, 360, true);
  WriteBmp(stem + "1.bmp", 160, 120, false);
  WriteBmp(stem + "2.bmp", 483, 120, false);
  WriteBmp(stem + "3.bmp", 24, 24, true);
  std::ofstream(stem + ".def", std::ios::binary) << "0\n0\n40\n48\n4\n" << mode << "\nxx\n";

  platform::fake::FakePlatform os;
  os.SetExecutablePath(dir.generic_string() + "/miniview");
  ui::Application application(os);
  application.CreateForm<app::TForm1>();
  application.ShowMainForm();
  os.SetKeyHeld(platform::kVkRight, true);

  const std::size_t bytes = 160u * 120u * 4u;
  std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
  double tickSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    os.RunUntilNextTick();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    tickSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["memcpy_ratio"] = copySeconds > 0 ? tickSeconds / copySeconds : 0;
  os.CloseWindow();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
// Horizontal loop (two copies per frame) and the steered view.
BENCHMARK(BM_Tick)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
