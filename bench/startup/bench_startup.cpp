// The whole start-up on a fresh documents folder (the database copied and checked, the sound
// bank loaded, the first scene shown) to the first drawn frame, headless. Target: at most 500 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.hpp"
#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/SdlPlatform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::setConsoleListener(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    std::string docs = (std::filesystem::temp_directory_path() / "tumbix-bench-XXXXXX").string();
    if (!mkdtemp(docs.data())) {
      state.SkipWithError("no temporary folder");
      break;
    }
    state.ResumeTiming();
    {
      engine::EngineConfig cfg;
      cfg.resourcesDir = TUMBIX_ASSETS_DIR;
      engine::Engine eng(cfg);
      engine::LaunchOptions opts = engine::headlessOptions(640, 960);
      opts.documents = docs;
      opts.resources = TUMBIX_ASSETS_DIR;
      engine::SdlPlatform platform(eng, opts);
      app::GameSetup setup;
      setup.launch = opts;
      app::Game game(eng, std::move(setup));
      if (game.start() != 0) {
        state.SkipWithError("start-up failed");
        break;
      }
      while (app::scenes().currentSceneName().empty() || app::scenes().isChanging()) platform.step();
      platform.renderFrame();
    }
    state.PauseTiming();
    std::filesystem::remove_all(docs);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
