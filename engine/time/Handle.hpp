#pragma once
#include <cstdint>

namespace engine {

// A handle to something the engine runs for a while (a timer, a tween, a listener). It stays
// valid as a value after the thing ended: cancelling or pausing an ended handle does nothing.
template <class Tag>
struct Handle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Handle a, Handle b) { return a.id == b.id; }
};

struct TimerTag;
struct TweenTag;
struct ListenerTag;
using TimerHandle = Handle<TimerTag>;
using TweenHandle = Handle<TweenTag>;
using ListenerToken = Handle<ListenerTag>;

}  // namespace engine
