// A player's road through the real game, headless on a fresh documents folder: the main menu,
// level selection, the level's statistics, the loading card, level 1 played and won with one
// fling, the next level, and back to level selection through the loading card.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Game.hpp"
#include "app/config.hpp"
#include "app/globals.hpp"
#include "app/progressDb.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/GameNetwork.hpp"
#include "game/gameMenu.hpp"
#include "game/playGame.hpp"
#include "levels/replays/ReplayTable.hpp"
#include "screens/registerScreens.hpp"
#include "support/Headless.hpp"

namespace {

using engine::TouchPhase;

class Road : public ::testing::Test {
 protected:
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

TEST_F(Road, FromTheMainMenuThroughAWinToTheNextLevelAndBackToLevelSelection) {
  ASSERT_TRUE(waitFor("mainMenu"));
  tap(160, 283);  // play
  ASSERT_TRUE(waitFor("levelSelect"));
  tap(65, 65);  // level 1
  ticks(5);
  ASSERT_EQ(app::scenes().popupName(), "lvlStats");
  tap(160, 417);  // its play button
  ASSERT_TRUE(waitFor("changeLevel"));
  ASSERT_TRUE(waitFor("playGame"));
  EXPECT_EQ(app::globals().selectedLvl, 1);

  fling(firstReplayAngle(1));
  game::PlayGame* pg = nullptr;
  for (int i = 0; i < 30 * 15; ++i) {
    pg = game::currentPlayGame();
    if (pg && pg->winScreen && pg->winScreen->next) break;
    ticks(1);
  }
  ASSERT_TRUE(pg && pg->winScreen) << "level 1 was not won";
  ticks(30 * 6);  // the poster count-up arms the buttons
  EXPECT_EQ(app::db().levelValue(1, app::LevelColumn::TotalWin), 1.0);
  EXPECT_EQ(app::db().levelValue(2, app::LevelColumn::Locked), 0.0);

  tap(*pg->winScreen->next);
  ASSERT_TRUE(waitFor("changeLevel"));
  EXPECT_EQ(app::globals().selectedLvl, 2);
  ASSERT_TRUE(waitFor("playGame"));

  // The back key pauses; the pause overlay's level-select button leaves through the loading card.
  for (int i = 0; i < 30 * 30 && !game::currentPlayGame()->playStarted; ++i) ticks(1);
  h.eng.input().queueKey("back", engine::KeyPhase::Down);
  h.eng.input().queueKey("back", engine::KeyPhase::Up);
  ticks(15);
  tap(*game::currentPlayGame()->menu->exit);
  ASSERT_TRUE(waitFor("levelSelectTransition"));
  ASSERT_TRUE(waitFor("levelSelect"));
  EXPECT_EQ(game::currentPlayGame(), nullptr);
}

}  // namespace
