#pragma once
// Timers and tweens that stop with the game. The play scene starts through this module every
// timer and tween that must hold still while the game is paused (animation locks, slides,
// climbs, vent trips, the window-washer platform); a pause keeps the time each one had left and
// a resume carries on from there. Plain engine timers and tweens keep running through a pause.
//
// The module lives for the whole run (pausableTimers()); its two lists keep every timer and
// tween made until a list operation drops the finished or cancelled ones. Both play scenes
// cancel everything here when they are left, so nothing of one visit runs in the next.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace game {

class PausableTimer;

// What a pausable timer's callback is told on each firing.
struct PausableTimerEvent {
  PausableTimer* timer = nullptr;
  std::string name;
  std::any userData;
};
using PausableTimerFn = std::function<void(const PausableTimerEvent&)>;

class PausableTimer : public std::enable_shared_from_this<PausableTimer> {
 public:
  void pause();
  void resume();
  void cancel();

  double speed = 1;          // the module's speed when made or last resumed
  double start = 0;          // engine time (ms) at creation
  double duration = 0;       // interval in ms
  PausableTimerFn callback;  // cleared by cancel
  int count = 1;             // firings wanted; 0 = endless
  int counter = 0;           // firings so far
  bool isInfinite = false;
  std::string name;
  std::any userData;
  bool shouldRemove = false;  // cancelled or finished: the lists drop it
  bool paused = false;
  double intervalStartTime = 0;  // engine time at which the current interval began
  double remainingTime = 0;      // ms left of the current interval, kept while paused
  double pausingTime = 0;        // engine time of the last pause
  engine::TimerHandle t;         // the engine timer now running for it

 private:
  friend class PausableTimers;
  void fire();
  void startEngineTimer(double delayMs, int iterations);
};

class PausableTransition : public std::enable_shared_from_this<PausableTransition> {
 public:
  void pause();
  void resume();
  void cancel();
  bool isPaused() const { return elapsed.has_value(); }

  double originalTime = 0;     // requested time in ms
  engine::TweenParams params;  // the caller's, with the completion wrapped and the time scaled
  double start = 0;            // engine time at which the tween (as if never paused) began
  double speed = 1;
  std::optional<double> elapsed;  // unscaled ms run when paused; cleared on resume
  bool shouldRemove = false;      // cancelled or completed
  engine::TweenHandle t;          // the engine tween now running for it
  std::weak_ptr<engine::DisplayObject> target;

 private:
  friend class PausableTimers;
  std::function<void(engine::DisplayObject&)> userComplete_;
  double originalDelay_ = 0;
};

using PausableTimerPtr = std::shared_ptr<PausableTimer>;
using PausableTransitionPtr = std::shared_ptr<PausableTransition>;

class PausableTimers {
 public:
  // A time factor for everything started here; nothing in the game changes it.
  double speed = 1;

  // count: 1 = once, n = n times, 0 = endless.
  PausableTimerPtr newTimer(double durationMs, PausableTimerFn callback, int count = 1, std::string name = {},
                            std::any userData = {});
  PausableTimerPtr newTimer(double durationMs, std::function<void()> callback, int count = 1) {
    return newTimer(
        durationMs,
        [cb = std::move(callback)](const PausableTimerEvent&) {
          if (cb) cb();
        },
        count);
  }
  PausableTransitionPtr newTransition(const std::shared_ptr<engine::DisplayObject>& target,
                                      engine::TweenParams params);

  // Each walks its list from the newest entry back, dropping those marked for removal.
  void pauseAllTimers();
  void resumeAllTimers();
  void cancelAllTimers();  // cancels and drops every timer: the list ends empty
  void pauseAllTransitions();
  void resumeAllTransitions();
  void cancelAllTransitions();
  // Drops finished and cancelled entries of both lists; running and paused ones stay.
  void cleanTimersAndTransitions();

  const std::vector<PausableTimerPtr>& timers() const { return timers_; }
  const std::vector<PausableTransitionPtr>& transitions() const { return transitions_; }

 private:
  std::vector<PausableTimerPtr> timers_;
  std::vector<PausableTransitionPtr> transitions_;
};

// The one module of the run.
PausableTimers& pausableTimers();

}  // namespace game
