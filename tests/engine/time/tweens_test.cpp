/*
 * Checks easing curves and the tweens that use them: timing, start values, ordering on a shared
 * target, and the handle operations. Tests start a tween with to(), advance a fresh Engine by
 * ticks, and read the property back from the object. Durations are multiples of 100 ms, which is
 * three ticks, so progress at each check is a simple fraction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.hpp"

using namespace engine;

namespace {

TEST(Easing, Curves) {
  struct Case {
    double (*fn)(double);
    double t, want;
  };
  // The plain curve 2^(10(t - 1)) gives 2^-5 at one half but about 0.001 at 0, so the end points
  // are listed to demand exactly 0 and 1.
  const Case cases[] = {
      {easing::linear, 0.25, 0.25},
      {easing::inExpo, 0, 0},
      {easing::inExpo, 1, 1},
      {easing::inExpo, 0.5, std::pow(2.0, -5)},
      {easing::outExpo, 0, 0},
      {easing::outExpo, 1, 1},
      {easing::outExpo, 0.5, 1 - std::pow(2.0, -5)},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.fn(c.t), c.want, 1e-12) << c.t;
  EXPECT_NEAR(easing::byName("outExpo")(0.5), easing::outExpo(0.5), 1e-12);
  // An unknown name falls back to the linear curve: 0.3 in, 0.3 out.
  EXPECT_NEAR(easing::byName("nonsense")(0.3), 0.3, 1e-12);
}

TEST(Tweens, MoveLinearlyAndSnapToTheEnd) {
  Engine e;
  auto obj = std::make_shared<Group>();
  obj->setPosition(0, 0);
  int done = 0;
  // Alpha starts at its default of 1, so a third of the way to 0 it reads 2/3.
  e.tweens().to(obj, {.time = 300, .x = 90, .alpha = 0, .onComplete = [&](DisplayObject&) { ++done; }});
  e.runTicks(3);  // 100 ms of 300
  EXPECT_NEAR(obj->x(), 30, 1e-9);
  EXPECT_NEAR(obj->alpha(), 2.0 / 3, 1e-9);
  e.runTicks(6);
  EXPECT_DOUBLE_EQ(obj->x(), 90);
  EXPECT_EQ(done, 1);
  // Extra ticks show that the completion callback runs once and is not repeated.
  e.runTicks(5);
  EXPECT_EQ(done, 1);
}

TEST(Tweens, StartValuesAreTakenWhenTheDelayEnds) {
  Engine e;
  auto obj = std::make_shared<Group>();
  // The first tween moves x to 100 in 100 ms; the second, delayed 200 ms, moves x to 200.
  e.tweens().to(obj, {.time = 100, .x = 100});
  e.tweens().to(obj, {.time = 100, .delay = 200, .x = 200});
  e.runTicks(6);  // 200 ms: the second starts from 100, not from 0
  EXPECT_DOUBLE_EQ(obj->x(), 100);
  e.runTicks(3);  // 300 ms: half way? 100 ms after the start: done
  EXPECT_DOUBLE_EQ(obj->x(), 200);
}

TEST(Tweens, SeveralOnOneTargetRunInCreationOrder) {
  Engine e;
  auto obj = std::make_shared<Group>();
  e.tweens().to(obj, {.time = 100, .x = 50});
  e.tweens().to(obj, {.time = 100, .x = 80});  // applied after the first each tick: it wins
  e.runTicks(3);
  EXPECT_DOUBLE_EQ(obj->x(), 80);
}

TEST(Tweens, ZeroTimeAndZeroDelay) {
  Engine e;
  auto obj = std::make_shared<Group>();
  int done = 0;
  e.tweens().to(obj, {.time = 0, .rotation = 45, .onComplete = [&](DisplayObject&) { ++done; }});
  e.tick();
  EXPECT_DOUBLE_EQ(obj->rotation(), 45);
  EXPECT_EQ(done, 1);
}

TEST(Tweens, CancelPauseResumeAndRemovedTargets) {
  Engine e;
  auto a = std::make_shared<Group>(), b = std::make_shared<Group>();
  // Only b joins the stage; the tween on a runs without its target having a parent.
  e.stage().insert(b);
  int done = 0;
  TweenHandle h = e.tweens().to(a, {.time = 300, .x = 300});
  e.tweens().to(b, {.time = 300, .x = 300, .onComplete = [&](DisplayObject&) { ++done; }});
  e.runTicks(3);
  e.tweens().pause(h);
  b->removeSelf();  // its tween stops without calling back
  // One second would finish both 300 ms tweens if either were still running.
  e.runTicks(30);
  EXPECT_NEAR(a->x(), 100, 1e-9);
  EXPECT_EQ(done, 0);
  e.tweens().resume(h);
  // The paused tween goes on from where it stopped: 100 ms done before the pause and 100 ms now
  // make x 200.
  e.runTicks(3);
  EXPECT_NEAR(a->x(), 200, 1e-9);
  e.tweens().cancel(h);
  e.tweens().cancel(h);
  e.runTicks(10);
  EXPECT_NEAR(a->x(), 200, 1e-9);
}

TEST(Tweens, FinishingEndsATweenAtItsEndValuesAndCallsBack) {
  Engine e;
  auto a = std::make_shared<Group>();
  e.stage().insert(a);
  int done = 0;
  const TweenHandle h =
      e.tweens().to(a, {.time = 300, .x = 300, .y = 30, .onComplete = [&](DisplayObject&) { ++done; }});
  const TweenHandle later = e.tweens().to(a, {.time = 300, .delay = 1000, .alpha = 0});
  e.runTicks(3);
  e.tweens().finish(h);
  e.tweens().finish(later);  // still in its delay: it starts and ends at once
  // No tick lies between finish() and these checks, so the end values and the callback must come
  // from the call itself.
  EXPECT_DOUBLE_EQ(a->x(), 300);
  EXPECT_DOUBLE_EQ(a->y(), 30);
  EXPECT_DOUBLE_EQ(a->alpha(), 0);
  EXPECT_EQ(done, 1);
  e.tweens().finish(h);  // ended: nothing more
  e.runTicks(10);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(e.tweens().isActive(h));
}

TEST(Tweens, EasingIsApplied) {
  Engine e;
  auto obj = std::make_shared<Group>();
  e.tweens().to(obj, {.time = 300, .easing = easing::inExpo, .xScale = 2});
  e.runTicks(3);
  // The scale goes from its default 1 to 2, so the eased fraction is simply added to 1.
  EXPECT_NEAR(obj->xScale(), 1 + easing::inExpo(1.0 / 3), 1e-9);
}

}  // namespace
