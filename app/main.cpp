/*
 * Turns the command line into launch options, fills in the resource and progress folders that were
 * not given, and then builds the engine, the platform and the game on top of each other. The
 * options must be complete before that, since the engine, the platform and the game setup all take
 * their folders from them. A start-up step that fails ends the program with a non-zero status.
 */
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "app/config.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Options.hpp"
#include "engine/platform/SdlPlatform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"
#include "screens/registerScreens.hpp"

namespace {
// The game's files sit in assets/ next to the binary unless --resources says otherwise.
std::string defaultResources() {
  std::string base;
  // SDL hands over a string that must go back through SDL_free, hence the copy. On null the base
  // stays empty and the result is the relative path "assets".
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  return (std::filesystem::path(base) / "assets").string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("Tumbix: fling the cat from perch to perch to its hiding place.\n\n%s",
                  engine::launchOptionsHelp());
      return 0;
    }
  std::string error;
  auto opts = engine::parseLaunchOptions(args, error);
  if (!opts) {
    std::fprintf(stderr, "tumbix: %s (tumbix --help lists the options)\n", error.c_str());
    return 2;
  }
  if (opts->resources.empty()) opts->resources = defaultResources();
  // Progress is kept in the user's data folder unless --documents says otherwise.
  if (opts->documents.empty()) opts->documents = engine::userDataFolder("tumbix");
  if (opts->documents.empty()) {
    std::fprintf(stderr, "tumbix: there is no folder to keep progress in (give one with --documents)\n");
    return 1;
  }

  engine::EngineConfig cfg;
  cfg.contentWidth = app::config().contentWidth;
  cfg.contentHeight = app::config().contentHeight;
  cfg.resourcesDir = opts->resources;
  if (opts->seed) cfg.seed = *opts->seed;
  // Declared before the platform and the game, so it is destroyed after both: the game's
  // destructor still removes its hooks and listeners from the engine.
  engine::Engine eng(cfg);
  engine::SdlPlatform platform(eng, *opts);
  if (!platform.ok()) {
    std::fprintf(stderr, "tumbix: %s\n", platform.error().c_str());
    return platform.failureStatus();
  }

  app::GameSetup setup;
  setup.launch = *opts;
  setup.realAudio = !opts->headless;
  setup.registerScenes = [](engine::SceneManager& scenes) {
    screens::registerScreens(scenes);
    game::registerPlayGame(scenes);
  };
  app::Game game(eng, std::move(setup));
  if (const int status = game.start(); status != 0) return status;
  return platform.run();
}
