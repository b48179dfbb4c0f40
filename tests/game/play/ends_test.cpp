// The lose and the automatic restart, wins with their statistics, pause, and leaving.

#include <cmath>

#include "PlayFixture.hpp"
#include "engine/particles/Particles.hpp"

namespace levels {
LevelRecordPtr level3(LoadLevels& kit);
}

namespace playtest {
namespace {

using engine::TouchPhase;

class Ends : public PlayFixture {
 protected:
  // A finger pulls back from the cat, away from the way it is to fly (degrees, y down), and
  // lets go; the cat has left by the end.
  void fling(double deg) {
    const auto c = catOnScreen();
    const double a = deg * M_PI / 180;
    touch(TouchPhase::Began, c.x, c.y);
    touch(TouchPhase::Moved, c.x - 60 * std::cos(a), c.y - 60 * std::sin(a));
    touch(TouchPhase::Ended, c.x - 60 * std::cos(a), c.y - 60 * std::sin(a));
    ticks(4);
  }
  // Ticks until the cat has stood still and free for a third of a second, as before a player's aim.
  void untilStill() {
    for (int i = 0, still = 0; i < 300; ++i) {
      ticks(1);
      const auto v = pg().catBody()->getLinearVelocity();
      const bool free = !pg().cat().animate && !pg().inputFrozen && !pg().levelOver;
      still = std::abs(v.x) + std::abs(v.y) < 1 && free ? still + 1 : 0;
      if (still == 10) return;
    }
    FAIL() << "the cat never came to rest";
  }
  std::string keyOf(const std::weak_ptr<engine::DisplayObject>& w) const {
    auto o = w.lock();
    auto* rec = o ? levels::placedOf(*o) : nullptr;
    return rec ? rec->key : "none";
  }
};

TEST_F(Ends, LossRestartsByItself2250msLater) {
  open();
  skipIntro();
  ticks(20);
  pg().loseStarted = true;
  pg().loseSequence();
  EXPECT_TRUE(pg().inputFrozen);
  ticks(16);  // 533 ms: the stamp shows
  EXPECT_TRUE(pg().menu->tumbix->isVisible());
  ticks(51);  // 2233 ms: the restart has not begun
  EXPECT_FALSE(pg().menu->flash->isVisible());
  ticks(1);  // 2266 ms
  EXPECT_TRUE(pg().menu->flash->isVisible());
  ticks(8);  // the flash is white: the level is set back
  EXPECT_EQ(pg().score, 10000);
  EXPECT_FALSE(pg().menu->tumbix->isVisible());
  EXPECT_DOUBLE_EQ(pg().catSprite().x(), 400);
  ticks(30);
  EXPECT_FALSE(pg().loseStarted);
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_FALSE(pg().levelOver);
  EXPECT_FALSE(pg().physics().isPaused());
}

// Level 3: the cat waits on a window's ledge until the cat lady grabs it, and the level restarts
// by itself. The cat stands on its start ledge again, so the next launch makes that ledge
// passable: a low throw to the left leaves it as on a fresh attempt instead of being caught by
// the ledge under its feet and snapped back onto it.
TEST_F(Ends, AfterTheCatLadyALowThrowLeavesTheStartLedge) {
  levels::registerLevel(3, levels::level3);
  open(3);
  skipIntro();
  untilStill();
  const std::string start = keyOf(pg().perch);
  ASSERT_NE(start, "none");
  fling(140);  // down and left onto the window's ledge
  untilStill();
  ASSERT_NE(keyOf(pg().perch), start);
  for (int i = 0; i < 200 && !pg().loseStarted; ++i) ticks(1);
  ASSERT_TRUE(pg().loseStarted) << "the cat lady did not grab the cat";
  untilStill();  // through the automatic restart
  EXPECT_EQ(keyOf(pg().perch), start);
  const double x0 = pg().catSprite().x(), y0 = pg().catSprite().y();

  fling(175);
  EXPECT_EQ(pg().jumpCount, 1);
  EXPECT_EQ(keyOf(pg().launchPerch), start);
  ticks(20);
  EXPECT_LT(pg().catSprite().x(), x0 - 80);
  EXPECT_GT(pg().catSprite().y(), y0 + 20);
}

TEST_F(Ends, ThreeWinsKeepAveragesBestTimeHighScoreAndPosters) {
  open();
  skipIntro();
  struct Win {
    int seconds, jumps, score, posters;
  };
  const Win wins[] = {{42, 7, 9000, 1}, {30, 2, 8000, 3}, {60, 3, 9500, 0}};
  for (const auto& w : wins) {
    pg().elapsedSeconds = w.seconds;
    pg().jumpCount = w.jumps;
    pg().score = w.score;
    pg().postersCollected = w.posters;
    pg().recordWin();
    ticks(60);
    ASSERT_TRUE(pg().winScreen);
    pg().resetLevel(false);
    ticks(40);
  }
  auto& db = app::db();
  using C = app::LevelColumn;
  EXPECT_EQ(db.levelValue(kYardLevel, C::TotalWin), 3);
  EXPECT_EQ(db.levelValue(kYardLevel, C::AvgTime), 44);
  EXPECT_NEAR(*db.levelValue(kYardLevel, C::AvgJumps), 4, 1e-9);
  EXPECT_EQ(db.levelValue(kYardLevel, C::BestTime), 30);
  EXPECT_EQ(db.levelValue(kYardLevel, C::HighScore), 9500);
  EXPECT_EQ(db.levelValue(kYardLevel, C::NumPosters), 3);
  EXPECT_EQ(db.levelValue(kYardLevel + 1, C::Locked), 0);
}

TEST_F(Ends, ASaveThatFailsIsToldOnceAndPlayGoesOn) {
  open();
  skipIntro();
  // Every write fails from now on, as on a full disk or in a folder made read-only.
  ASSERT_TRUE(app::db().conn().exec("PRAGMA query_only = 1"));
  using C = app::LevelColumn;
  auto& alerts = game->alerts();
  testing::internal::CaptureStderr();
  pg().score = 9000;
  pg().recordWin();
  ticks(60);
  ASSERT_TRUE(pg().winScreen);  // the win screen shows as it always does
  ASSERT_TRUE(alerts.isAlertOpen());
  EXPECT_EQ(alerts.title(), "Tumbix!");
  EXPECT_EQ(alerts.message().rfind("Your progress could not be saved: ", 0), 0u) << alerts.message();
  EXPECT_EQ(alerts.buttons(), std::vector<std::string>{"OK"});
  ASSERT_TRUE(alerts.answerAlert(1));
  // The next attempt ends in a splat, whose count fails too: nothing more is said.
  pg().resetLevel(false);
  ticks(40);
  pg().splat();
  ticks(3);
  EXPECT_FALSE(alerts.isAlertOpen());
  ticks(130);  // and the level restarts by itself
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(alerts.isAlertOpen());
  EXPECT_FALSE(pg().levelOver);
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_EQ(app::db().levelValue(kYardLevel, C::TotalWin), 0);
  EXPECT_EQ(app::db().levelValue(kYardLevel, C::Splat), 0);
}

TEST_F(Ends, WinScreenCountsUpThePostersAndArmsItsButtons) {
  open();
  skipIntro();
  pg().postersCollected = 2;
  pg().recordWin();
  ticks(15 + 12);  // 500 ms, then the 400 ms fade
  ASSERT_TRUE(pg().winScreen);
  EXPECT_NE(engine::particles().emitter("Win0"), nullptr);
  EXPECT_FALSE(pg().winScreen->next->onTouch);
  ticks(34);  // past 1050 ms after the fade: poster 2 shown, buttons armed
  EXPECT_EQ(pg().winScreen->WinPoster->sequence(), "cat22");
  EXPECT_NE(engine::particles().emitter("Win2"), nullptr);
  EXPECT_TRUE(pg().winScreen->next->onTouch);
  EXPECT_DOUBLE_EQ(pg().winScreen->next->alpha(), 1);
}

TEST_F(Ends, DoubleTapAndKeysPause) {
  open();
  skipIntro();
  touch(TouchPhase::Began, 250, 300);
  touch(TouchPhase::Ended, 250, 300);
  ticks(3);
  touch(TouchPhase::Began, 252, 303);
  touch(TouchPhase::Ended, 252, 303);
  ticks(1);
  EXPECT_TRUE(pg().menu->paused);
  EXPECT_TRUE(pg().inputFrozen);
  ticks(10);
  EXPECT_DOUBLE_EQ(pg().menu->pauseGroup->alpha(), 1);
  // The back key toggles on its release: press and release resume once.
  key("back", engine::KeyPhase::Down);
  ticks(1);
  EXPECT_TRUE(pg().menu->paused);
  key("back", engine::KeyPhase::Up);
  ticks(10);
  EXPECT_FALSE(pg().menu->paused);
  EXPECT_FALSE(pg().inputFrozen);
  key("menu", engine::KeyPhase::Up);
  ticks(1);
  EXPECT_TRUE(pg().menu->paused);
}

TEST_F(Ends, LeavingLeavesNothingBehind) {
  open();
  skipIntro();
  ticks(10);
  // A pausable lock and a preview arrow in flight.
  pg().startAnimLock(5000);
  auto& in = eng().input();
  pg().togglePause();
  ticks(10);
  auto* exitBtn = pg().menu->exit.get();
  const auto p = exitBtn->parentToContent({exitBtn->x(), exitBtn->y()});
  touch(TouchPhase::Began, p.x, p.y);
  touch(TouchPhase::Ended, p.x, p.y);
  ticks(1);
  EXPECT_TRUE(pg().leaving);
  EXPECT_TRUE(game::pausableTimers().timers().empty());
  EXPECT_FALSE(app::modules().isLoaded("physics"));
  EXPECT_FALSE(app::modules().isLoaded("loadLevels"));
  ticks(30);  // 100 ms, then the fade to the next scene
  EXPECT_EQ(game::currentPlayGame(), nullptr);
  EXPECT_EQ(app::scenes().currentSceneName(), "levelSelectTransition");
  EXPECT_EQ(eng().timers().activeCount(), 0u);
  EXPECT_EQ(eng().tweens().activeCount(), 0u);
  EXPECT_EQ(in.focus(0), nullptr);
  EXPECT_EQ(engine::particles().emitter("Cat"), nullptr);
  // A second visit starts clean.
  open();
  EXPECT_NE(game::currentPlayGame(), nullptr);
  EXPECT_TRUE(game::pausableTimers().timers().empty());
}

}  // namespace
}  // namespace playtest
