/*
 * Runs timers and tweens on the engine's own while keeping enough bookkeeping to stop them and
 * carry on later. A pause cancels the engine timer or tween and stores how far it had got; a
 * resume starts a new one for what is left. The module's lists hold the entries by shared pointer
 * and the engine callbacks hold weak ones, so a dropped entry is not kept alive by its engine
 * timer. Finishing or cancelling just sets shouldRemove; the list operations take the entry out
 * later.
 */
#include "game/pausableTimers.hpp"

#include <algorithm>

namespace game {

namespace {

double now() { return engine::Engine::get().now(); }
double moduleSpeed() { return pausableTimers().speed; }

}  // namespace

PausableTimers& pausableTimers() {
  static PausableTimers module;
  return module;
}

// ---- timers ----

void PausableTimer::startEngineTimer(double delayMs, int iterations) {
  // weak_from_this needs an owning shared_ptr, which newTimer provides through make_shared.
  std::weak_ptr<PausableTimer> weak = weak_from_this();
  t = engine::performWithDelay(
      delayMs,
      [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) self->fire();
      },
      iterations);
}

void PausableTimer::fire() {
  // A timer made without a callback ends itself at its first firing.
  if (!callback) {
    cancel();
    return;
  }
  PausableTimerEvent ev{this, name, userData};
  // Keep the callback alive while it runs: it may cancel its own timer.
  PausableTimerFn fn = callback;
  fn(ev);
  // Endless timers are not counted, so counter stays 0 for them.
  if (!isInfinite) {
    ++counter;
    if (counter >= count) cancel();
  }
  // Set after the callback has run, so a later pause measures from here against a full interval.
  remainingTime = duration;
  intervalStartTime = now();
}

void PausableTimer::pause() {
  engine::cancelTimer(t);
  t = {};
  // A second pause must not subtract again: remainingTime already excludes the time run, and
  // pausingTime keeps the first pause.
  if (paused) return;
  paused = true;
  pausingTime = now();
  remainingTime = std::max(0.0, remainingTime - (pausingTime - intervalStartTime));
}

void PausableTimer::resume() {
  if (!paused) return;
  paused = false;
  if (shouldRemove) return;  // cancelled while paused: nothing to run
  if (!isInfinite && counter >= count) {
    cancel();
    return;
  }
  // At speed 1, a timer of 500 ms and count 3 paused 200 ms into its second interval has counter 1
  // and 300 ms left. It fires after 300 ms, counter becomes 2, and one more firing follows at 500
  // ms.
  intervalStartTime = now();
  const double s = moduleSpeed();
  std::weak_ptr<PausableTimer> weak = weak_from_this();
  // First the rest of the interrupted interval, then the remaining firings at the full interval.
  t = engine::performWithDelay(remainingTime * s, [weak](const engine::TimerEvent&) {
    auto self = weak.lock();
    if (!self) return;
    self->fire();
    // The callback may have cancelled or paused this timer, or the count may be reached; starting
    // the repeats then would revive it.
    if (self->shouldRemove || self->paused) return;
    const double s2 = moduleSpeed();
    if (self->isInfinite) {
      self->startEngineTimer(self->duration * s2, 0);
    } else {
      const int n = self->count - self->counter;
      if (n <= 0) {
        self->cancel();
        return;
      }
      self->startEngineTimer(self->duration * s2, n);
    }
    self->speed = s2;
  });
  speed = s;
}

void PausableTimer::cancel() {
  engine::cancelTimer(t);
  t = {};
  shouldRemove = true;
  callback = nullptr;
}

PausableTimerPtr PausableTimers::newTimer(double durationMs, PausableTimerFn callback, int count,
                                          std::string name, std::any userData) {
  auto timer = std::make_shared<PausableTimer>();
  timer->speed = speed;
  timer->start = now();
  timer->intervalStartTime = timer->start;
  timer->duration = durationMs;
  timer->remainingTime = durationMs;
  timer->callback = std::move(callback);
  // A negative count becomes 0 and so makes an endless timer.
  timer->count = std::max(0, count);
  timer->isInfinite = timer->count == 0;
  timer->name = std::move(name);
  timer->userData = std::move(userData);
  timer->startEngineTimer(durationMs * speed, timer->count);
  timers_.push_back(timer);
  return timer;
}

// ---- transitions ----

