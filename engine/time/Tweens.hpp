#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/time/Easing.hpp"
#include "engine/time/Handle.hpp"

namespace engine {

class DisplayObject;

// The values a tween moves its target to, and how.
struct TweenParams {
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing easing{};    // linear when empty
  std::optional<double> x{}, y{}, xScale{}, yScale{}, alpha{}, rotation{};
  std::function<void(DisplayObject&)> onComplete{};
};

// Tweens on the virtual clock, updated in creation order. Start values are taken when the
// delay ends (at creation for no delay). A tween whose target was removed stops silently.
class Tweens {
 public:
  TweenHandle to(const std::shared_ptr<DisplayObject>& target, TweenParams p);
  void cancel(TweenHandle h);
  // Ends a running tween now: its target takes the end values and its completion runs.
  // Harmless on an ended handle; a tween whose target is gone just stops.
  void finish(TweenHandle h);
  void pause(TweenHandle h);
  void resume(TweenHandle h);
  bool isActive(TweenHandle h) const;
  // Cancels every tween on a target without calling back.
  void cancelFor(const DisplayObject* target);
  void cancelAll();

  void setNow(double nowMs) { now_ = nowMs; }
  void update(double nowMs);
  size_t activeCount() const { return tweens_.size(); }

 private:
  struct Prop {
    double from = 0, to = 0;
    bool on = false;
  };
  struct Tween {
    std::weak_ptr<DisplayObject> target;
    const DisplayObject* raw = nullptr;
    TweenParams p;
    double start = 0, pausedAt = 0, pausedTotal = 0;
    bool paused = false, started = false;
    Prop x, y, xs, ys, a, r;
  };
  static void begin(Tween& t, DisplayObject& o);
  static void apply(Tween& t, DisplayObject& o, double f);
  std::map<uint64_t, Tween> tweens_;
  uint64_t next_ = 1;
  double now_ = 0;
};

}  // namespace engine
