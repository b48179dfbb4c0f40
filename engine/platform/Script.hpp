#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Events.hpp"

namespace engine {

class Input;

// Timed input read from a file: "TICK touch PHASE ID X Y" (content coordinates),
// "TICK wheel X Y NOTCHES" (the pointer in content coordinates; positive notches turn the wheel
// away from the user) or "TICK key NAME PHASE" (PHASE down or up); '#' starts a comment.
class InputScript {
 public:
  // The most text a script may hold (some 200,000 events).
  static constexpr size_t kMaxBytes = size_t{8} << 20;

  // Returns false and sets `error` (with the line number) on a malformed line, or one with words
  // after its event.
  bool parse(const std::string& text, std::string& error);
  bool load(const std::string& path, std::string& error);
  // Queues the events of tick `tick`.
  void feed(int64_t tick, Input& input);
  bool finished(int64_t tick) const { return events_.empty() || events_.back().tick < tick; }
  size_t size() const { return events_.size(); }

 private:
  struct Event {
    int64_t tick;
    enum class Kind { Touch, Wheel, Key } kind;
    TouchPhase phase;
    int id;
    double x, y;
    double notches;
    std::string key;
    KeyPhase keyPhase;
  };
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
