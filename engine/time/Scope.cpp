/*
 * Holds the one current-scope pointer and undoes what each scope recorded. Handles are checked and
 * cancelled through the Engine instance; without one, cancelling just forgets them.
 */
#include "engine/time/Scope.hpp"

#include <algorithm>

#include "engine/Engine.hpp"

namespace engine {

namespace {
Scope* g_current = nullptr;
}

Scope* Scope::current() { return g_current; }
void Scope::setCurrent(Scope* s) { g_current = s; }

Scope::Within::Within(const Ref& owner) {
  Scope* s = resolve(owner);
  if (!s) return;
  entered_ = true;
  hadPrev_ = current() != nullptr;
  // Kept as a weak Ref, so a previous scope destroyed meanwhile resolves to null instead of
  // dangling.
  if (hadPrev_) prev_ = current()->ref();
  setCurrent(s);
}

Scope::Within::~Within() {
  if (entered_) setCurrent(hadPrev_ ? resolve(prev_) : nullptr);
}

void Scope::track(TimerHandle h) {
  timers_.push_back(h);
  // The 257th entry triggers a sweep of both lists; while all still run, every further call sweeps
  // again.
  if (timers_.size() > 256) prune();
}

void Scope::track(TweenHandle h) {
  tweens_.push_back(h);
  if (tweens_.size() > 256) prune();
}

void Scope::prune() {
  Engine* e = Engine::instance();
  if (!e) return;
  std::erase_if(timers_, [&](TimerHandle h) { return !e->timers().isActive(h); });
  std::erase_if(tweens_, [&](TweenHandle h) { return !e->tweens().isActive(h); });
}

void Scope::cancelTimers() {
  if (Engine* e = Engine::instance()) {
    for (auto h : timers_) e->timers().cancel(h);
    for (auto h : tweens_) e->tweens().cancel(h);
  }
  timers_.clear();
  tweens_.clear();
}

void Scope::end() {
  if (g_current == this) g_current = nullptr;
  cancelTimers();
  // Moved out first, so a cleanup calling onEnd fills a fresh list, left for the next end, without
  // disturbing this loop.
  auto cleanups = std::move(cleanups_);
  cleanups_.clear();
  for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it)
    if (*it) (*it)();
}

size_t Scope::liveCount() const {
  Engine* e = Engine::instance();
  if (!e) return 0;
  size_t n = 0;
  for (auto h : timers_) n += e->timers().isActive(h);
  for (auto h : tweens_) n += e->tweens().isActive(h);
  return n;
}

}  // namespace engine
