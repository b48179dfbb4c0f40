/*
 * Advances the game by fixed ticks and draws it, with one engine at a time reachable through a
 * global pointer. A tick derives the time from its frame number, then passes it to input, timers,
 * tweens, frame listeners and step hooks in that order. Drawing is separate, so ticks can run
 * without it.
 */
#include "engine/Engine.hpp"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/display/Renderer.hpp"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::instance() { return g_engine; }

Engine& Engine::get() {
  if (!g_engine) {
    std::fprintf(stderr, "engine: no engine is running\n");
    std::abort();
  }
  return *g_engine;
}

Engine::Engine(EngineConfig cfg)
    : display_(cfg.contentWidth, cfg.contentHeight),
      random_(cfg.seed),
      stage_(std::make_shared<Group>()),
      overlay_(std::make_shared<Group>()) {
  assert(!g_engine && "one engine at a time");
  g_engine = this;
  display_.setResourcesDir(cfg.resourcesDir);
  stage_->name = "stage";
  overlay_->name = "overlay";
}

Engine::~Engine() {
  // Nothing scheduled may run against a half-destroyed engine.
  timers_.cancelAll();
  tweens_.cancelAll();
  Scope::setCurrent(nullptr);
  overlay_->removeAll();
  stage_->removeAll();
  // Cleared last, so that code run by the removals above can still reach the engine.
  g_engine = nullptr;
}

ListenerToken Engine::addEnterFrame(std::function<void(const FrameEvent&)> fn) {
  const ListenerToken t = enterFrame_.add(Scope::bind(std::move(fn)));
  // A listener added inside a scope goes when the scope ends; instance() is checked since the
  // engine may be gone first.
  if (Scope* s = Scope::current())
    s->onEnd([t] {
      if (auto* e = Engine::instance()) e->removeEnterFrame(t);
    });
  return t;
}

// Hooks are not tied to a scope: removal needs the same step and token.
ListenerToken Engine::addStepHook(TickStep step, std::function<void()> fn) {
  return steps_[static_cast<int>(step)].add(std::move(fn));
}

void Engine::removeStepHook(TickStep step, ListenerToken t) { steps_[static_cast<int>(step)].remove(t); }

void Engine::tick() {
  ++frame_;
  now_ = tickTimeMs(frame_);
  // Set before input, so that touch handlers starting timers or tweens find this tick's time.
  timers_.setNow(now_);
  tweens_.setNow(now_);
  // 1. input, in arrival order; the overlay is touched before the stage, and only on the screen.
  const ScreenEdges e = display_.screenEdges();
  input_.setScreen({e.left, e.top, e.right, e.bottom});
  input_.process({overlay_.get(), stage_.get()}, now_);
  // 2. timers, 3. tweens.
  timers_.update(now_);
  tweens_.update(now_);
  // 4. frame listeners.
  const FrameEvent ev{frame_, now_};
  enterFrame_.dispatch(ev);
  // 5-9. physics, deferred world changes, body sync, sprites, audio completions.
  for (auto& s : steps_) s.dispatch();
}

void Engine::render(Renderer& r) {
  const Affine base = display_.contentToScreen();
  // The overlay is drawn last, on top, the reverse of the touch order.
  for (Group* g : {stage_.get(), overlay_.get()}) {
    if (!g->isVisible() || g->alpha() <= 0) continue;
    g->draw(r, base * g->localTransform(), g->alpha());
  }
}

void Engine::objectRemoved(DisplayObject* obj) {
  tweens_.cancelFor(obj);
  input_.objectRemoved(obj);
}

}  // namespace engine
