// The level resets hold off every touch, mouse and fingers alike, from the restart until the
// flash has cleared; what the player does meanwhile leaves nothing behind. Resets during a loss
// and under a pause, what a pause stops, taps that are no double tap, and the scene's buttons,
// which act where they are shown.

#include <cmath>

#include "PlayFixture.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;

class Resets : public PlayFixture {
 protected:
  virtual std::string sceneToPlay() const { return game::kPlayGameScene; }
  void SetUp() override {
    scene = sceneToPlay();
    PlayFixture::SetUp();
    open();
    skipIntro();
    ticks(30);
  }
  void tap(engine::Point p, int id) {
    touch(TouchPhase::Began, p.x, p.y, id);
    touch(TouchPhase::Ended, p.x, p.y, id);
  }
  engine::Point restartOnScreen() const {
    auto& b = *pg().menu->restart;
    return b.parentToContent({b.x(), b.y()});
  }
  void pressRestart(int id) {
    tap(restartOnScreen(), id);
    ticks(1);
    ASSERT_TRUE(pg().menu->flash->isVisible());
  }
  // The reset has ended and play goes on.
  void untilPlay() {
    ticks(40);
    ASSERT_FALSE(pg().menu->flash->isVisible());
    ASSERT_FALSE(pg().inputFrozen);
  }
  // A fling with the mouse launches the cat.
  void expectAFlingLaunches() {
    const auto c = catOnScreen();
    touch(TouchPhase::Began, c.x, c.y);
    touch(TouchPhase::Moved, c.x, c.y + 60);
    touch(TouchPhase::Ended, c.x, c.y + 60);
    ticks(3);
    EXPECT_EQ(pg().jumpCount, 1);
  }
  void expectRunningUnpaused() {
    EXPECT_FALSE(pg().menu->paused);
    EXPECT_DOUBLE_EQ(pg().menu->pauseGroup->alpha(), 0);
    const int score = pg().score;
    ticks(5);
    EXPECT_LT(pg().score, score);
  }
};

// What the touches do during a reset is the same in both play scenes.
class ResetsInBothScenes : public Resets, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string sceneToPlay() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Scenes, ResetsInBothScenes,
                         ::testing::Values(game::kPlayGameScene, game::kPlayGameCompareScene),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(ResetsInBothScenes, AFingerThatAimsDuringTheFlashLeavesNoStuckAim) {
  pressRestart(1);
  ticks(3);  // the flash turns white
  const auto c = catOnScreen();
  touch(TouchPhase::Began, c.x, c.y, 3);
  touch(TouchPhase::Moved, c.x, c.y + 60, 3);
  ticks(4);
  touch(TouchPhase::Ended, c.x, c.y + 60, 3);
  untilPlay();
  EXPECT_FALSE(pg().id);
  EXPECT_EQ(pg().jumpCount, 0);
  expectAFlingLaunches();
}

TEST_P(ResetsInBothScenes, ATouchDownWhenTheResetBeginsIsTakenFromTheLevel) {
  // One finger aims, another presses restart: the aim ends with the reset.
  const auto c = catOnScreen();
  touch(TouchPhase::Began, c.x, c.y, 2);
  touch(TouchPhase::Moved, c.x, c.y + 60, 2);
  ticks(1);
  ASSERT_EQ(pg().id, 2);
  pressRestart(4);
  EXPECT_FALSE(pg().id);
  EXPECT_FALSE(pg().cat().arrow->isVisible());
  touch(TouchPhase::Ended, c.x, c.y + 60, 2);  // let go behind the flash: no launch
  untilPlay();
  EXPECT_EQ(pg().jumpCount, 0);
  expectAFlingLaunches();
}

