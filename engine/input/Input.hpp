#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

#include "engine/Events.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/time/Listeners.hpp"
#include "engine/time/Scope.hpp"

namespace engine {

using KeyHandler = std::function<bool(const KeyEvent&)>;
using SystemHandler = std::function<void(const SystemEvent&)>;

// Touches, wheel turns, keys and system events. Events are queued as they arrive and delivered at
// the start of the next tick, in arrival order. A listener runs with the scope that was current
// when it was added (Scope::bind).
class Input {
 public:
  void queueTouch(TouchPhase phase, int id, double x, double y);
  void queueWheel(double x, double y, double notches);
  void queueKey(const std::string& name, KeyPhase phase);
  void queueSystem(SystemEventType type);
  void queueMemoryWarning();
  // Delivers every queued event. `layers` are hit-tested topmost first.
  void process(const std::vector<Group*>& layers, double nowMs);
  // The screen in content coordinates: a touch that begins off it is not delivered, nor are its
  // later phases, and a wheel turned off it is not either (the engine sets it every tick).
  void setScreen(const Bounds& screen) { screen_ = screen; }
  bool hasQueued() const { return !queue_.empty(); }

  // Sends every later phase of touch `id` to `obj` only; null releases it.
  void setFocus(DisplayObject* obj, int id = 0);
  // The object that touch `id` goes to: the holder of every touch, else its own focus.
  DisplayObject* focus(int id = 0) const;
  // Gives `obj` the focus of every touch, whatever its id, until released with null: touches
  // that begin meanwhile and the later phases of those already down go to it only. A touch
  // focused on another object is taken from it at once: that object's handler gets the touch's
  // "cancelled" phase, so it can let go of what the touch was doing.
  void setFocusOfAllTouches(DisplayObject* obj);
  DisplayObject* focusOfAllTouches() const;
  void objectRemoved(DisplayObject* obj);

  ListenerToken addTouchListener(TouchHandler h) { return touch_.add(Scope::bind(std::move(h))); }
  void removeTouchListener(ListenerToken t) { touch_.remove(t); }
  // Wheel listeners: the most recently added is asked first; true claims the turn.
  ListenerToken addWheelListener(WheelHandler h) { return wheel_.add(Scope::bind(std::move(h))); }
  void removeWheelListener(ListenerToken t) { wheel_.remove(t); }
  // Key listeners: the most recently added is asked first; true claims the key.
  ListenerToken addKeyListener(KeyHandler h) { return keys_.add(Scope::bind(std::move(h))); }
  void removeKeyListener(ListenerToken t) { keys_.remove(t); }
  ListenerToken addSystemListener(SystemHandler h) { return system_.add(Scope::bind(std::move(h))); }
  void removeSystemListener(ListenerToken t) { system_.remove(t); }
  ListenerToken addMemoryWarningListener(std::function<void()> h) {
    return memory_.add(Scope::bind(std::move(h)));
  }
  void removeMemoryWarningListener(ListenerToken t) { memory_.remove(t); }
  // A key filter asked before every listener (the alert overlay uses it).
  void setModalKeyHandler(KeyHandler h) { modalKey_ = std::move(h); }

  // The touches currently down, by id.
  size_t activeTouches() const { return touches_.size(); }

  // Hit-tests a content point, topmost object first (groups after their hit children).
  static void collectHits(Group& root, Point p, std::vector<DisplayPtr>& out);

 private:
  struct TouchIn {
    TouchPhase phase;
    int id;
    double x, y;
  };
  struct WheelIn {
    double x, y, notches;
  };
  struct KeyIn {
    std::string name;
    KeyPhase phase;
  };
  struct SysIn {
    SystemEventType type;
  };
  struct MemIn {};
  using Item = std::variant<TouchIn, WheelIn, KeyIn, SysIn, MemIn>;
  void deliverTouch(const TouchIn& t, const std::vector<Group*>& layers, double nowMs);

  std::deque<Item> queue_;
  struct Down {
    double xStart, yStart;
    double x, y;  // where it was last
  };
  std::map<int, Down> touches_;
  std::optional<Bounds> screen_;
  std::set<int> offScreen_;  // touches that began off the screen, until they end
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::weak_ptr<DisplayObject> focusAll_;
  double lastTime_ = 0;
  ListenerList<TouchHandler> touch_;
  ListenerList<WheelHandler> wheel_;
  ListenerList<KeyHandler> keys_;
  ListenerList<SystemHandler> system_;
  ListenerList<std::function<void()>> memory_;
  KeyHandler modalKey_;
};

}  // namespace engine
