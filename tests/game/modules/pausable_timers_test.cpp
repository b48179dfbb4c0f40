/*
 * Checks that timers and tweens made through pausableTimers() keep their remaining time across a
 * pause. Each case steps its own Engine to chosen times with runTo() and compares what fired, or
 * where an object stands, with times worked out by hand. The pausableTimers() lists outlive a
 * case, so the fixture empties them before and after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.hpp"
#include "game/pausableTimers.hpp"

using namespace engine;
using game::pausableTimers;

namespace {

// Slack for rounding in the clock: if it stood at 99.9999999 instead of 100, runTo(100) would
// otherwise run one tick too many.
constexpr double kEps = 1e-6;

// The module lives for the run; every case starts and ends with it empty.
struct PausableTest : ::testing::Test {
  PausableTest() { clear(); }
  ~PausableTest() override { clear(); }
  static void clear() {
    pausableTimers().cancelAllTimers();
    pausableTimers().cancelAllTransitions();
  }
  // Runs until the clock reaches ms (times are multiples of 100, which land on ticks).
  void runTo(double ms) {
    while (e.now() < ms - kEps) e.tick();
  }
  // As a member it is built before the constructor's clear() and destroyed after the destructor's,
  // so both run while the engine exists.
  Engine e;
};

struct TimerCase {
  const char* what;
  double duration;
  int count;
  std::vector<double> pauses;  // engine times of pause calls
  double resumeAt;
  double horizon;
  std::vector<double> firings;
  bool finished;
};

class PausableTimerCases : public PausableTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(PausableTimerCases, ResumesWithTheTimeLeft) {
  const TimerCase& c = GetParam();
  // Plain timers made first fire first within a tick, so a pause due with the pausable
  // timer's own firing runs before it (its interval has run out but it has not fired yet).
  game::PausableTimerPtr timer;
  // Captured by reference because timer is still empty here; it is set below, before the first
  // tick can run a callback.
  for (double at : c.pauses) performWithDelay(at, [&](const TimerEvent&) { timer->pause(); });
  performWithDelay(c.resumeAt, [&](const TimerEvent&) { timer->resume(); });
  std::vector<double> fired;
  timer = pausableTimers().newTimer(
      c.duration, [&](const game::PausableTimerEvent&) { fired.push_back(e.now()); }, c.count);
  runTo(c.horizon);
  ASSERT_EQ(fired.size(), c.firings.size()) << c.what;
  for (size_t i = 0; i < fired.size(); ++i)
    EXPECT_NEAR(fired[i], c.firings[i], kEps) << c.what << " firing " << i;
  EXPECT_EQ(timer->shouldRemove, c.finished) << c.what;
}

// In the 3 x 300 ms row the pause at 400 leaves 200 of the second interval, so after the resume at
// 1000 it fires at 1200 and again at 1500. In the row with pauses at 200 and 400, measuring again
// at the second would leave 100 and fire at 1100 instead of 1300.
INSTANTIATE_TEST_SUITE_P(
    Table, PausableTimerCases,
    ::testing::Values(
        TimerCase{"500 ms paused at 200", 500, 1, {200}, 1000, 3000, {1300}, true},
        TimerCase{"interval run out but not fired: restarts with no delay",
                  500,
                  1,
                  {500},
                  800,
                  3000,
                  {800 + kTickMs},
                  true},
        TimerCase{"3 x 300 ms paused 100 after the first firing",
                  300,
                  3,
                  {400},
                  1000,
                  4000,
                  {300, 1200, 1500},
                  true},
        TimerCase{"endless 300 ms: the rest of the interval, then every interval",
                  300,
                  0,
                  {400},
                  1000,
                  2100,
                  {300, 1200, 1500, 1800, 2100},
                  false},
        TimerCase{"a second pause changes nothing more", 500, 1, {200, 400}, 1000, 3000, {1300}, true},
        TimerCase{
            "paused after its last firing: resume only ends it", 200, 1, {300}, 600, 2000, {200}, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PausableTest, CallbackGetsNameAndUserData) {
  std::string name;
  int data = 0;
  pausableTimers().newTimer(
      100,
      [&](const game::PausableTimerEvent& ev) {
        name = ev.name;
        data = std::any_cast<int>(ev.userData);
      },
      1, "lock", 42);
  runTo(100);
  EXPECT_EQ(name, "lock");
  EXPECT_EQ(data, 42);
}

// The first 400 of 1000 ms bring x to 40. The 600 ms left start at 1000 and cover the other 60, so
// x is 70 at 1300 and the end comes at 1600.
TEST_F(PausableTest, TweenResumesFromWhereItStoppedForTheTimeLeft) {
  auto obj = std::make_shared<Group>();
  int completions = 0;
  auto tr = pausableTimers().newTransition(
      obj, {.time = 1000, .x = 100.0, .onComplete = [&](DisplayObject&) { ++completions; }});
  runTo(400);
  tr->pause();
  EXPECT_NEAR(obj->x(), 40, 1e-6);
  runTo(700);
  tr->pause();  // paused twice: the time run stays that of the first pause
  runTo(1000);
  EXPECT_NEAR(obj->x(), 40, 1e-6);
  tr->resume();
  runTo(1300);
  EXPECT_NEAR(obj->x(), 70, 1e-6);
  runTo(1600 - 100);
  EXPECT_EQ(completions, 0);
  runTo(1600);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(obj->x(), 100, 1e-6);
  EXPECT_TRUE(tr->shouldRemove);
  runTo(3000);
  EXPECT_EQ(completions, 1);
}

TEST_F(PausableTest, CompletedTweenPausedAndResumedStartsNothing) {
  auto obj = std::make_shared<Group>();
  int completions = 0;
  auto tr = pausableTimers().newTransition(
      obj, {.time = 300, .x = 50.0, .onComplete = [&](DisplayObject&) { ++completions; }});
  runTo(400);
  ASSERT_EQ(completions, 1);
  tr->pause();
  tr->resume();
  EXPECT_EQ(e.tweens().activeCount(), 0u);
  // Moves the object off its end value, so a tween started by mistake would show as x leaving 0.
  obj->setX(0);
  runTo(1000);
  EXPECT_EQ(obj->x(), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(PausableTest, TweenOfARemovedObjectIsDroppedOnResume) {
  auto parent = std::make_shared<Group>();
  auto obj = std::make_shared<Group>();
  parent->insert(obj);
  auto tr = pausableTimers().newTransition(obj, {.time = 1000, .x = 100.0});
  runTo(300);
  tr->pause();
  obj->removeSelf();
  tr->resume();
  EXPECT_TRUE(tr->shouldRemove);
  EXPECT_EQ(e.tweens().activeCount(), 0u);
}

TEST_F(PausableTest, ListOperations) {
  auto& m = pausableTimers();
  int fired = 0;
  auto a = m.newTimer(300, [&] { ++fired; });
  auto b = m.newTimer(300, [&] { ++fired; });
  auto c = m.newTimer(300, [&] { ++fired; });
  b->cancel();
  m.pauseAllTimers();  // drops the cancelled one, pauses the rest
  EXPECT_EQ(m.timers().size(), 2u);
  EXPECT_TRUE(a->paused && c->paused);
  runTo(1000);
  EXPECT_EQ(fired, 0);
  m.cleanTimersAndTransitions();  // paused timers stay
  EXPECT_EQ(m.timers().size(), 2u);
  // Paused at time 0, both still have their full 300 ms, so resuming at 1000 makes them fire at
  // 1300.
  m.resumeAllTimers();
  runTo(1300);
  EXPECT_EQ(fired, 2);
  m.cleanTimersAndTransitions();  // both finished
  EXPECT_TRUE(m.timers().empty());

  auto obj = std::make_shared<Group>();
  auto t1 = m.newTimer(
      100, [&] { ++fired; }, 0);
  auto tw = m.newTransition(obj, {.time = 500, .x = 10.0});
  // Cancelled before a tick has run: otherwise the endless timer would raise fired every 100 ms
  // and the tween would take x to 10.
  m.cancelAllTimers();
  m.cancelAllTransitions();
  EXPECT_TRUE(m.timers().empty());
  EXPECT_TRUE(m.transitions().empty());
  EXPECT_TRUE(t1->shouldRemove && tw->shouldRemove);
  runTo(3000);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(obj->x(), 0);
  EXPECT_EQ(e.timers().activeCount(), 0u);
  EXPECT_EQ(e.tweens().activeCount(), 0u);
}

// Half of the 600 ms has run at the pause, so y waits at 30; resumed at 900, the rest ends at
// 1200.
TEST_F(PausableTest, PauseAllAndResumeAllCoverTweensToo) {
  auto& m = pausableTimers();
  auto obj = std::make_shared<Group>();
  auto tr = m.newTransition(obj, {.time = 600, .y = 60.0});
  runTo(300);
  m.pauseAllTransitions();
  runTo(900);
  EXPECT_NEAR(obj->y(), 30, 1e-6);
  m.resumeAllTransitions();
  runTo(1200);
  EXPECT_NEAR(obj->y(), 60, 1e-6);
  EXPECT_TRUE(tr->shouldRemove);
}

}  // namespace
