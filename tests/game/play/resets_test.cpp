// The level resets hold off every touch, mouse and fingers alike, from the restart until the
// flash has cleared; what the player does meanwhile leaves nothing behind. The scene's buttons
// act where they are shown.

#include <cmath>

#include "PlayFixture.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;

class Resets : public PlayFixture {
 protected:
  void SetUp() override {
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

TEST_F(Resets, AFingerThatAimsDuringTheFlashLeavesNoStuckAim) {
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

TEST_F(Resets, ATouchDownWhenTheResetBeginsIsTakenFromTheLevel) {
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

TEST_F(Resets, DoubleTapsDuringAResetDoNotPause) {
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

TEST_F(Resets, ButtonsActWhereTheyAreShownInAScaledGroup) {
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

}  // namespace
}  // namespace playtest
