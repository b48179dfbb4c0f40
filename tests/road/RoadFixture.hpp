#pragma once
// The whole game started headless on a fresh documents folder, with the front-end screens and
// the real play scene, driven by touches as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "app/config.hpp"
#include "app/globals.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/GameNetwork.hpp"
#include "game/playGame.hpp"
#include "levels/replays/ReplayTable.hpp"
#include "screens/registerScreens.hpp"
#include "support/Headless.hpp"

namespace road {

using engine::TouchPhase;

class Road : public ::testing::Test {
 protected:
  Road() = default;
  // A screen of w x h pixels; drawEveryTick draws every tick as a window does.
  Road(int width, int height, bool drawEveryTick) : h(width, height, TUMBIX_ASSETS_DIR, drawEveryTick) {}

  void SetUp() override {
    app::resetConfig();
    app::GameSetup setup;
    setup.launch.headless = true;
    setup.launch.documents = docs.path;
    setup.launch.resources = TUMBIX_ASSETS_DIR;
    setup.urls = std::make_unique<engine::RecordingUrlBackend>();
    auto net = std::make_unique<engine::ScriptedGameNetworkBackend>();
    net->loginSucceeds = true;
    setup.networkBackend = std::move(net);
    setup.registerScenes = [](engine::SceneManager& s) {
      screens::registerScreens(s);
      game::registerPlayGame(s);
    };
    game = std::make_unique<app::Game>(h.eng, std::move(setup));
    ASSERT_EQ(game->start(), 0);
  }
  void TearDown() override {
    game.reset();
    app::resetConfig();
  }

  std::string scene() { return app::scenes().currentSceneName(); }
  void ticks(int n) { h.ticks(n); }
  bool waitFor(const std::string& name, int maxTicks = 30 * 20) {
    for (int i = 0; i < maxTicks; ++i) {
      if (scene() == name && !app::scenes().isChanging()) return true;
      ticks(1);
    }
    return false;
  }
  void tap(double x, double y) {
    h.eng.input().queueTouch(TouchPhase::Began, 0, x, y);
    ticks(1);
    h.eng.input().queueTouch(TouchPhase::Ended, 0, x, y);
    ticks(1);
  }
  void tap(engine::DisplayObject& o) {
    const auto p = o.localToContent({0, 0});
    tap(p.x, p.y);
  }
  // From the main menu to level 1's loading card: play, level 1, its statistics' play button.
  void toLevelOne() {
    ASSERT_TRUE(waitFor("mainMenu"));
    tap(160, 283);  // play
    ASSERT_TRUE(waitFor("levelSelect"));
    tap(65, 65);  // level 1
    ticks(5);
    ASSERT_EQ(app::scenes().popupName(), "lvlStats");
    tap(160, 417);  // its play button
  }
  // Waits for play to start and the cat to stand still, then flings it at `angle` degrees
  // (0 right, 90 down) with a finger pulled back from the cat.
  void fling(double angle) {
    for (int i = 0; i < 30 * 30 && !(game::currentPlayGame() && game::currentPlayGame()->playStarted); ++i)
      ticks(1);
    auto* pg = game::currentPlayGame();
    ASSERT_TRUE(pg && pg->playStarted);
    ticks(30);
    const auto c = pg->catSprite().localToContent({0, 0});
    const double a = angle * 3.14159265358979 / 180, d = 60;
    auto& in = h.eng.input();
    in.queueTouch(TouchPhase::Began, 0, c.x, c.y);
    ticks(1);
    in.queueTouch(TouchPhase::Moved, 0, c.x - d / 2 * std::cos(a), c.y - d / 2 * std::sin(a));
    ticks(1);
    in.queueTouch(TouchPhase::Ended, 0, c.x - d * std::cos(a), c.y - d * std::sin(a));
    ticks(1);
  }
  double firstReplayAngle(int level) { return replays::caseOf(level).way.front().angle; }

  testing_support::TempDir docs;
  testing_support::Headless h;
  std::unique_ptr<app::Game> game;
};

}  // namespace road
