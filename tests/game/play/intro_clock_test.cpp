// The intro camera, its skip, and the score clock.

#include "PlayFixture.hpp"
#include "support/Pixels.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;

class IntroClock : public PlayFixture {};

TEST_F(IntroClock, IntroShowsTheWholeLevelThenTheGoalThenPansToTheCat) {
  open();
  auto& r = *pg().levelRecord;
  // The whole level: max(320 / 800, 480 / 1200) = 0.4.
  EXPECT_DOUBLE_EQ(r.xScale(), 0.4);
  EXPECT_DOUBLE_EQ(r.x(), 0);
  EXPECT_FALSE(pg().playStarted);
  ticks(95);  // 1500 ms delay and 1500 ms tween
  EXPECT_NEAR(r.xScale(), 1, 1e-9);
  EXPECT_NEAR(r.x(), -150 + 160, 1e-6);
  EXPECT_NEAR(r.y(), -1000 + 0.85 * 480, 1e-6);
  // The 1200 ms wait, then the pan of one unit per ms: |goal - cat| = 390.5 units.
  ticks(25);
  EXPECT_NEAR(r.x(), -150 + 160, 1e-6);
  EXPECT_FALSE(pg().playStarted);
  ticks(6);
  EXPECT_LT(r.x(), 10);
  EXPECT_FALSE(pg().playStarted);
  ticks(10);
  EXPECT_TRUE(pg().playStarted);
  EXPECT_NEAR(r.x(), -400 + pg().cameraAnchorX, 1e-6);
  EXPECT_NEAR(r.y(), -pg().catSprite().y() + pg().cameraAnchorY, 3.0);
  EXPECT_FALSE(pg().physics().isPaused());
  EXPECT_TRUE(pg().menu->timer_txt->isVisible());
}

// Level 1 plays its whole intro with the help bubble up in the middle of the screen. The sign by
// the cat is read once play starts, with the cat near the level's right side, and again after a
// restart, which brings the camera down to the cat near the screen's top: both times what the
// sign draws lies whole on the screen, clear of the HUD and of the cat it points at, and the
// pause overlay leaves it uncovered.
TEST_F(IntroClock, FirstLevelHelpIsCentredAndItsSignReadsBeforeAndAfterARestart) {
  open(1);
  auto find = [](engine::Group& g, const std::string& name) -> engine::DisplayObject* {
    for (const auto& c : g.children())
      if (c->name == name) return c.get();
    return nullptr;
  };
  auto* help = find(*pg().menu, "Sprites/MenuAndBtns/NeedHelp.png");
  auto* sign = find(*pg().levelRecord->mg, "Sprites/MenuAndBtns/TutorialPop.png");
  ASSERT_NE(help, nullptr);
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(help->x(), 160);
  EXPECT_EQ(help->y(), 240);
  const auto drawn = testing_support::drawnPart(TUMBIX_ASSETS_DIR "/Sprites/MenuAndBtns/TutorialPop.png");
  ASSERT_GT(drawn.xMax, 0);
  auto expectReadable = [&] {
    const auto s = testing_support::drawnWithin(sign->contentBounds(), drawn);
    EXPECT_GE(s.xMin, 0);
    EXPECT_LE(s.xMax, 320);
    EXPECT_GE(s.yMin, 0);
    EXPECT_LE(s.yMax, 480);
    const auto& m = *pg().menu;
    for (const engine::DisplayObject* hud :
         {(engine::DisplayObject*)m.restart.get(), (engine::DisplayObject*)m.UIPoster.get(),
          (engine::DisplayObject*)m.txtbg.get(), (engine::DisplayObject*)m.timer_txt.get()})
      EXPECT_FALSE(s.intersects(hud->contentBounds())) << hud->name;
    EXPECT_FALSE(s.intersects(pg().catSprite().contentBounds()));
    key("back", engine::KeyPhase::Down);
    key("back", engine::KeyPhase::Up);
    ticks(15);
    ASSERT_TRUE(m.paused);
    for (const auto& part : m.pauseGroup->children())
      if (part->isVisible()) {
        EXPECT_FALSE(s.intersects(part->contentBounds())) << part->name;
      }
    key("back", engine::KeyPhase::Down);
    key("back", engine::KeyPhase::Up);
    ticks(15);
    ASSERT_FALSE(m.paused);
  };
  for (int i = 0; i < 300 && !pg().playStarted; ++i) ticks(1);
  ASSERT_TRUE(pg().playStarted);
  EXPECT_EQ(find(*pg().menu, "Sprites/MenuAndBtns/NeedHelp.png"), nullptr);
  ticks(30);
  {
    SCOPED_TRACE("as play starts");
    EXPECT_GT(catOnScreen().x, 160);  // the camera rule keeps the cat right of the middle
    expectReadable();
  }
  auto& r = *pg().menu->restart;
  const auto at = r.parentToContent({r.x(), r.y()});
  touch(TouchPhase::Began, at.x, at.y);
  touch(TouchPhase::Ended, at.x, at.y);
  ticks(60);
  {
    SCOPED_TRACE("after a restart");
    EXPECT_LT(catOnScreen().y, 160);  // the camera keeps the cat near the top
    expectReadable();
  }
}

TEST_F(IntroClock, TouchDuringTheFirstDelaySkipsToTheCatIn100ms) {
  open();
  touch(TouchPhase::Began, 20, 460);
  touch(TouchPhase::Ended, 20, 460);
  ticks(1);
  EXPECT_FALSE(pg().playStarted);
  ticks(4);
  auto& r = *pg().levelRecord;
  EXPECT_TRUE(pg().playStarted);
  EXPECT_NEAR(r.xScale(), 1, 1e-9);
  EXPECT_NEAR(r.x(), -400 + pg().cameraAnchorX, 1e-6);
  // The goal is never shown close up: nothing of the intro runs afterwards.
  ticks(120);
  EXPECT_NEAR(r.x(), -pg().catSprite().x() + pg().cameraAnchorX, 1.0);
  EXPECT_NEAR(r.xScale(), 1, 1e-9);
  EXPECT_FALSE(pg().skipRegistered());
}

TEST_F(IntroClock, ScoreFallsThreeAFrameAndTheClockCountsThirtyOneFrames) {
  open();
  skipIntro();
  const int s0 = pg().score;
  const int t0 = pg().elapsedSeconds, f0 = pg().frameTick;
  EXPECT_LT(s0, 10000);  // the intro already costs score
  ticks(10);
  EXPECT_EQ(pg().score, s0 - 30);
  EXPECT_EQ(pg().menu->timer_txt->text(), std::to_string(s0 - 30));
  ticks(31 * 2 - 10);
  EXPECT_EQ(pg().elapsedSeconds * 31 + pg().frameTick, t0 * 31 + f0 + 62);
  // Frozen frames cost nothing.
  pg().inputFrozen = true;
  const int s1 = pg().score, e1 = pg().elapsedSeconds;
  ticks(40);
  EXPECT_EQ(pg().score, s1);
  EXPECT_EQ(pg().elapsedSeconds, e1);
}

TEST_F(IntroClock, ScoreRunningOutLosesOnceInThatFrame) {
  open();
  skipIntro();
  pg().score = 4;
  ticks(1);
  EXPECT_EQ(pg().score, 1);
  EXPECT_FALSE(pg().loseStarted);
  ticks(1);
  EXPECT_EQ(pg().score, 0);
  EXPECT_TRUE(pg().loseStarted);
  EXPECT_TRUE(pg().levelOver);
  EXPECT_EQ(pg().menu->timer_txt->text(), "0");
}

}  // namespace
}  // namespace playtest