TEST_P(ResetsInBothScenes, DoubleTapsDuringAResetDoNotPause) {
  struct Case {
    const char* what;
    int delay;  // ticks from the restart to the first tap
    int ids[2];
  } cases[] = {
      {"fingers during the white flash", 3, {1, 2}},
      {"the mouse during the white flash", 3, {0, 0}},
      {"fingers as the flash clears", 10, {5, 6}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    pressRestart(0);
    ticks(tc.delay);
    const auto p = screenOf(600, 300);
    tap(p, tc.ids[0]);
    ticks(3);
    tap(p, tc.ids[1]);
    untilPlay();
    expectRunningUnpaused();
  }
}

TEST_F(Resets, TheBackKeyPausesOnlyOnceTheFlashHasCleared) {
  // Behind the flash the key is ignored; in the half second after it the pause holds the game.
  for (int delay : {2, 10, 20}) {
    SCOPED_TRACE(delay);
    pressRestart(0);
    ticks(delay);
    key("back", engine::KeyPhase::Up);
    if (delay < 17) {
      untilPlay();
      expectRunningUnpaused();
      continue;
    }
    ticks(40);
    EXPECT_TRUE(pg().menu->paused);
    EXPECT_DOUBLE_EQ(pg().menu->pauseGroup->alpha(), 1);
    EXPECT_TRUE(pg().physics().isPaused());
    const int score = pg().score;
    ticks(5);
    EXPECT_EQ(pg().score, score);
    key("back", engine::KeyPhase::Up);
    ticks(10);
    EXPECT_FALSE(pg().physics().isPaused());
    expectRunningUnpaused();
  }
}

TEST_P(ResetsInBothScenes, ButtonsActWhereTheyAreShownInAScaledGroup) {
  struct Case {
    const char* what;
    bool paused;
    std::function<engine::DisplayObject&(game::PlayGame&)> button;
    std::function<bool(game::PlayGame&)> acted;
  } cases[] = {
      {"restart in the menu", false,
       [](game::PlayGame& g) -> engine::DisplayObject& { return *g.menu->restart; },
       [](game::PlayGame& g) { return g.menu->flash->isVisible(); }},
      {"level select in the pause overlay", true,
       [](game::PlayGame& g) -> engine::DisplayObject& { return *g.menu->exit; },
       [](game::PlayGame& g) { return g.leaving; }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    if (tc.paused) {
      pg().togglePause();
      ticks(10);
    }
    auto& b = tc.button(pg());
    // The group shrunk and moved so that the button shows in the middle of the screen.
    auto& group = *b.parent();
    group.setScale(0.5);
    const auto shown = b.parentToContent({b.x(), b.y()});
    group.setPosition(group.x() + 160 - shown.x, group.y() + 240 - shown.y);
    // Where its own coordinates would be on the screen: nothing.
    tap({b.x(), b.y()}, 1);
    ticks(10);
    EXPECT_FALSE(tc.acted(pg()));
    tap(b.parentToContent({b.x(), b.y()}), 1);
    ticks(1);
    EXPECT_TRUE(tc.acted(pg()));
    ticks(40);
    if (!game::currentPlayGame() || !pg().menu) break;
    group.setScale(1);
    group.setPosition(0, 0);
  }
}

TEST_F(Resets, ARestartDuringALossResetsOnce) {
  // Before the title stamp and after it: either way the automatic restart never follows.
  for (int delay : {5, 30}) {
    SCOPED_TRACE(delay);
    pg().loseStarted = true;
    pg().loseSequence();
    ticks(delay);
    pressRestart(0);
    int flashes = 1;
    bool shown = true;
    for (int t = 0; t < 120; ++t) {
      ticks(1);
      const bool now = pg().menu->flash->isVisible();
      flashes += now && !shown;
      shown = now;
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(pg().loseStarted);
    EXPECT_FALSE(pg().levelOver);
    EXPECT_FALSE(pg().menu->tumbix->isVisible());
    expectRunningUnpaused();
  }
}

TEST_F(Resets, ALossWhoseRestartComesWhilePausedPlaysOnUnpaused) {
  pg().loseStarted = true;
  pg().loseSequence();
  ticks(20);
  key("back", engine::KeyPhase::Up);
  ticks(10);
  ASSERT_TRUE(pg().menu->paused);
  ASSERT_DOUBLE_EQ(pg().menu->pauseGroup->alpha(), 1);
  ticks(80);  // the automatic restart at 2250 ms, and the half second after it
  EXPECT_FALSE(pg().levelOver);
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_FALSE(pg().physics().isPaused());
  expectRunningUnpaused();
}

TEST_F(Resets, APausePausesThePausableTimersOnlyAndResumesThemWithTheTimeLeft) {
  bool plain = false, pausable = false;
  app::newTimer(300, [&](const engine::TimerEvent&) { plain = true; });
  game::pausableTimers().newTimer(300, [&] { pausable = true; });
  ticks(3);  // 100 ms run, 200 ms left
  key("back", engine::KeyPhase::Up);
  ticks(30);
  EXPECT_TRUE(plain);
  EXPECT_FALSE(pausable);
  key("back", engine::KeyPhase::Up);
  ticks(9 + 4);  // the overlay fades out in 250 ms; then 133 of the 200 ms left
  EXPECT_FALSE(pausable);
  ticks(4);
  EXPECT_TRUE(pausable);
}

TEST_P(ResetsInBothScenes, TapsThatAreNoDoubleTapDoNotPause) {
  struct Case {
    const char* what;
    std::function<void()> taps;
  } cases[] = {
      {"more than 250 ms apart",
       [this] {
         const auto p = screenOf(600, 300);
         tap(p, 0);
         ticks(9);
         tap(p, 0);
       }},
      {"the second slides 10 or more",
       [this] {
         const auto p = screenOf(600, 300);
         tap(p, 0);
         ticks(3);
         touch(TouchPhase::Began, p.x, p.y, 0);
         touch(TouchPhase::Ended, p.x + 10, p.y, 0);
       }},
      {"a second finger while the first aims",
       [this] {
         const auto c = catOnScreen();
         touch(TouchPhase::Began, c.x, c.y, 0);
         touch(TouchPhase::Moved, c.x, c.y + 60, 0);
         ticks(1);
         const auto p = screenOf(600, 300);
         tap(p, 1);
         ticks(3);
         tap(p, 1);
         ticks(3);
         touch(TouchPhase::Moved, c.x, c.y + 5, 0);  // back near the cat: let go without a fling
         touch(TouchPhase::Ended, c.x, c.y + 5, 0);
       }},
      {"once the attempt is lost",
       [this] {
         pg().loseStarted = true;
         pg().loseSequence();
         const auto p = screenOf(600, 300);
         tap(p, 0);
         ticks(3);
         tap(p, 0);
       }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    tc.taps();
    ticks(10);
    EXPECT_FALSE(pg().menu->paused);
    pg().resetLevel(false);
    untilPlay();
  }
}

}  // namespace
}  // namespace playtest
