#pragma once
// Times an operation against a memcpy of the same output bytes, run right
// after it in each iteration, so both see the same machine state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Times `op` and, right after it in each iteration, a memcpy of `bytes`; the
// counter memcpy_ratio is (time of op) / (time of the memcpy). The op's time is
// also the iteration time for benchmarks that ask for manual time.
template <typename Op>
void TimeAgainstMemcpy(benchmark::State& state, std::size_t bytes, Op op) {
  std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
  double opSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    op();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    const double opTime = std::chrono::duration<double>(t1 - t0).count();
    opSeconds += opTime;
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(opTime);
  }
  state.counters["memcpy_ratio"] = copySeconds > 0 ? opSeconds / copySeconds : 0;
}

}  // namespace bench
