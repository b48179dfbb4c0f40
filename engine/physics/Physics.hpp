#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/Events.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/display/Geometry.hpp"
#include "engine/time/Handle.hpp"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Engine;
class Physics;

enum class BodyType { Static, Dynamic, Kinematic };
const char* toString(BodyType t);

// One fixture of a body. The shape is a convex polygon (points in the object's own coordinates
// around its centre, clockwise on screen, 3 to 8 of them), a circle, or the object's own
// rectangle (width() x height(), centred). Density, friction and bounce left out take the
// default material.
struct FixtureDef {
  enum class Shape { Rect, Polygon, Circle };
  Shape shape = Shape::Rect;
  std::vector<Point> points;
  double radius = 0;
  std::optional<double> density, friction, bounce;
  bool isSensor = false;

  static FixtureDef rect() { return {}; }
  static FixtureDef polygon(std::vector<Point> pts) {
    FixtureDef f;
    f.shape = Shape::Polygon;
    f.points = std::move(pts);
    return f;
  }
  static FixtureDef circle(double r) {
    FixtureDef f;
    f.shape = Shape::Circle;
    f.radius = r;
    return f;
  }
  FixtureDef& withDensity(double v) {
    density = v;
    return *this;
  }
  FixtureDef& withFriction(double v) {
    friction = v;
    return *this;
  }
  FixtureDef& withBounce(double v) {
    bounce = v;
    return *this;
  }
  FixtureDef& sensor(bool v = true) {
    isSensor = v;
    return *this;
  }
};

struct BodyOptions {
  bool isBullet = false;
  double angularDamping = 0;
  bool isSleepingAllowed = true;
  bool isFixedRotation = false;
  double gravityScale = 1;
};

// The one material for every fixture that leaves a value out.
struct Material {
  double density = 1, friction = 0.2, bounce = 0;
};

// The body of one display object. It is owned by the object (its physics binding) and goes
// with it: when the object is removed the body is destroyed (after the step if the world is
// busy). Reach it with bodyOf(obj); never keep the pointer past the object's removal.
class Body final : public PhysicsBinding {
 public:
  ~Body() override;

  DisplayObject& object() const { return *obj_; }
  // Whether the body is in a world (false after the play's physics stopped).
  bool isAlive() const { return physics_ != nullptr; }

  BodyType type() const;
  // Deferred while the world is locked; type() reports the requested type at once.
  void setType(BodyType t);

  // Content units per second.
  Point getLinearVelocity() const;
  void setLinearVelocity(double vx, double vy);
  // Degrees per second, positive clockwise on screen.
  double getAngularVelocity() const;
  void setAngularVelocity(double degPerSec);
  // Impulse in kg m/s (not scaled), at a point in content coordinates.
  void applyLinearImpulse(double ix, double iy, double px, double py);
  // Kilograms.
  double mass() const;

  int fixtureCount() const;
  bool isSensor(int fixture = 0) const;
  // Switches one fixture (or all with -1) between sensor and solid; takes effect at once.
  void setSensor(bool sensor, int fixture = -1);

  bool isAwake() const;
  void setAwake(bool awake);
  bool isBullet() const;
  void setBullet(bool v);
  void setAngularDamping(double v);
  void setSleepingAllowed(bool v);
  void setFixedRotation(bool v);
  void setGravityScale(double v);

  // The underlying body (null while its creation is pending or after the world ended).
  b2Body* raw() const { return body_; }

  // PhysicsBinding
  void transformWritten(DisplayObject& obj) override;
  void objectRemoved(DisplayObject& obj) override;

 private:
  friend class Physics;
  Body(Physics* p, DisplayObject* obj, BodyType t) : physics_(p), obj_(obj), type_(t) {}
  void syncDisplay();
  void noteTransform();

  Physics* physics_;
  DisplayObject* obj_;
  b2Body* body_ = nullptr;
  BodyType type_;
  // The body transform last written to or read into the display, so that an unmoved body
  // leaves the display's exact values alone.
  float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;
  bool synced_ = false;
  // Changes of this body waiting for the step to end; later ones queue behind them.
  int queued_ = 0;
};

// The body of a display object, or null.
Body* bodyOf(const DisplayObject& obj);
inline Body* bodyOf(const DisplayObject* obj) { return obj ? bodyOf(*obj) : nullptr; }

// The physics world of one play: start() makes it and hooks it into the engine's tick,
// stop() (or the destructor) ends it. Coordinates are content units, y down, degrees
// clockwise; the world works in metres at `scale` units per metre.
class Physics {
 public:
  static constexpr double kStep = 1.0 / 30.0;

  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Makes the world on first call; afterwards resumes a paused world.
  void start();
  void resume() { start(); }
  void pause() { paused_ = true; }
  bool isPaused() const { return paused_; }
  bool isStarted() const { return world_ != nullptr; }
  // Ends the world without sending collision events. Bodies of live objects go; the objects
  // stay. Asked from inside the step, it happens right after the step.
  void stop();

  void setScale(double unitsPerMetre);
  double scale() const { return scale_; }
  void setGravity(double gx, double gy);
  void setIterations(int position, int velocity);
  void setDefaultMaterial(Material m) { material_ = m; }
  const Material& defaultMaterial() const { return material_; }

  // Adds a body to the object (replacing any it had). Null when the world is not running or
  // the object has been removed.
  Body* addBody(DisplayObject& obj, BodyType type, const std::vector<FixtureDef>& fixtures = {FixtureDef{}},
                const BodyOptions& opts = {});
  static Body* body(const DisplayObject& obj) { return bodyOf(obj); }
  void removeBody(DisplayObject& obj);

  // True inside the step and inside collision handlers: world changes are queued then.
  bool isLocked() const { return locked_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

  // Runs one step by hand (what the engine's Physics hook does when not paused).
  void step();

 private:
  friend class Body;
  friend class ContactRelay;
  // A world change waiting for the step to end. One that needs its body is dropped when the
  // body goes first (`body` is scrubbed to null).
  struct Pending {
    Body* body;
    bool needsBody;
    std::function<void()> fn;
  };
  struct Contact {
    CollisionPhase phase;
    Body* a;
    Body* b;
    int fa, fb;
  };

  void onStepHook();
  void onDeferredHook();
  void onSyncHook();
  void applyPending();
  void dispatchEvents();
  void defer(Body* b, std::function<void()> fn) {
    ++b->queued_;
    pending_.push_back({b, true, std::move(fn)});
  }
  void createBody(Body& b, const std::vector<FixtureDef>& fixtures, const BodyOptions& opts);
  void releaseBody(Body* b);
  void endWorld();

  // Contact listener callbacks.
  void beginContact(b2Contact* c);
  void endContact(b2Contact* c);
  void preSolve(b2Contact* c);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<class ContactRelay> relay_;
  Engine* engine_ = nullptr;
  ListenerToken hooks_[3]{};
  double scale_ = 80;
  double gx_ = 0, gy_ = 9.8;
  int positionIterations_ = 3, velocityIterations_ = 8;
  Material material_;
  bool paused_ = false;
  bool locked_ = false;
  bool inStep_ = false;
  bool stopAfterStep_ = false;
  uint64_t generation_ = 0;  // grows with every world, so dispatch can tell a stop happened
  // False once the facility is destroyed: a handler may end the play (and this object).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  b2Contact* currentPreSolve_ = nullptr;
  std::unordered_set<Body*> bodies_;
  std::vector<Pending> pending_, applying_;
  std::vector<Contact> events_;
};

}  // namespace engine
