// The play scene: one tick during a flight (logic, physics, sync, no drawing; target at most
// 0.5 ms) and one drawn frame at 640 x 960 with the software renderer (target at most 6 ms), on
// the largest level (see PlayFixture.hpp).
#include <benchmark/benchmark.h>

#include "PlayFixture.hpp"

namespace {

using bench_play::Play;

void BM_PlayTickInFlight(benchmark::State& state) {
  Play play;
  int n = 0;
  for (auto _ : state) {
    if (n++ % 20 == 0) {
      state.PauseTiming();
      play.fling();
      state.ResumeTiming();
    }
    play.eng->tick();
  }
  state.counters["level"] = play.level;
}
BENCHMARK(BM_PlayTickInFlight)->Unit(benchmark::kMicrosecond);

void BM_PlayDrawnFrame(benchmark::State& state) {
  Play play;
  for (auto _ : state) play.platform->renderFrame();
  state.counters["level"] = play.level;
}
BENCHMARK(BM_PlayDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
