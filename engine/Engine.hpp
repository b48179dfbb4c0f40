#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Display.hpp"
#include "engine/input/Input.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Listeners.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Scope.hpp"
#include "engine/time/Timers.hpp"
#include "engine/time/Tweens.hpp"

namespace engine {

class Renderer;

struct EngineConfig {
  int contentWidth = 320;
  int contentHeight = 480;
  std::string resourcesDir = ".";
  uint32_t seed = 5489u;
};

struct FrameEvent {
  int64_t frame = 0;
  double time = 0;  // virtual ms
};

// The facilities that run after the frame listeners, in this order, once per tick.
enum class TickStep { Physics, Deferred, BodySync, Sprites, Audio, Count };

// One engine per process (tests make one per case). It owns the virtual clock and the tick:
// input, timers, tweens, frame listeners, then the facilities' steps in TickStep order.
class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* instance();
  static Engine& get();

  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Display& display() { return display_; }

  // The root of everything drawn; the overlay (alerts, banners) is drawn and touched above it.
  Group& stage() { return *stage_; }
  Group& overlay() { return *overlay_; }
  const std::shared_ptr<Group>& stagePtr() { return stage_; }
  const std::shared_ptr<Group>& overlayPtr() { return overlay_; }

  // Where display objects made without a parent go: the stage, or the scene being built.
  Group* defaultParent() { return defaultParent_ ? defaultParent_ : stage_.get(); }
  void setDefaultParent(Group* g) { defaultParent_ = g; }

  double now() const { return now_; }
  int64_t frame() const { return frame_; }

  // Called every tick after tweens. Also recorded in the current scope.
  ListenerToken addEnterFrame(std::function<void(const FrameEvent&)> fn);
  void removeEnterFrame(ListenerToken t) { enterFrame_.remove(t); }

  // Facilities hook their per-tick work here.
  ListenerToken addStepHook(TickStep step, std::function<void()> fn);
  void removeStepHook(TickStep step, ListenerToken t);

  // Runs one tick: the clock moves by 1000/30 ms.
  void tick();
  void runTicks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  // Draws the stage and the overlay.
  void render(Renderer& r);

  // Told by a display object being removed: ends its tweens and touch focus.
  void objectRemoved(DisplayObject* obj);

  // While the game's thread waits on something outside it (another program's lock on a file),
  // the platform keeps the window alive: it draws what is shown and takes the window's events,
  // without running a tick. Touches and keys given meanwhile are dropped (they landed on
  // whatever shows the wait). False when the player has asked to close the window: stop waiting.
  // True, doing nothing, when no platform is installed.
  bool keepAlive() { return keepAlive_ ? keepAlive_() : true; }
  void setKeepAlive(std::function<bool()> fn) { keepAlive_ = std::move(fn); }

  // A request to end the run loop with an exit status.
  void requestQuit(int status = 0) {
    quit_ = true;
    exitStatus_ = status;
  }
  bool quitRequested() const { return quit_; }
  int exitStatus() const { return exitStatus_; }

 private:
  Display display_;
  Timers timers_;
  Tweens tweens_;
  Random random_;
  Input input_;
  std::shared_ptr<Group> stage_, overlay_;
  Group* defaultParent_ = nullptr;
  ListenerList<std::function<void(const FrameEvent&)>> enterFrame_;
  ListenerList<std::function<void()>> steps_[static_cast<int>(TickStep::Count)];
  std::function<bool()> keepAlive_;
  int64_t frame_ = 0;
  double now_ = 0;
  bool quit_ = false;
  int exitStatus_ = 0;
};

// Shortcuts to the running engine.
inline TimerHandle performWithDelay(double ms, TimerFn fn, int iterations = 1) {
  return Engine::get().timers().performWithDelay(ms, std::move(fn), iterations);
}
inline void cancelTimer(TimerHandle h) {
  if (auto* e = Engine::instance()) e->timers().cancel(h);
}
inline TweenHandle transitionTo(const std::shared_ptr<DisplayObject>& obj, TweenParams p) {
  return Engine::get().tweens().to(obj, std::move(p));
}
inline void cancelTween(TweenHandle h) {
  if (auto* e = Engine::instance()) e->tweens().cancel(h);
}
inline Display& display() { return Engine::get().display(); }

}  // namespace engine
