// Peak memory of the game playing the largest level (see PlayFixture.hpp) at 640 x 960 with the
// software renderer: the menu, the level's loading, then half a minute of play, every tick
// drawn, with the cat flung about so that the camera sweeps the level. Target: at most 250 MB.
// It runs once; the counters are the process's peak resident size over its whole life, what the
// renderer keeps of scaled images and gradients at the end, and the mean and worst drawing time.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "PlayFixture.hpp"
#include "engine/platform/SdlRenderer.hpp"

namespace {

using bench_play::Play;

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_PlayPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Play play;
    double drawnMs = 0, worstMs = 0;
    for (int i = 0; i < 900; ++i) {
      if (i % 45 == 0) {
        auto* pg = game::currentPlayGame();
        if (pg && pg->levelRecord)
          if (auto* b = pg->catBody()) b->setLinearVelocity(i % 90 == 0 ? 250 : -250, -500);
      }
      play.platform->step();
      const auto t0 = std::chrono::steady_clock::now();
      play.platform->renderFrame();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      drawnMs += ms;
      worstMs = std::max(worstMs, ms);
    }
    // How long the frames took to draw, for reference (the target is on bench_play's frame).
    state.counters["meanDrawMs"] = drawnMs / 900;
    state.counters["worstDrawMs"] = worstMs;
    state.counters["level"] = play.level;
    state.counters["cachedMB"] = static_cast<double>(play.platform->renderer().cachedBytes()) / (1 << 20);
  }
  state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_PlayPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
