/*
 * Gives each test a game it can start, step, stop and start again. A start ends any running game,
 * makes a new headless engine, copies the GameRun into the game's setup and returns the status of
 * the game's own start. The documents folder and the recorded lines belong to the fixture, so a
 * second start in the same test finds the files of the first, and its output is added to the same
 * list.
 */
#pragma once
// Starts the real game headless on a documents folder of its own and records its console.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "app/config.hpp"
#include "app/globals.hpp"
#include "support/Headless.hpp"

namespace apptest {

struct GameRun {
  std::string platform = "ios";
  bool simulator = false;
  bool offline = false;
  std::string resources = TUMBIX_ASSETS_DIR;
  int windowW = 320, windowH = 480;
  // When set, the game network answers from this script instead of the local service.
  engine::ScriptedGameNetworkBackend* scripted = nullptr;
  std::function<void(engine::SceneManager&)> registerScenes;
};

// The shipped database of the build.
inline std::string shippedDb() { return std::string(TUMBIX_ASSETS_DIR) + "/tumbix.db"; }

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    app::resetConfig();
    app::setConsoleListener([this](const std::string& l) { lines.push_back(l); });
  }
  void TearDown() override {
    // The game ends while the listener is still set, so lines printed at shutdown are recorded.
    // The listener must then go, because it points to this fixture.
    stop();
    app::setConsoleListener(nullptr);
    app::resetConfig();
  }

  // Starts the game; returns start()'s status.
  int start(GameRun run = {}, std::string documents = {}) {
    stop();
    if (documents.empty()) documents = docs.path;
    headless = std::make_unique<testing_support::Headless>(run.windowW, run.windowH, run.resources);
    app::GameSetup setup;
    setup.launch.platform = run.platform;
    setup.launch.simulator = run.simulator;
    setup.launch.offline = run.offline;
    setup.launch.documents = documents;
    setup.launch.resources = run.resources;
    setup.launch.headless = true;
    if (run.scripted) {
      // The game gets a copy of the script, so a test must look at network, not at its own object,
      // to see what the game did. The pointer is taken before the ownership moves on.
      auto b = std::make_unique<engine::ScriptedGameNetworkBackend>(*run.scripted);
      network = b.get();
      setup.networkBackend = std::move(b);
    } else {
      network = nullptr;
    }
    setup.registerScenes = run.registerScenes;
    game = std::make_unique<app::Game>(headless->eng, std::move(setup));
    return game->start();
  }
  void stop() {
    // The game goes first because it was built on the engine inside headless.
    game.reset();
    headless.reset();
  }
  // Needs a started game: headless is null before start and after stop.
  void ticks(int n) { headless->ticks(n); }

  // Matches whole lines only, not parts of them.
  bool printed(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int printedCount(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::string docFile(const std::string& name = "tumbix.db") const { return docs.file(name); }

  testing_support::TempDir docs;
  std::unique_ptr<testing_support::Headless> headless;
  std::unique_ptr<app::Game> game;
  // Valid only while that game lives; stop does not clear it.
  engine::ScriptedGameNetworkBackend* network = nullptr;  // owned by the game
  std::vector<std::string> lines;
};

}  // namespace apptest