void PausableTransition::pause() {
  if (elapsed) return;  // already paused: the first pause keeps the time run
  if (!t) {
    cancel();
    return;
  }
  // Includes any time spent in the delay; dividing by speed gives unscaled ms, comparable with the
  // original time and delay.
  elapsed = (now() - start) / speed;
  engine::cancelTween(t);
  t = {};
}

void PausableTransition::resume() {
  if (!elapsed || shouldRemove) return;
  auto obj = target.lock();
  if (!obj || obj->isRemoved()) {
    // Its object is gone: there is nothing left to move.
    cancel();
    return;
  }
  const double s = moduleSpeed();
  const double run = *elapsed;
  // Time spent in a delay counts against the delay first, then against the tween.
  const double delayLeft = std::max(0.0, originalDelay_ - run);
  const double timeRun = std::max(0.0, run - originalDelay_);
  params.delay = delayLeft * s;
  params.time = std::max(0.0, originalTime - timeRun) * s;
  t = engine::transitionTo(obj, params);
  // Backdated by the time already run, so the next pause again measures from the original
  // beginning and not from this resume.
  start = now() - run * s;
  speed = s;
  elapsed.reset();
}

void PausableTransition::cancel() {
  engine::cancelTween(t);
  t = {};
  shouldRemove = true;
}

PausableTransitionPtr PausableTimers::newTransition(const std::shared_ptr<engine::DisplayObject>& target,
                                                    engine::TweenParams p) {
  auto tr = std::make_shared<PausableTransition>();
  tr->originalTime = p.time;
  tr->originalDelay_ = p.delay;
  // Taken out before p is moved into params, whose onComplete is replaced by the wrapper below.
  tr->userComplete_ = std::move(p.onComplete);
  tr->params = std::move(p);
  // The wrapper is stored in the transition's own params; a strong pointer there would form a
  // cycle and keep it alive for good.
  std::weak_ptr<PausableTransition> weak = tr;
  tr->params.onComplete = [weak](engine::DisplayObject& obj) {
    auto self = weak.lock();
    if (!self) return;
    if (self->userComplete_) {
      auto fn = self->userComplete_;
      fn(obj);
    }
    self->cancel();
  };
  tr->params.time = tr->originalTime * speed;
  tr->params.delay = tr->originalDelay_ * speed;
  tr->target = target;
  tr->t = engine::transitionTo(target, tr->params);
  tr->start = now();
  tr->speed = speed;
  transitions_.push_back(tr);
  return tr;
}

// ---- list operations ----

namespace {

template <class T, class Fn>
void walk(std::vector<std::shared_ptr<T>>& list, Fn fn) {
  // Going backwards, an erase shifts just the entries already visited. The bounds test and the
  // shared copy in entry guard against fn shrinking the list.
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    auto entry = list[i];
    if (entry->shouldRemove) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    fn(*entry);
  }
}

template <class T>
void cancelAll(std::vector<std::shared_ptr<T>>& list) {
  // The list is emptied before the first cancel, so an entry added meanwhile lands in the fresh
  // list and is not cancelled here.
  auto taken = std::move(list);
  list.clear();
  for (size_t i = taken.size(); i-- > 0;) taken[i]->cancel();
}

template <class T>
void dropMarked(std::vector<std::shared_ptr<T>>& list) {
  std::erase_if(list, [](const std::shared_ptr<T>& e) { return e->shouldRemove; });
}

}  // namespace

void PausableTimers::pauseAllTimers() {
  walk(timers_, [](PausableTimer& t) { t.pause(); });
}
// Entries that are not paused ignore the resume, so a timer started during the pause keeps its own
// timing.
void PausableTimers::resumeAllTimers() {
  walk(timers_, [](PausableTimer& t) { t.resume(); });
}
void PausableTimers::cancelAllTimers() { cancelAll(timers_); }
void PausableTimers::pauseAllTransitions() {
  walk(transitions_, [](PausableTransition& t) { t.pause(); });
}
void PausableTimers::resumeAllTransitions() {
  walk(transitions_, [](PausableTransition& t) { t.resume(); });
}
void PausableTimers::cancelAllTransitions() { cancelAll(transitions_); }

void PausableTimers::cleanTimersAndTransitions() {
  dropMarked(timers_);
  dropMarked(transitions_);
}

}  // namespace game
