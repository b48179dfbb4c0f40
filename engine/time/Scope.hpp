#pragma once
#include <functional>
#include <vector>

#include "engine/time/Handle.hpp"

namespace engine {

// What a scene (or anything with a lifetime) started: its timers, tweens and listeners are
// recorded here while it is current, and all cancelled when the scope ends.
class Scope {
 public:
  Scope() = default;
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() { end(); }

  void track(TimerHandle h);
  void track(TweenHandle h);
  // Anything else to undo when the scope ends (listener removal and the like).
  void onEnd(std::function<void()> fn) { cleanups_.push_back(std::move(fn)); }
  // Cancels everything recorded (cleanups run last-first). The scope can be used again.
  void end();
  // Timers and tweens recorded and still running.
  size_t liveCount() const;

  // The scope that new timers and tweens join (null: none).
  static Scope* current();
  static void setCurrent(Scope* s);

  // Makes a scope current for the lifetime of this guard.
  class Enter {
   public:
    explicit Enter(Scope* s) : prev_(current()) { setCurrent(s); }
    ~Enter() { setCurrent(prev_); }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;

   private:
    Scope* prev_;
  };

 private:
  void prune();
  std::vector<TimerHandle> timers_;
  std::vector<TweenHandle> tweens_;
  std::vector<std::function<void()>> cleanups_;
};

}  // namespace engine
