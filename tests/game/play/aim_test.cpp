// Aiming and launch, the trajectory preview, pan and pinch.

#include <cmath>

#include "PlayFixture.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;

class Aim : public PlayFixture {
 protected:
  // Opens the yard, skips the intro and lets the cat come to rest on its ledge.
  void ready() {
    open();
    skipIntro();
    ticks(30);
    const auto v = pg().catBody()->getLinearVelocity();
    ASSERT_LT(std::abs(v.x) + std::abs(v.y), 1);
  }
  int previewArrows() const {
    int n = 0;
    for (auto& c : pg().levelRecord->mg->children())
      if (c->name == "Arrow") ++n;
    return n;
  }
};

struct FlingCase {
  double dx, dy;  // finger from the cat's centre, screen units
  const char* sequence;
};

class Fling : public Aim, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(Fling, LaunchVelocityAndJumpFollowTheAngleNotTheLength) {
  ready();
  const auto c = catOnScreen();
  const auto fc = GetParam();
  touch(TouchPhase::Began, c.x, c.y);
  touch(TouchPhase::Moved, c.x + fc.dx, c.y + fc.dy);
  touch(TouchPhase::Ended, c.x + fc.dx, c.y + fc.dy);
  ticks(1);
  EXPECT_FALSE(pg().cat().arrow->isVisible());
  EXPECT_EQ(pg().jumpCount, 0);
  ticks(2);  // the 50 ms launch delay
  ASSERT_EQ(pg().jumpCount, 1);
  EXPECT_EQ(pg().catSprite().sequence(), fc.sequence);
  // The velocity the frame read right after the impulse: (341.3 cos t, 455.1 sin t) units per second.
  const double t = std::atan2(-fc.dy, -fc.dx);
  const double m = pg().catBody()->mass();
  EXPECT_NEAR(game::playStatics().vx, 0.3 * std::cos(t) / m * 80, 1.0);
  EXPECT_NEAR(game::playStatics().vy, 0.4 * std::sin(t) / m * 80, 1.0);
  EXPECT_FALSE(pg().cat().readyToJump);
}

INSTANTIATE_TEST_SUITE_P(Angles, Fling,
                         ::testing::Values(FlingCase{0, 25, "jumpUR"}, FlingCase{0, 200, "jumpUR"},
                                           FlingCase{60, 60, "jumpUL"}, FlingCase{-80, 30, "jumpUR"},
                                           FlingCase{40, -30, "jumpDL"}, FlingCase{-40, -30, "jumpDR"}));

TEST_F(Aim, DragShorterThanTwentyLaunchesNothing) {
  ready();
  const auto c = catOnScreen();
  touch(TouchPhase::Began, c.x, c.y);
  touch(TouchPhase::Moved, c.x + 6, c.y + 12);
  ticks(1);
  EXPECT_TRUE(pg().cat().arrow->isVisible());
  EXPECT_NEAR(pg().cat().arrow->alpha(), 0.05 * 14, 1e-9);  // ceil(|(6, 12)|) = 14
  touch(TouchPhase::Ended, c.x + 6, c.y + 12);
  ticks(5);
  EXPECT_EQ(pg().jumpCount, 0);
  EXPECT_FALSE(pg().cat().readyToJump);
  EXPECT_FALSE(pg().cat().arrow->isVisible());
  EXPECT_FALSE(pg().id.has_value());
}

TEST_F(Aim, PreviewArrowFiveFramesAfterFullStrengthThenEveryTwentyFive) {
  ready();
  const auto c = catOnScreen();
  touch(TouchPhase::Began, c.x, c.y);
  touch(TouchPhase::Moved, c.x, c.y + 100);
  ticks(4);
  EXPECT_EQ(previewArrows(), 0);
  ticks(1);
  EXPECT_EQ(previewArrows(), 1);
  ticks(24);
  EXPECT_EQ(previewArrows(), 1);
  ticks(1);
  EXPECT_EQ(previewArrows(), 2);
  // While paused the preview goes on.
  pg().togglePause();
  ticks(25);
  EXPECT_EQ(previewArrows(), 3);
}

TEST_F(Aim, PanIsClampedToTheLevelEdges) {
  ready();
  auto& r = *pg().levelRecord;
  touch(TouchPhase::Began, 250, 300);
  touch(TouchPhase::Moved, 900, 1200);
  ticks(1);
  EXPECT_DOUBLE_EQ(r.x(), 0);
  EXPECT_DOUBLE_EQ(r.y(), 0);
  touch(TouchPhase::Moved, -2000, -2000);
  ticks(1);
  EXPECT_DOUBLE_EQ(r.x(), 320 - 800 * r.xScale());
  EXPECT_DOUBLE_EQ(r.y(), 480 - 1200 * r.yScale());
  // The anchors follow the cat's screen position before the move.
  touch(TouchPhase::Moved, -1990, -1990);
  ticks(1);
  EXPECT_NEAR(pg().cameraAnchorX, pg().catSprite().x() * r.xScale() + (320 - 800 * r.xScale()), 1e-6);
  touch(TouchPhase::Ended, -1990, -1990);
  ticks(1);
  EXPECT_FALSE(r.isFocus);
  EXPECT_EQ(eng().input().focus(0), nullptr);
}

TEST_F(Aim, PinchScalesWithinItsLimitsOnly) {
  ready();
  auto& r = *pg().levelRecord;
  ASSERT_DOUBLE_EQ(r.xScale(), 1);
  touch(TouchPhase::Began, 60, 300, 1);
  touch(TouchPhase::Began, 260, 300, 2);
  ticks(1);
  touch(TouchPhase::Moved, 160, 300, 2);  // half the distance
  ticks(1);
  EXPECT_NEAR(r.xScale(), 0.5, 1e-9);
  EXPECT_NEAR(r.yScale(), 0.5, 1e-9);
  touch(TouchPhase::Moved, 700, 300, 2);  // 3.2 times: beyond scale 1
  ticks(1);
  EXPECT_NEAR(r.xScale(), 0.5, 1e-9);
  touch(TouchPhase::Moved, 70, 300, 2);  // 0.05: below the whole-level scale + 0.03
  ticks(1);
  EXPECT_NEAR(r.xScale(), 0.5, 1e-9);
  touch(TouchPhase::Ended, 70, 300, 2);
  touch(TouchPhase::Ended, 60, 300, 1);
  ticks(1);
  EXPECT_FALSE(r.isFocus);
}

}  // namespace
}  // namespace playtest
