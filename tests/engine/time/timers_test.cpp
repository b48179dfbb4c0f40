/*
 * Checks when timers fire, how their handles behave, and how a scope ends the work started inside
 * it; a last test covers the seeded random generator. Callbacks record the tick number or bump a
 * counter, and the tests then advance a fresh Engine by a known number of ticks. Expected ticks
 * follow from 30 ticks a second: a due time lands on the first tick at or after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.hpp"

using namespace engine;

namespace {

// Ticks fall every 33.33 ms: tick n is at n * 1000 / 30.
struct Fired {
  std::vector<std::pair<int64_t, int>> at;  // (tick, count)
};

TEST(Timers, FireAtTheFirstTickThatReachesTheirDueTime) {
  struct Case {
    double delay;
    int iterations;
    std::vector<int64_t> ticks;
  };
  const Case cases[] = {
      {0, 1, {1}},          // no delay: the next tick
      {33.3334, 1, {2}},    // just past tick 1
      {100, 1, {3}},        // exactly tick 3
      {100, 3, {3, 6, 9}},  // repeats count from the due time, not from when they fired
      {50, 2, {2, 3}},      // 50 -> tick 2 (66.7), 100 -> tick 3
  };
  for (const auto& c : cases) {
    Engine e;
    Fired f;
    e.timers().performWithDelay(
        c.delay,
        [&](const TimerEvent& ev) {
          f.at.push_back({e.frame(), ev.count});
        },
        c.iterations);
    // Twelve ticks are 400 ms, beyond the last expected firing at tick 9, so a surplus firing
    // would show in the size check.
    e.runTicks(12);
    // Fatal on mismatch, because the loop below indexes the recorded firings by the expected
    // count.
    ASSERT_EQ(f.at.size(), c.ticks.size()) << "delay " << c.delay;
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      EXPECT_EQ(f.at[i].first, c.ticks[i]) << "delay " << c.delay << " firing " << i;
      EXPECT_EQ(f.at[i].second, static_cast<int>(i) + 1);
    }
  }
}

TEST(Timers, EndlessUntilCancelledAndCancellingAnEndedHandleIsHarmless) {
  Engine e;
  int n = 0;
  // An iteration count of 0 means endless: due at 100, 200 and so on up to 1000 ms gives the 10
  // firings.
  TimerHandle h = e.timers().performWithDelay(
      100, [&](const TimerEvent&) { ++n; }, 0);
  e.runTicks(30);  // one second: 10 firings
  EXPECT_EQ(n, 10);
  e.timers().cancel(h);
  e.runTicks(30);
  EXPECT_EQ(n, 10);
  e.timers().cancel(h);  // again: nothing happens

  TimerHandle once = e.timers().performWithDelay(0, [&](const TimerEvent&) { ++n; });
  e.tick();
  EXPECT_FALSE(e.timers().isActive(once));
  e.timers().cancel(once);
  e.timers().pause(once);
  e.timers().resume(once);
  EXPECT_EQ(n, 11);
}

TEST(Timers, DueTogetherFireByDueTimeThenCreationOrder) {
  Engine e;
  std::vector<int> order;
  // Created first but due last, so it must run third; the two 50 ms timers tie and fall back to
  // creation order.
  e.timers().performWithDelay(60, [&](const TimerEvent&) { order.push_back(3); });
  e.timers().performWithDelay(50, [&](const TimerEvent&) { order.push_back(1); });
  e.timers().performWithDelay(50, [&](const TimerEvent&) { order.push_back(2); });
  e.runTicks(2);  // all due by tick 2 (66.7 ms)
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Timers, PauseKeepsTheTimeLeft) {
  Engine e;
  int64_t firedAt = -1;
  TimerHandle h = e.timers().performWithDelay(500, [&](const TimerEvent&) { firedAt = e.frame(); });
  e.runTicks(6);  // 200 ms gone, 300 left
  e.timers().pause(h);
  EXPECT_NEAR(e.timers().timeLeft(h), 300, 1e-6);
  // Two seconds pass, far more than the 300 ms left, so a pause that kept counting would fire
  // here.
  e.runTicks(60);
  EXPECT_EQ(firedAt, -1);
  e.timers().resume(h);  // at tick 66: due at 2200 + 300 ms = tick 75
  e.runTicks(20);
  EXPECT_EQ(firedAt, 75);
}

TEST(Timers, ACallbackMayCancelAnotherDueTimerOrStartANewOne) {
  Engine e;
  int b = 0, c = 0;
  // Filled in after the first timer is made, hence the capture by reference. Both timers are due
  // at tick 1, and the one due at 10 ms runs before the one due at 20 ms, in time to cancel it.
  TimerHandle hb;
  e.timers().performWithDelay(10, [&](const TimerEvent&) {
    e.timers().cancel(hb);
    e.timers().performWithDelay(0, [&](const TimerEvent&) { ++c; });
  });
  hb = e.timers().performWithDelay(20, [&](const TimerEvent&) { ++b; });
  e.tick();
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);  // made during the update: waits for the next tick
  e.tick();
  EXPECT_EQ(c, 1);
}

TEST(Scope, EndingAScopeCancelsWhatWasStartedInIt) {
  Engine e;
  int fired = 0, frames = 0;
  auto obj = std::make_shared<Group>();
  {
    Scope scope;
    {
      // While this guard lives, new timers, tweens and listeners belong to the scope.
      Scope::Enter in(&scope);
      e.timers().performWithDelay(100, [&](const TimerEvent&) { ++fired; });
      e.tweens().to(obj, {.time = 1000, .x = 100});
      e.addEnterFrame([&](const FrameEvent&) { ++frames; });
    }
    e.timers().performWithDelay(100, [&](const TimerEvent&) { ++fired; });  // outside the scope
    e.tick();
    EXPECT_EQ(scope.liveCount(), 2u);
  }
  // Long enough for the timer and the tween to finish if they were still alive. Only the timer
  // made outside fires, and x stays at the one tick of movement it had: 100 * 33.3 / 1000, about
  // 3.3.
  e.runTicks(40);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(frames, 1);
  EXPECT_LT(obj->x(), 10);
}

TEST(Random, SameSeedSameSequenceAndRangesInclusive) {
  // Equal seeds, drawn in step, so one extra draw on either side would break the match.
  Random a(42), b(42);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    const auto v = a.range(3, 7);
    EXPECT_EQ(v, b.range(3, 7));
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
    sawLo |= v == 3;
    sawHi |= v == 7;
  }
  EXPECT_TRUE(sawLo && sawHi);
  const double f = a.fraction();
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

}  // namespace
