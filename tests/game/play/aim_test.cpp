// Aiming and launch, the trajectory preview, pan and pinch.

#include <SDL.h>

#include <cmath>
#include <vector>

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

// The mouse wheel, through SDL as a player turns it: it zooms the level about the pointer within
// the pinch's limits and does nothing else. No tap, no double tap, no button, no pan.
struct WheelCase {
  const char* name;
  std::vector<double> notches;  // one a tick
  double x, y;                  // the pointer, content units (the restart button is at (29.6, 32.3))
  double scale;                 // the level's scale afterwards, from 0.6
  bool paused = false;
};

class Wheel : public Aim, public ::testing::WithParamInterface<WheelCase> {
 protected:
  void turn(double notches, double x, double y) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = static_cast<float>(notches);
    w.wheel.y = static_cast<Sint32>(notches);
    w.wheel.mouseX = static_cast<Sint32>(x);
    w.wheel.mouseY = static_cast<Sint32>(y);
    SDL_PushEvent(&w);
    ticks(1);
  }
};

TEST_P(Wheel, ZoomsAboutThePointerAndDoesNothingElse) {
  const auto& wc = GetParam();
  ready();
  auto& r = *pg().levelRecord;
  r.setScale(0.6, 0.6);
  r.setPosition(-100, -150);
  if (wc.paused) {
    pg().togglePause();
    ticks(10);
  }
  const double lx = (wc.x - r.x()) / 0.6, ly = (wc.y - r.y()) / 0.6;  // the level point under the pointer
  const double tapBefore = pg().lastTapTime;
  const int scoreBefore = pg().score;
  for (double n : wc.notches) turn(n, wc.x, wc.y);
  ticks(10);

  EXPECT_NEAR(r.xScale(), wc.scale, 1e-9);
  EXPECT_NEAR(r.yScale(), wc.scale, 1e-9);
  if (!wc.paused && wc.scale > 0.43 && wc.scale < 1) {  // short of the limits nothing is clamped
    const auto p = screenOf(lx, ly);
    EXPECT_NEAR(p.x, wc.x, 1e-6);
    EXPECT_NEAR(p.y, wc.y, 1e-6);
  }
  // Nothing else: the pause as it was, no reset, no aim, no pan, no touch held.
  EXPECT_EQ(pg().menu->paused, wc.paused);
  EXPECT_FALSE(pg().menu->moving);
  EXPECT_FALSE(pg().menu->flash->isVisible());
  EXPECT_DOUBLE_EQ(pg().menu->restart->xScale(), 1);
  EXPECT_LT(pg().score, scoreBefore + 1);
  EXPECT_DOUBLE_EQ(pg().lastTapTime, tapBefore);
  EXPECT_EQ(pg().jumpCount, 0);
  EXPECT_FALSE(pg().cat().readyToJump);
  EXPECT_FALSE(r.isFocus);
  EXPECT_EQ(eng().input().focus(0), nullptr);
  EXPECT_EQ(eng().input().activeTouches(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Notches, Wheel,
    ::testing::Values(WheelCase{"In", {1}, 160, 240, 0.66}, WheelCase{"Out", {-1}, 100, 300, 0.6 / 1.1},
                      WheelCase{"TwoQuickOnes", {-1, -1}, 200, 300, 0.6 / 1.21},
                      WheelCase{"OverTheRestartButton", {-1}, 30, 32, 0.6 / 1.1},
                      WheelCase{"SmoothHalfNotch", {0.5}, 160, 240, 0.6 * std::sqrt(1.1)},
                      // Beyond the limits it stops at them: 1 and the whole level (0.4) + 0.03.
                      WheelCase{"FarIn", {4, 4}, 160, 240, 1}, WheelCase{"FarOut", {-9}, 160, 240, 0.43},
                      WheelCase{"WhilePaused", {1, -1}, 160, 240, 0.6, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace playtest
