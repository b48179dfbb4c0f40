// The play scene: one tick during a flight (logic, physics, sync, no drawing; target at most
// 0.5 ms) and one drawn frame at 640 x 960 with the software renderer (target at most 6 ms), on
// the largest level registered (or a small yard when none is).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Game.hpp"
#include "app/globals.hpp"
#include "engine/platform/SdlPlatform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"

namespace {

using levels::ObjType;
constexpr levels::Placement kFg[] = {{ObjType::Bush5, 150, 1000}, {ObjType::CatCoin, 150, 600}};
constexpr levels::Placement kMg[] = {{ObjType::Ledge, 400, 728}, {ObjType::Ledge, 650, 728}};

levels::LevelRecordPtr yard(levels::LoadLevels& kit) {
  return kit.build({.catType = 2, .XMax = 800, .YMax = 1200, .catX = 400, .catY = 700, .fg = kFg, .mg = kMg});
}

struct Play {
  std::string docs;
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<app::Game> game;

  Play() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    docs = (std::filesystem::temp_directory_path() / "tumbix-bench-play-XXXXXX").string();
    if (!mkdtemp(docs.data())) docs = ".";
    engine::EngineConfig cfg;
    cfg.resourcesDir = TUMBIX_ASSETS_DIR;
    eng = std::make_unique<engine::Engine>(cfg);
    engine::LaunchOptions o;
    o.headless = true;
    o.windowWidth = 640;
    o.windowHeight = 960;
    platform = std::make_unique<engine::SdlPlatform>(*eng, o);
    app::GameSetup setup;
    setup.launch = o;
    setup.launch.documents = docs;
    setup.launch.resources = TUMBIX_ASSETS_DIR;
    setup.registerScenes = [](engine::SceneManager& sm) { game::registerPlayGame(sm); };
    game = std::make_unique<app::Game>(*eng, std::move(setup));
    game->start();
    for (int i = 0; i < 3; ++i) platform->step();
    int level = 0;
    for (int n = 1; n <= 36; ++n)
      if (levels::isLevelRegistered(n)) level = n;
    if (!level) {
      level = 2;
      levels::registerLevel(level, yard);
    }
    app::globals().selectedLvl = level;
    app::scenes().gotoScene(game::kPlayGameScene, engine::Effect::None);
    for (int i = 0; i < 5; ++i) platform->step();
    eng->input().queueTouch(engine::TouchPhase::Ended, 0, 10, 470);  // skip the intro
    for (int i = 0; i < 60; ++i) platform->step();
    auto* pg = game::currentPlayGame();
    if (!pg || !pg->playStarted) std::fprintf(stderr, "bench_play: the play scene did not start (level %d)\n", level);
  }
  ~Play() {
    game.reset();
    platform.reset();
    eng.reset();
    std::filesystem::remove_all(docs);
  }
  // Sends the cat up again so that every tick measured is one of a flight.
  void fling() {
    auto* pg = game::currentPlayGame();
    if (!pg || !pg->levelRecord) return;
    auto* b = pg->catBody();
    b->setLinearVelocity(60, -450);
  }
};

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
}
BENCHMARK(BM_PlayTickInFlight)->Unit(benchmark::kMicrosecond);

void BM_PlayDrawnFrame(benchmark::State& state) {
  Play play;
  for (auto _ : state) play.platform->renderFrame();
}
BENCHMARK(BM_PlayDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
