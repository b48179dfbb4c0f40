// The intro camera, its skip, and the score clock.

#include "PlayFixture.hpp"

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

// Level 1 plays its whole intro with the help bubble up: while the intro shows the whole level
// and then the bush it covers neither the sign by the cat nor a coin, and once the cat stands
// under the sign it covers nothing of the sign's bubble either.
TEST_F(IntroClock, FirstLevelHelpCoversNeitherTheSignNorTheCoinsAndTheCatNotTheSign) {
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
  // The sign's bubble is the top 86 of its 150 rows; its tail points down at the cat.
  auto bubble = [&] {
    auto b = sign->contentBounds();
    b.yMax = b.yMin + b.height() * 86 / 150;
    return b;
  };
  const auto opened = eng().frame();
  for (int tick : {40, 110}) {  // in the first delay, at the bush
    SCOPED_TRACE(tick);
    ticks(static_cast<int>(opened + tick - eng().frame()));
    ASSERT_FALSE(pg().playStarted);
    const auto h = help->contentBounds();
    EXPECT_FALSE(h.intersects(bubble()));
    for (const auto& e : pg().levelRecord->fg->entries())
      if (e.record && e.record->is(levels::ObjType::CatCoin)) {
        EXPECT_FALSE(h.intersects(e.object->contentBounds()));
      }
  }
  for (int i = 0; i < 120 && !pg().playStarted; ++i) ticks(1);
  ASSERT_TRUE(pg().playStarted);
  EXPECT_EQ(find(*pg().menu, "Sprites/MenuAndBtns/NeedHelp.png"), nullptr);
  ticks(30);
  EXPECT_FALSE(pg().catSprite().contentBounds().intersects(bubble()));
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
