// The play scene on the largest level, started headless at 640 x 960 with the software
// renderer, for the play benchmarks.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "app/globals.hpp"
#include "engine/platform/SdlPlatform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"

namespace bench_play {

// The level played: TUMBIX_BENCH_LEVEL when set and registered, else level 12 (the widest of
// the first stage), else the last registered one, else a small yard made here.
inline int chooseLevel(levels::LevelBuilder yard) {
  if (const char* env = std::getenv("TUMBIX_BENCH_LEVEL")) {
    const int n = std::atoi(env);
    if (levels::isLevelRegistered(n)) return n;
    std::fprintf(stderr, "bench: level %s is not registered\n", env);
  }
  if (levels::isLevelRegistered(12)) return 12;
  int level = 0;
  for (int n = 1; n <= 36; ++n)
    if (levels::isLevelRegistered(n)) level = n;
  if (!level) {
    level = 2;
    levels::registerLevel(level, std::move(yard));
  }
  return level;
}

using levels::ObjType;
constexpr levels::Placement kFg[] = {{ObjType::Bush5, 150, 1000}, {ObjType::CatCoin, 150, 600}};
constexpr levels::Placement kMg[] = {{ObjType::Ledge, 400, 728}, {ObjType::Ledge, 650, 728}};

inline levels::LevelRecordPtr yard(levels::LoadLevels& kit) {
  return kit.build({.catType = 2, .XMax = 800, .YMax = 1200, .catX = 400, .catY = 700, .fg = kFg, .mg = kMg});
}

struct Play {
  std::string docs;
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<app::Game> game;
  int level = 0;

  Play() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    docs = (std::filesystem::temp_directory_path() / "tumbix-bench-play-XXXXXX").string();
    if (!mkdtemp(docs.data())) docs = ".";
    engine::EngineConfig cfg;
    cfg.resourcesDir = TUMBIX_ASSETS_DIR;
    eng = std::make_unique<engine::Engine>(cfg);
    engine::LaunchOptions o = engine::headlessOptions(640, 960);
    platform = std::make_unique<engine::SdlPlatform>(*eng, o);
    app::GameSetup setup;
    setup.launch = o;
    setup.launch.documents = docs;
    setup.launch.resources = TUMBIX_ASSETS_DIR;
    setup.registerScenes = [](engine::SceneManager& sm) { game::registerPlayGame(sm); };
    game = std::make_unique<app::Game>(*eng, std::move(setup));
    game->start();
    for (int i = 0; i < 3; ++i) platform->step();
    level = chooseLevel(yard);
    app::globals().selectedLvl = level;
    app::scenes().gotoScene(game::kPlayGameScene, engine::Effect::None);
    for (int i = 0; i < 5; ++i) platform->step();
    eng->input().queueTouch(engine::TouchPhase::Ended, 0, 10, 470);  // skip the intro
    for (int i = 0; i < 60; ++i) platform->step();
    auto* pg = game::currentPlayGame();
    if (!pg || !pg->playStarted)
      std::fprintf(stderr, "bench_play: the play scene did not start (level %d)\n", level);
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

}  // namespace bench_play
