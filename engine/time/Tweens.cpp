/*
 * Moves display object properties from start to end values as virtual time passes. to() stores the
 * tween, begin() reads the start values from the target, and update() turns elapsed time into an
 * eased fraction that apply() writes back. The target is held weakly, so a tween does not keep its
 * object alive, and update() drops the tween once the object is gone or removed.
 */
#include "engine/time/Tweens.hpp"

#include <algorithm>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scope.hpp"

namespace engine {

TweenHandle Tweens::to(const std::shared_ptr<DisplayObject>& target, TweenParams p) {
  if (!target) return {};
  Tween t;
  t.target = target;
  t.raw = target.get();
  t.p = std::move(p);
  t.p.onComplete = Scope::bind(std::move(t.p.onComplete));
  t.p.time = std::max(0.0, t.p.time);
  t.p.delay = std::max(0.0, t.p.delay);
  t.start = now_;
  if (t.p.delay <= 0) begin(t, *target);
  const TweenHandle h{next_++};
  tweens_.emplace(h.id, std::move(t));
  if (Scope* s = Scope::current()) s->track(h);
  return h;
}

void Tweens::begin(Tween& t, DisplayObject& o) {
  t.started = true;
  auto set = [](Prop& pr, const std::optional<double>& to, double from) {
    if (to) pr = {from, *to, true};
  };
  set(t.x, t.p.x, o.x());
  set(t.y, t.p.y, o.y());
  set(t.xs, t.p.xScale, o.xScale());
  set(t.ys, t.p.yScale, o.yScale());
  set(t.a, t.p.alpha, o.alpha());
  set(t.r, t.p.rotation, o.rotation());
}

void Tweens::apply(Tween& t, DisplayObject& o, double f) {
  auto lerp = [f](const Prop& pr) { return pr.from + (pr.to - pr.from) * f; };
  // One call moves both axes, so the object is not left between calls with a new x and an old y.
  if (t.x.on && t.y.on)
    o.setPosition(lerp(t.x), lerp(t.y));
  else if (t.x.on)
    o.setX(lerp(t.x));
  else if (t.y.on)
    o.setY(lerp(t.y));
  if (t.xs.on) o.setXScale(lerp(t.xs));
  if (t.ys.on) o.setYScale(lerp(t.ys));
  if (t.a.on) o.setAlpha(lerp(t.a));
  if (t.r.on) o.setRotation(lerp(t.r));
}

void Tweens::cancel(TweenHandle h) { tweens_.erase(h.id); }

void Tweens::finish(TweenHandle h) {
  auto it = tweens_.find(h.id);
  if (it == tweens_.end()) return;
  // Taken out of the map first, so the completion may start or cancel tweens, this one included.
  Tween t = std::move(it->second);
  tweens_.erase(it);
  auto obj = t.target.lock();
  if (!obj || obj->isRemoved()) return;
  if (!t.started) begin(t, *obj);
  apply(t, *obj, 1.0);
  if (t.p.onComplete) t.p.onComplete(*obj);
}

void Tweens::pause(TweenHandle h) {
  auto it = tweens_.find(h.id);
  if (it == tweens_.end() || it->second.paused) return;
  it->second.paused = true;
  it->second.pausedAt = now_;
}

void Tweens::resume(TweenHandle h) {
  auto it = tweens_.find(h.id);
  if (it == tweens_.end() || !it->second.paused) return;
  it->second.paused = false;
  // Time spent paused is later subtracted from the elapsed time, so the tween continues where it
  // stopped.
  it->second.pausedTotal += now_ - it->second.pausedAt;
}

bool Tweens::isActive(TweenHandle h) const { return tweens_.count(h.id) != 0; }

void Tweens::cancelFor(const DisplayObject* target) {
  std::erase_if(tweens_, [&](const auto& kv) { return kv.second.raw == target; });
}

void Tweens::cancelAll() { tweens_.clear(); }

void Tweens::update(double nowMs) {
  now_ = nowMs;
  std::vector<uint64_t> ids;
  ids.reserve(tweens_.size());
  // Works from a snapshot of ids: completions may erase tweens, and those they add are first moved
  // by the next update.
  for (const auto& kv : tweens_) ids.push_back(kv.first);
  for (uint64_t id : ids) {
    auto it = tweens_.find(id);
    if (it == tweens_.end()) continue;
    Tween& t = it->second;
    auto obj = t.target.lock();
    if (!obj || obj->isRemoved()) {
      tweens_.erase(it);
      continue;
    }
    if (t.paused) continue;
    // With start 0, delay 100, a finished pause of 200 ms and now_ at 500, elapsed is 200, and a
    // time of 500 gives f = 0.4. Negative means still in the delay.
    const double elapsed = now_ - t.start - t.pausedTotal - t.p.delay;
    if (elapsed < -kTimeEpsilon) continue;
    if (!t.started) begin(t, *obj);
    double f = t.p.time > 0 ? std::clamp(elapsed / t.p.time, 0.0, 1.0) : 1.0;
    const bool done = f >= 1.0 - 1e-9;
    // The last step is exactly 1, whatever the easing returns.
    const double eased = done ? 1.0 : (t.p.easing ? t.p.easing(f) : f);
    apply(t, *obj, eased);
    if (done) {
      auto onComplete = std::move(t.p.onComplete);
      tweens_.erase(it);
      if (onComplete) onComplete(*obj);
    }
  }
}

}  // namespace engine
