/*
 * Turns the text of an input script into a list of events sorted by tick and plays them into the
 * engine's input queue. Loading reads the file and hands its text to the parser, which fills the
 * list and rewinds the read position; feeding then moves that position forward as ticks pass.
 */
#include "engine/platform/Script.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/Input.hpp"

namespace engine {

bool InputScript::parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::vector<Event> out;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string kind;
    // Zeroing makes the kind Touch, the first enumerator, which is why the touch branch below
    // never sets it.
    Event e{};
    if (!(ls >> e.tick)) {
      // The tick also fails to parse on a blank or comment-only line, which is skipped but still
      // counted in the line number.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(lineNo) + ": expected a tick number";
      return false;
    }
    ls >> kind;
    bool ok = false;
    if (kind == "touch") {
      std::string phase;
      if (ls >> phase >> e.id >> e.x >> e.y) {
        ok = true;
        if (phase == "began")
          e.phase = TouchPhase::Began;
        else if (phase == "moved")
          e.phase = TouchPhase::Moved;
        else if (phase == "ended")
          e.phase = TouchPhase::Ended;
        else if (phase == "cancelled")
          e.phase = TouchPhase::Cancelled;
        else
          ok = false;
      }
    } else if (kind == "wheel") {
      ok = static_cast<bool>(ls >> e.x >> e.y >> e.notches);
      e.kind = Event::Kind::Wheel;
    } else if (kind == "key") {
      std::string phase;
      if (ls >> e.key >> phase && (phase == "down" || phase == "up")) {
        ok = true;
        e.kind = Event::Kind::Key;
        e.keyPhase = phase == "down" ? KeyPhase::Down : KeyPhase::Up;
      }
    }
    // Nothing may follow the event's words (a comment has been cut off already).
    std::string extra;
    if (ok && ls >> extra) ok = false;
    if (!ok || e.tick < 1) {
      error = "line " + std::to_string(lineNo) +
              ": expected 'TICK touch PHASE ID X Y', 'TICK wheel X Y NOTCHES' or 'TICK key NAME down|up'";
      return false;
    }
    out.push_back(e);
  }
  // The sort must be stable: a "began" and a "moved" of the same tick have to stay in file order.
  std::stable_sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  // Reached only when every line parsed, so a failed parse leaves the former events and position
  // as they were.
  events_ = std::move(out);
  next_ = 0;
  return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "it cannot be read";
    return false;
  }
  // Read no further than a script may hold: a device such as /dev/zero never ends.
  std::string text(kMaxBytes + 1, '\0');
  // The buffer is one byte over the limit, so 8388608 bytes pass and 8388609 are refused.
  f.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(f.gcount()));
  if (text.size() > kMaxBytes) {
    error = "it holds more than " + std::to_string(kMaxBytes >> 20) + " MiB";
    return false;
  }
  return parse(text, error);
}

void InputScript::feed(int64_t tick, Input& input) {
  // Events of skipped ticks are not lost: a first call with tick 5 queues those of ticks 1 to 5,
  // each once.
  while (next_ < events_.size() && events_[next_].tick <= tick) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Kind::Touch: input.queueTouch(e.phase, e.id, e.x, e.y); break;
      case Event::Kind::Wheel: input.queueWheel(e.x, e.y, e.notches); break;
      case Event::Kind::Key: input.queueKey(e.key, e.keyPhase); break;
    }
  }
}

}  // namespace engine
