/*
 * Runs callbacks on virtual time from an ordered map. performWithDelay stores a due time relative
 * to now_, and update sets now_, collects the due ids, sorts them and fires each after looking its
 * id up again. That second lookup lets a callback cancel, pause or add timers without breaking the
 * loop.
 */
#include "engine/time/Timers.hpp"

#include <algorithm>
#include <vector>

#include "engine/time/Clock.hpp"
#include "engine/time/Scope.hpp"

namespace engine {

TimerHandle Timers::performWithDelay(double delayMs, TimerFn fn, int iterations) {
  Timer t;
  t.delay = std::max(0.0, delayMs);
  t.due = now_ + t.delay;
  t.iterations = std::max(0, iterations);
  t.fn = Scope::bind(std::move(fn));
  const TimerHandle h{next_++};
  timers_.emplace(h.id, std::move(t));
  if (Scope* s = Scope::current()) s->track(h);
  return h;
}

void Timers::cancel(TimerHandle h) { timers_.erase(h.id); }

void Timers::pause(TimerHandle h) {
  auto it = timers_.find(h.id);
  if (it == timers_.end() || it->second.paused) return;
  it->second.paused = true;
  it->second.left = std::max(0.0, it->second.due - now_);
}

void Timers::resume(TimerHandle h) {
  auto it = timers_.find(h.id);
  if (it == timers_.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.due = now_ + it->second.left;
}

bool Timers::isActive(TimerHandle h) const { return timers_.count(h.id) != 0; }

bool Timers::isPaused(TimerHandle h) const {
  auto it = timers_.find(h.id);
  return it != timers_.end() && it->second.paused;
}

double Timers::timeLeft(TimerHandle h) const {
  auto it = timers_.find(h.id);
  if (it == timers_.end()) return 0;
  return it->second.paused ? it->second.left : std::max(0.0, it->second.due - now_);
}

void Timers::update(double nowMs) {
  now_ = nowMs;
  // Only timers that exist now and are due take part; those made by callbacks wait a tick.
  std::vector<std::pair<double, uint64_t>> due;
  for (const auto& [id, t] : timers_)
    if (!t.paused && t.due <= now_ + kTimeEpsilon) due.emplace_back(t.due, id);
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = timers_.find(id);
    if (it == timers_.end() || it->second.paused) continue;  // cancelled or paused by an earlier one
    Timer& t = it->second;
    ++t.count;
    const bool last = t.iterations != 0 && t.count >= t.iterations;
    TimerEvent ev{t.count, TimerHandle{id}};
    // Copied or moved out because the callback may cancel its own timer, which destroys t.fn.
    TimerFn fn = last ? std::move(t.fn) : t.fn;
    // A last firing ends the timer before its callback runs, so isActive is already false there.
    // Otherwise a 50 ms repeat due at 50 fires at tick time 66.7 and is next due at 100, not
    // 116.7; a zero delay waits one tick.
    if (last) {
      timers_.erase(it);
    } else {
      // The next firing counts from when this one was due, so repeats do not drift.
      t.due = t.delay > 0 ? t.due + t.delay : now_ + kTickMs;
    }
    if (fn) fn(ev);
  }
}

void Timers::cancelAll() { timers_.clear(); }

}  // namespace engine
