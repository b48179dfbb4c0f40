#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/time/Handle.hpp"

namespace engine {

// Listeners called in registration order. Adding or removing during a dispatch is safe: a
// listener removed mid-dispatch is not called again, one added is called from the next one.
template <class Fn>
class ListenerList {
 public:
  ListenerToken add(Fn fn) {
    const ListenerToken t{next_++};
    items_.push_back({t.id, std::move(fn), true});
    return t;
  }
  void remove(ListenerToken t) {
    for (auto& it : items_)
      if (it.id == t.id) it.alive = false;
    compact();
  }
  bool contains(ListenerToken t) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.id == t.id && i.alive; });
  }
  size_t size() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.alive; }));
  }
  void clear() {
    for (auto& it : items_) it.alive = false;
    compact();
  }
  // Calls each listener with args; stops when `stop(result)` says so. Returns true if stopped.
  // With `newestFirst` the most recently added listener is asked first.
  template <class Stop, class... Args>
  bool dispatchUntil(Stop stop, Args&&... args) {
    return dispatchOrdered(false, stop, std::forward<Args>(args)...);
  }
  template <class Stop, class... Args>
  bool dispatchOrdered(bool newestFirst, Stop stop, Args&&... args) {
    ++depth_;
    const size_t n = items_.size();
    bool stopped = false;
    for (size_t k = 0; k < n && !stopped; ++k) {
      const size_t i = newestFirst ? n - 1 - k : k;
      if (!items_[i].alive) continue;
      Fn fn = items_[i].fn;  // a copy: the listener may remove itself
      if constexpr (std::is_void_v<decltype(fn(args...))>) {
        fn(args...);
      } else {
        if (stop(fn(args...))) stopped = true;
      }
    }
    --depth_;
    compact();
    return stopped;
  }
  template <class... Args>
  void dispatch(Args&&... args) {
    dispatchUntil([](auto&&) { return false; }, std::forward<Args>(args)...);
  }

 private:
  struct Item {
    uint64_t id;
    Fn fn;
    bool alive;
  };
  void compact() {
    if (depth_ == 0) std::erase_if(items_, [](const Item& i) { return !i.alive; });
  }
  std::vector<Item> items_;
  uint64_t next_ = 1;
  int depth_ = 0;
};

}  // namespace engine
