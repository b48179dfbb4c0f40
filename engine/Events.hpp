#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* toString(TouchPhase p);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 0;           // 0 is the mouse; fingers and synthetic touches have their own ids
  double x = 0, y = 0;  // content coordinates
  double xStart = 0, yStart = 0;
  double time = 0;                  // virtual ms
  DisplayObject* target = nullptr;  // the object being asked (null for runtime listeners)
};

// A turn of the mouse wheel (or a two-finger scroll of a touchpad), at the pointer. It is no
// touch: it is never hit-tested and reaches only the wheel listeners.
struct WheelEvent {
  double x = 0, y = 0;  // the pointer, content coordinates
  double notches = 0;   // positive away from the user, negative towards; fractions from smooth wheels
  double time = 0;      // virtual ms
};

enum class KeyPhase { Down, Up };
struct KeyEvent {
  std::string name;  // "back", "menu", or the key's own name
  KeyPhase phase = KeyPhase::Down;
};

enum class SystemEventType { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit };
struct SystemEvent {
  SystemEventType type = SystemEventType::ApplicationStart;
};

enum class CollisionPhase { Began, Ended };
struct CollisionEvent {
  CollisionPhase phase = CollisionPhase::Began;
  DisplayObject* self = nullptr;
  DisplayObject* other = nullptr;
  int selfFixture = 0;  // index of the fixture of self (0-based, in the order given)
  int otherFixture = 0;
};

struct PreCollisionEvent {
  DisplayObject* self = nullptr;
  DisplayObject* other = nullptr;
  int selfFixture = 0;
  int otherFixture = 0;
  // Disables the contact for this step (a one-way platform lets the body through).
  std::function<void()> disableContact;
};

enum class SpritePhase { Began, Next, End, Loop };
struct SpriteEvent {
  SpritePhase phase = SpritePhase::End;
  DisplayObject* target = nullptr;
  std::string sequence;
};

using TouchHandler = std::function<bool(TouchEvent&)>;
using WheelHandler = std::function<bool(const WheelEvent&)>;
using CollisionHandler = std::function<bool(const CollisionEvent&)>;
using PreCollisionHandler = std::function<void(PreCollisionEvent&)>;
using SpriteHandler = std::function<bool(const SpriteEvent&)>;

}  // namespace engine
