/*
 * Drives whole ticks by hand and checks the order of work inside one, the virtual clock, and
 * dispatch that survives a listener removing itself. Callbacks write into locals captured by
 * reference, and time moves only through tick() and runTicks(), so nothing waits for real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"

using namespace engine;

namespace {

// Within one tick: input, timers, tweens, frame listeners, then the facilities' steps.
TEST(Tick, RunsItsWorkInTheFixedOrder) {
  Engine e;
  std::vector<std::string> log;
  auto obj = std::make_shared<Group>();
  e.input().addKeyListener([&](const KeyEvent&) {
    log.push_back("input");
    return true;
  });
  e.timers().performWithDelay(0, [&](const TimerEvent&) { log.push_back("timer"); });
  e.tweens().to(obj, {.time = 0, .x = 1, .onComplete = [&](DisplayObject&) { log.push_back("tween"); }});
  e.addEnterFrame([&](const FrameEvent&) { log.push_back("frame"); });
  const char* names[] = {"physics", "deferred", "sync", "sprites", "audio"};
  // Hooks go in from the last step to the first, so the expected log appears only if the engine
  // orders them by step and not by registration.
  for (int s = static_cast<int>(TickStep::Count) - 1; s >= 0; --s)
    e.addStepHook(static_cast<TickStep>(s), [&, s] { log.push_back(names[s]); });
  e.input().queueKey("back", KeyPhase::Up);
  e.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "tween", "frame", "physics", "deferred", "sync",
                                           "sprites", "audio"}));
  EXPECT_EQ(e.frame(), 1);
  EXPECT_NEAR(e.now(), 1000.0 / 30, 1e-9);
}

TEST(Tick, ClockIsVirtualAndDoesNotDrift) {
  Engine e;
  e.runTicks(30 * 60 * 10);  // ten minutes of play
  EXPECT_DOUBLE_EQ(e.now(), 600000.0);
}

TEST(Tick, FrameListenersMayRemoveThemselvesDuringDispatch) {
  Engine e;
  int a = 0, b = 0;
  // Captured by reference because the token is assigned only after the listener has been
  // registered.
  ListenerToken ta;
  ta = e.addEnterFrame([&](const FrameEvent&) {
    ++a;
    e.removeEnterFrame(ta);
  });
  e.addEnterFrame([&](const FrameEvent&) { ++b; });
  e.runTicks(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

}  // namespace
