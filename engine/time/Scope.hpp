#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/time/Handle.hpp"

namespace engine {

// What a scene (or anything with a lifetime) started: its timers, tweens and listeners are
// recorded here while it is current, and all cancelled when the scope ends.
//
// What a scope's callbacks start belongs to that scope too, whatever scope is current when they
// run: a timer, tween, listener or alert answer made while a scope is current is bound to it
// (bind), and runs with it current again. A scene built during a change thus keeps what its
// callbacks start, even while the scene it replaces is still current.
class Scope {
 public:
  // Tells whether a scope still exists, without keeping it.
  using Ref = std::weak_ptr<Scope*>;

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
  // Cancels the timers and tweens recorded, and keeps the cleanups for the end.
  void cancelTimers();
  // Timers and tweens recorded and still running.
  size_t liveCount() const;

  Ref ref() const { return self_; }
  // The scope a Ref names, or null once it is gone.
  static Scope* resolve(const Ref& r) {
    auto p = r.lock();
    return p ? *p : nullptr;
  }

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

  // Makes the owner current for the lifetime of this guard, when it still exists; the scope
  // current before comes back afterwards, unless it ended meanwhile. An owner that is gone (or
  // none) changes nothing.
  class Within {
   public:
    explicit Within(const Ref& owner);
    ~Within();
    Within(const Within&) = delete;
    Within& operator=(const Within&) = delete;

   private:
    bool entered_ = false;
    Ref prev_;
    bool hadPrev_ = false;
  };

  // The callback, bound to the scope current now: it runs with that scope current. Without a
  // current scope it is returned as it is.
  template <class R, class... A>
  static std::function<R(A...)> bind(std::function<R(A...)> fn) {
    Scope* s = current();
    if (!s || !fn) return fn;
    return [owner = s->ref(), fn = std::move(fn)](A... args) -> R {
      Within in(owner);
      return fn(std::forward<A>(args)...);
    };
  }

 private:
  void prune();
  std::shared_ptr<Scope*> self_ = std::make_shared<Scope*>(this);
  std::vector<TimerHandle> timers_;
  std::vector<TweenHandle> tweens_;
  std::vector<std::function<void()>> cleanups_;
};

}  // namespace engine
