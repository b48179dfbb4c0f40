#pragma once
#include <functional>
#include <map>

#include "engine/time/Handle.hpp"

namespace engine {

struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this call included
  TimerHandle source;
};
using TimerFn = std::function<void(const TimerEvent&)>;

// Timers on the virtual clock. A timer fires at the first tick whose time reaches its due time;
// due timers fire by due time, then by creation order, at most once per tick each.
class Timers {
 public:
  // iterations: 1 = once, n = n times, 0 = until cancelled.
  TimerHandle performWithDelay(double delayMs, TimerFn fn, int iterations = 1);
  // Harmless on a finished or already cancelled handle.
  void cancel(TimerHandle h);
  // Pause keeps the time left; resume counts it again from now.
  void pause(TimerHandle h);
  void resume(TimerHandle h);
  bool isActive(TimerHandle h) const;
  bool isPaused(TimerHandle h) const;
  // Time left until it fires next (ms), or 0 for an ended handle.
  double timeLeft(TimerHandle h) const;

  void setNow(double nowMs) { now_ = nowMs; }
  double now() const { return now_; }
  void update(double nowMs);
  void cancelAll();
  size_t activeCount() const { return timers_.size(); }

 private:
  struct Timer {
    double delay = 0, due = 0, left = 0;
    int iterations = 1, count = 0;
    bool paused = false;
    TimerFn fn;
  };
  std::map<uint64_t, Timer> timers_;  // keyed by creation order
  uint64_t next_ = 1;
  double now_ = 0;
};

}  // namespace engine
