/*
 * Runs a Box2D world from engine step hooks and ties each Box2D body to a display object through a
 * Body, which the object owns. Content units are divided by scale_ and degrees turned into radians
 * on the way in, and the reverse on the way out. Began and ended contacts are recorded in events_
 * and delivered after the step, while pre-solve handlers run inside it. Changes that must not
 * touch a locked or unfinished body go to pending_ and are run by the deferred hook. Since a
 * handler may stop or destroy the facility, loops that call one compare generation_ and a shared
 * alive_ flag before going on.
 */
#include "engine/physics/Physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.hpp"

namespace engine {

namespace {

// Null once releaseBody has cleared the pointer, which happens before a body waiting to be
// destroyed leaves the world, so callers test the result.
Body* bodyData(b2Body* b) { return reinterpret_cast<Body*>(b->GetUserData().pointer); }
Body* bodyData(b2Fixture* f) { return bodyData(f->GetBody()); }
// The fixture's position in the list given to createBody, stored there as an integer in the
// pointer field.
int fixtureIndex(const b2Fixture* f) {
  return static_cast<int>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
  }
  return b2_staticBody;
}

// Keeps an object alive while one of its handlers runs (objects not held by a shared_ptr
// are the caller's to keep).
std::shared_ptr<DisplayObject> hold(DisplayObject* o) { return o->weak_from_this().lock(); }

// Whether the points make a convex polygon Box2D accepts as given: 3 to 8 points, none
// closer than Box2D's weld distance, a real area. Box2D would quietly put a 1 m box in
// place of anything else.
bool usablePolygon(const std::vector<b2Vec2>& pts) {
  // The tests cover count, spacing and area. Box2D's Set wraps a convex hull around the points, so
  // a dented outline comes out filled.
  const size_t n = pts.size();
  if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  const float weld = 0.5f * b2_linearSlop;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (b2DistanceSquared(pts[i], pts[j]) < weld * weld) return false;
  // Sums to twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2.
  // The sign follows the winding, hence fabs, and points on one line sum to about 0.
  float area2 = 0;
  for (size_t i = 0; i < n; ++i) area2 += b2Cross(pts[i], pts[(i + 1) % n]);
  return std::fabs(area2) > 2 * b2_epsilon;
}

}  // namespace

const char* toString(BodyType t) {
  switch (t) {
    case BodyType::Static: return "static";
    case BodyType::Dynamic: return "dynamic";
    case BodyType::Kinematic: return "kinematic";
  }
  return "?";
}

// Null when the object has no physics component or has one that is not a Body.
Body* bodyOf(const DisplayObject& obj) { return dynamic_cast<Body*>(obj.physics()); }

// Hands Box2D's contact callbacks to the facility.
class ContactRelay final : public b2ContactListener {
 public:
  explicit ContactRelay(Physics* p) : p_(p) {}
  void BeginContact(b2Contact* c) override {
    if (p_) p_->beginContact(c);
  }
  void EndContact(b2Contact* c) override {
    if (p_) p_->endContact(c);
  }
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    if (p_) p_->preSolve(c);
  }
  // Box2D keeps the listener it started a step with; a relay cut off stays quiet.
  void cutOff() { p_ = nullptr; }

 private:
  // Null after cutOff, so each callback tests it before forwarding.
  Physics* p_;
};

namespace {
// Worlds whose facility was destroyed in the middle of their step, kept until it returns.
struct Retired {
  std::vector<std::unique_ptr<b2World>> worlds;
  std::vector<std::unique_ptr<ContactRelay>> relays;
};
// Emptied by step() when the outermost running step returns.
Retired g_retired;
// Steps now on the call stack, over all facilities: a handler inside one world's step may step
// another world.
int g_stepping = 0;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Body

Body::~Body() {
  // physics_ is null if the body was already released or its world has ended, and then there is
  // nothing left to undo.
  if (physics_) physics_->releaseBody(this);
}

// Releases the Box2D body as soon as the object is removed, while this Body may live on with its
// object. The destructor's later call then finds physics_ null.
void Body::objectRemoved(DisplayObject&) {
  if (physics_) physics_->releaseBody(this);
}

// Carries a position or rotation written on the object over to the body. The values are converted
// now and captured, so a queued write keeps the place it was given: with a scale of 30, x = 150
// becomes 5 m.
void Body::transformWritten(DisplayObject& obj) {
  if (!physics_) return;
  const double s = physics_->scale_;
  const b2Vec2 pos(static_cast<float>(obj.x() / s), static_cast<float>(obj.y() / s));
  const float angle = static_cast<float>(degToRad(obj.rotation()));
  auto apply = [this, pos, angle] {
    if (!body_) return;
    body_->SetTransform(pos, angle);
    // A body moved by hand looks at its contacts again at the next step: a sleeping one would
    // keep the contacts of where it was and never meet what it now touches.
    body_->SetAwake(true);
    // Records the body's new place as already shown, so syncDisplay does not write the
    // float-rounded values back over the object's own.
    noteTransform();
  };
  // Box2D refuses SetTransform during a step, the body may not exist yet, and a change must not
  // overtake earlier ones still counted in queued_.
  if (physics_->locked_ || !body_ || queued_ > 0)
    physics_->defer(this, apply);
  else
    apply();
}

// Needs body_ to be set. It keeps the raw Box2D floats, which syncDisplay compares without
// conversion.
void Body::noteTransform() {
  lastX_ = body_->GetPosition().x;
  lastY_ = body_->GetPosition().y;
  lastAngle_ = body_->GetAngle();
  synced_ = true;
}

void Body::syncDisplay() {
  if (!body_ || !physics_) return;
  const b2Vec2 p = body_->GetPosition();
  const float a = body_->GetAngle();
  // Exact comparison is intended: a body at rest keeps the same floats, and any difference at all
  // means it moved.
  if (synced_ && p.x == lastX_ && p.y == lastY_ && a == lastAngle_) return;
  const double s = physics_->scale_;
  obj_->syncFromBody(p.x * s, p.y * s, radToDeg(a));
  lastX_ = p.x;
  lastY_ = p.y;
  lastAngle_ = a;
  synced_ = true;
}

BodyType Body::type() const { return type_; }

// type_ changes at once, so type() gives the new value while the Box2D body still has the old one.
// A creation still in the queue reads type_ too. Changing the type makes Box2D end the body's
// contacts, which adds events, so this waits while locked_.
void Body::setType(BodyType t) {
  if (!physics_) return;
  type_ = t;
  auto apply = [this, t] {
    if (body_) body_->SetType(toB2(t));
  };
  if (physics_->locked_ || !body_ || queued_ > 0)
    physics_->defer(this, apply);
  else
    apply();
}

// The operations Box2D allows while locked run at once, unless the body still has queued
// changes (its creation, a type change): then they wait behind those, in order.
#define TUMBIX_BODY_OP(...)      \
  do {                           \
    if (!physics_) return;       \
    auto op = [=, this] {        \
      if (body_) {               \
        __VA_ARGS__;             \
      }                          \
    };                           \
    if (body_ && queued_ == 0)   \
      op();                      \
    else                         \
      physics_->defer(this, op); \
  } while (0)

// Zero until the body is created. A velocity still waiting in the queue does not show here.
Point Body::getLinearVelocity() const {
  if (!body_ || !physics_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x * physics_->scale_, v.y * physics_->scale_};
}

// The fallback scale of 1 avoids reading a null physics_; the macro then returns without using the
// result. With a scale of 30, 90 units per second becomes 3 m/s.
void Body::setLinearVelocity(double vx, double vy) {
  const double s = physics_ ? physics_->scale_ : 1;
  const b2Vec2 v(static_cast<float>(vx / s), static_cast<float>(vy / s));
  TUMBIX_BODY_OP(body_->SetLinearVelocity(v));
}

double Body::getAngularVelocity() const {
  if (!body_ || !physics_) return 0;
  return radToDeg(body_->GetAngularVelocity());
}

void Body::setAngularVelocity(double degPerSec) {
  const float w = static_cast<float>(degToRad(degPerSec));
  TUMBIX_BODY_OP(body_->SetAngularVelocity(w));
}

// The point is in content coordinates and is divided by the scale, but the impulse goes to Box2D
// as given. With a scale of 30, the point (60, 90) becomes (2, 3) m. The last argument wakes a
// sleeping body, and an impulse off the centre of mass also turns it.
void Body::applyLinearImpulse(double ix, double iy, double px, double py) {
  const double s = physics_ ? physics_->scale_ : 1;
  const b2Vec2 impulse(static_cast<float>(ix), static_cast<float>(iy));
  const b2Vec2 point(static_cast<float>(px / s), static_cast<float>(py / s));
  TUMBIX_BODY_OP(body_->ApplyLinearImpulse(impulse, point, true));
}

double Body::mass() const { return body_ ? body_->GetMass() : 0; }

int Body::fixtureCount() const {
  int n = 0;
  if (body_)
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

// False also when the body is not created yet or has no fixture of that index.
bool Body::isSensor(int fixture) const {
  if (!body_) return false;
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    if (fixtureIndex(f) == fixture) return f->IsSensor();
  return false;
}

// A negative index means every fixture of the body.
void Body::setSensor(bool sensor, int fixture) {
  if (!physics_) return;
  Physics* p = physics_;
  auto op = [this, p, sensor, fixture] {
    if (!body_) return;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
      if (fixture < 0 || fixtureIndex(f) == fixture) f->SetSensor(sensor);
    // Box2D only sees the switch at the contact's next update: a contact being solved right
    // now is let through for this step as well.
    b2Contact* c = p->currentPreSolve_;
    // currentPreSolve_ is set while an onPreCollision handler runs, so this matters when such a
    // handler makes one of the two bodies a sensor.
    if (sensor && c && (c->GetFixtureA()->GetBody() == body_ || c->GetFixtureB()->GetBody() == body_)) {
      // Both bodies number their fixtures from 0, so the index has to be compared with the fixture
      // on this body's side of the contact.
      const b2Fixture* mine = c->GetFixtureA()->GetBody() == body_ ? c->GetFixtureA() : c->GetFixtureB();
      if (fixture < 0 || fixtureIndex(mine) == fixture) c->SetEnabled(false);
    }
  };
  // A sensor flag does not depend on the body's type or place: it switches at once.
  if (body_)
    op();
  else
    p->defer(this, op);
}

bool Body::isAwake() const { return body_ && body_->IsAwake(); }
// Putting a body to sleep also makes Box2D zero its velocities and forces.
void Body::setAwake(bool awake) { TUMBIX_BODY_OP(body_->SetAwake(awake)); }
bool Body::isBullet() const { return body_ && body_->IsBullet(); }
void Body::setBullet(bool v) { TUMBIX_BODY_OP(body_->SetBullet(v)); }
void Body::setAngularDamping(double v) {
  const float d = static_cast<float>(v);
  TUMBIX_BODY_OP(body_->SetAngularDamping(d));
}
// Forbidding sleep also wakes a body that is asleep.
void Body::setSleepingAllowed(bool v) { TUMBIX_BODY_OP(body_->SetSleepingAllowed(v)); }
// Box2D drops the angular velocity and recomputes the mass data when this changes.
void Body::setFixedRotation(bool v) { TUMBIX_BODY_OP(body_->SetFixedRotation(v)); }
void Body::setGravityScale(double v) {
  const float g = static_cast<float>(v);
  TUMBIX_BODY_OP(body_->SetGravityScale(g));
}

#undef TUMBIX_BODY_OP

// ---------------------------------------------------------------------------------------------
// Physics

Physics::Physics() = default;

// The flag is cleared first: step(), the dispatch loops and preSolve hold their own copy of alive_
// and read it after a handler returns, when this object may no longer exist.
Physics::~Physics() {
  *alive_ = false;
  if (!world_) return;
  // Moving world_ out leaves it null, so endWorld below cuts the bodies loose without freeing the
  // world that Box2D is still working in.
  if (inStep_) {
    // Destroyed from a handler inside the step: the step still runs on this world, so it is
    // put aside, quiet, and freed once no step is running.
    world_->SetContactListener(nullptr);
    relay_->cutOff();
    g_retired.worlds.push_back(std::move(world_));
    g_retired.relays.push_back(std::move(relay_));
  }
  endWorld();
}

// Also resumes a paused world: with a world present it just clears paused_. Gravity set beforehand
// is used for the new world.
void Physics::start() {
  paused_ = false;
  if (world_) return;
  ++generation_;
  world_ = std::make_unique<b2World>(b2Vec2(static_cast<float>(gx_), static_cast<float>(gy_)));
  relay_ = std::make_unique<ContactRelay>(this);
  world_->SetContactListener(relay_.get());
  engine_ = Engine::instance();
  // Without an engine no hooks are added, so ticks do not drive this world.
  if (engine_) {
    hooks_[0] = engine_->addStepHook(TickStep::Physics, [this] { onStepHook(); });
    hooks_[1] = engine_->addStepHook(TickStep::Deferred, [this] { onDeferredHook(); });
    hooks_[2] = engine_->addStepHook(TickStep::BodySync, [this] { onSyncHook(); });
  }
}

// Inside a step the world cannot be freed, so step() ends it after Box2D returns. From a collision
// handler run by dispatchEvents the world ends at once, and that loop notices by generation_.
void Physics::stop() {
  if (!world_) return;
  if (inStep_) {
    stopAfterStep_ = true;
    return;
  }
  endWorld();
}

void Physics::endWorld() {
  // Tells loops further up the stack that the lists they were walking have been emptied.
  ++generation_;
  // If another engine is current, or none, engine_ may point at one that is gone, so its hooks are
  // left alone.
  if (engine_ && Engine::instance() == engine_) {
    engine_->removeStepHook(TickStep::Physics, hooks_[0]);
    engine_->removeStepHook(TickStep::Deferred, hooks_[1]);
    engine_->removeStepHook(TickStep::BodySync, hooks_[2]);
  }
  engine_ = nullptr;
  // Nothing more reaches the game from this world.
  if (world_) world_->SetContactListener(nullptr);
  events_.clear();
  pending_.clear();
  applying_.clear();
  currentPreSolve_ = nullptr;
  // The set is copied and every link cut before any Body is destroyed. Otherwise each destructor
  // would call releaseBody, changing the set during the walk and destroying Box2D bodies one by
  // one.
  const auto bodies = bodies_;
  bodies_.clear();
  for (Body* b : bodies) {
    b->physics_ = nullptr;
    b->body_ = nullptr;
  }
  // The objects stay; their bodies go.
  for (Body* b : bodies) {
    DisplayObject* obj = b->obj_;
    // Taken away only if this Body is still the object's component.
    if (obj->physics() == b) obj->takePhysics().reset();
  }
  // Frees all remaining Box2D bodies together; no Body points at them by now.
  world_.reset();
  relay_.reset();
  paused_ = false;
  locked_ = false;
  inStep_ = false;
  stopAfterStep_ = false;
}

// Zero and negative values are ignored because conversions divide by the scale. Existing bodies
// keep their metres: one at 5 m shows at 150 with a scale of 30, and at 300 when next synced after
// a change to 60.
void Physics::setScale(double unitsPerMetre) {
  if (unitsPerMetre > 0) scale_ = unitsPerMetre;
}

// Passed to Box2D unscaled, so in metres per second squared, and kept for the next start().
void Physics::setGravity(double gx, double gy) {
  gx_ = gx;
  gy_ = gy;
  if (world_) world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

// Position comes first here, while Box2D's Step takes the velocity count first.
void Physics::setIterations(int position, int velocity) {
  positionIterations_ = std::max(1, position);
  velocityIterations_ = std::max(1, velocity);
}

// The object owns the returned Body, so the pointer ends with it. Null means no world or a removed
// object. While locked_, the Body is returned before its Box2D body exists: getters give zero or
// false until the queue has run.
Body* Physics::addBody(DisplayObject& obj, BodyType type, const std::vector<FixtureDef>& fixtures,
                       const BodyOptions& opts) {
  if (!world_) {
    std::fprintf(stderr, "physics: addBody before the world was started (%s)\n", obj.name.c_str());
    return nullptr;
  }
  if (obj.isRemoved()) return nullptr;
  // The old Body goes first, so its Box2D body is destroyed, or queued for it, ahead of the new
  // one's creation.
  if (obj.physics()) obj.takePhysics().reset();
  auto owned = std::unique_ptr<Body>(new Body(this, &obj, type));
  Body* b = owned.get();
  bodies_.insert(b);
  obj.setPhysics(std::move(owned));
  const std::vector<FixtureDef> defs = fixtures.empty() ? std::vector<FixtureDef>{FixtureDef{}} : fixtures;
  if (locked_) {
    // Everything is captured by value, since the caller's arguments are gone when this runs. The
    // object's place and size are read at that time, not now.
    defer(b, [this, b, defs, opts] { createBody(*b, defs, opts); });
  } else {
    createBody(*b, defs, opts);
  }
  return b;
}

// Must run while the world is unlocked, as Box2D creates nothing during a step.
void Physics::createBody(Body& b, const std::vector<FixtureDef>& fixtures, const BodyOptions& opts) {
  DisplayObject& obj = *b.obj_;
  b2BodyDef bd;
  bd.type = toB2(b.type_);
  bd.position.Set(static_cast<float>(obj.x() / scale_), static_cast<float>(obj.y() / scale_));
  bd.angle = static_cast<float>(degToRad(obj.rotation()));
  bd.bullet = opts.isBullet;
  bd.angularDamping = static_cast<float>(opts.angularDamping);
  bd.allowSleep = opts.isSleepingAllowed;
  bd.fixedRotation = opts.isFixedRotation;
  bd.gravityScale = static_cast<float>(opts.gravityScale);
  bd.userData.pointer = reinterpret_cast<uintptr_t>(&b);
  b.body_ = world_->CreateBody(&bd);

  // Shapes are given around the object's centre; the body's origin is the object's reference
  // point, so shift them by the reference point's offset from the centre.
  double ox = 0, oy = 0;
  if (!obj.isGroup()) {
    // For a width of 100 and anchorX 0, ox is -50: the centre lies 50 units right of the body's
    // origin, which is 1 m at a scale of 50.
    ox = (obj.anchorX() - 0.5) * obj.width();
    oy = (obj.anchorY() - 0.5) * obj.height();
  } else if (obj.anchorX() != 0.5 || obj.anchorY() != 0.5) {
    // A group's shapes are given around its own origin. Bounds from -20 to 80 with anchorX 0 give
    // ox = -20, moving shapes 20 units right. With both anchors at 0.5 the offset stays 0,
    // whatever the bounds.
    const Bounds lb = obj.localBounds();
    ox = lb.xMin + obj.anchorX() * lb.width();
    oy = lb.yMin + obj.anchorY() * lb.height();
  }
  auto toBody = [&](double x, double y) {
    return b2Vec2(static_cast<float>((x - ox) / scale_), static_cast<float>((y - oy) / scale_));
  };
  // Smallest half-size or radius, so an object of zero width still gets a shape with some area.
  const float minHalf = b2_linearSlop;

  for (size_t i = 0; i < fixtures.size(); ++i) {
    const FixtureDef& fd = fixtures[i];
    b2PolygonShape poly;
    b2CircleShape circle;
    b2Shape* shape = &poly;
    bool asRect = fd.shape == FixtureDef::Shape::Rect;
    if (fd.shape == FixtureDef::Shape::Polygon) {
      std::vector<b2Vec2> pts;
      pts.reserve(fd.points.size());
      for (const Point& p : fd.points) pts.push_back(toBody(p.x, p.y));
      if (usablePolygon(pts)) {
        poly.Set(pts.data(), static_cast<int32>(pts.size()));
      } else {
        std::fprintf(stderr, "physics: unusable polygon (%zu points) on %s; its rectangle is used\n",
                     fd.points.size(), obj.name.c_str());
        asRect = true;
      }
    } else if (fd.shape == FixtureDef::Shape::Circle) {
      circle.m_radius = std::max(minHalf, static_cast<float>(fd.radius / scale_));
      // (0, 0) is the object's centre, which toBody places relative to the body's origin.
      circle.m_p = toBody(0, 0);
      shape = &circle;
    }
    // A separate test rather than an else, so a rejected polygon arrives here too.
    if (asRect) {
      const Bounds lb = obj.isGroup()
                            ? obj.localBounds()
                            : Bounds{-obj.width() / 2, -obj.height() / 2, obj.width() / 2, obj.height() / 2};
      const float hw = std::max(minHalf, static_cast<float>(lb.width() / 2 / scale_));
      const float hh = std::max(minHalf, static_cast<float>(lb.height() / 2 / scale_));
      // A group's bounds need not be centred on its origin: from -20 to 80 the half-width is 50
      // and the box sits at 30, before the shift and scaling.
      poly.SetAsBox(hw, hh, toBody((lb.xMin + lb.xMax) / 2, (lb.yMin + lb.yMax) / 2), 0);
      shape = &poly;
    }
    b2FixtureDef def;
    def.shape = shape;
    // A value missing from the fixture is taken from the facility's material_, as it stands at
    // creation.
    def.density = static_cast<float>(fd.density.value_or(material_.density));
    def.friction = static_cast<float>(fd.friction.value_or(material_.friction));
    def.restitution = static_cast<float>(fd.bounce.value_or(material_.bounce));
    def.isSensor = fd.isSensor;
    def.userData.pointer = static_cast<uintptr_t>(i);
    // Box2D copies the shape, so poly and circle can be locals of this loop.
    b.body_->CreateFixture(&def);
  }
  b.noteTransform();
  // The display keeps its own (exact) values; it follows once the body moves.
}

void Physics::removeBody(DisplayObject& obj) {
  if (bodyOf(obj)) obj.takePhysics().reset();
}

// Cuts a Body off from the world. The first test makes a second call do nothing, as when an object
// is removed and its Body destroyed later.
void Physics::releaseBody(Body* b) {
  if (b->physics_ != this) return;
  bodies_.erase(b);
  // Entries are voided, not erased, because dispatchEvents or applyPending may be walking these
  // lists by index right now.
  for (auto& e : events_)
    if (e.a == b || e.b == b) e.a = e.b = nullptr;
  for (auto* list : {&pending_, &applying_})
    for (auto& p : *list)
      if (p.body == b) p.body = nullptr;
  b2Body* raw = b->body_;
  b->physics_ = nullptr;
  b->body_ = nullptr;
  // The creation was still queued; its entry has just been voided, so no Box2D body will appear.
  if (!raw) return;
  // From here on the contact listener cannot see the object.
  raw->GetUserData().pointer = 0;
  if (locked_) {
    // The entry needs no Body, so applyPending runs it although its body field is null. If the
    // world ends first, the queue is cleared and the world frees the body itself.
    pending_.push_back({nullptr, false, [this, raw] { world_->DestroyBody(raw); }});
  } else {
    world_->DestroyBody(raw);
  }
}

void Physics::onStepHook() {
  if (!world_ || paused_) return;
  step();
}

void Physics::step() {
  if (!world_) return;
  inStep_ = locked_ = true;
  // A copy that outlives this object, should a handler destroy it during the step.
  const auto alive = alive_;
  ++g_stepping;
  world_->Step(static_cast<float>(kStep), velocityIterations_, positionIterations_);
  // Touches globals only, so it can run before the check that this object still exists. In a
  // nested step the count stays above 0 and retired worlds wait.
  if (--g_stepping == 0) g_retired = {};
  if (!*alive) return;
  inStep_ = locked_ = false;
  currentPreSolve_ = nullptr;
  // Contacts recorded in this step are dropped undelivered when a stop was asked for.
  if (stopAfterStep_) {
    endWorld();
    return;
  }
  dispatchEvents();
}

void Physics::onDeferredHook() {
  // Changes asked for by the handlers of changes (a type change ends contacts) get a few
  // rounds; anything still queued after that waits for the next tick.
  const auto alive = alive_;
  // For example, a collision handler calls setType: round one applies it, Box2D ends the contacts,
  // and the ended events are delivered in the same round. What their handlers queue is applied in
  // round two.
  for (int round = 0; round < 4 && world_ && (!pending_.empty() || !events_.empty()); ++round) {
    applyPending();
    if (!*alive) return;
    if (world_) dispatchEvents();
    if (!*alive) return;
  }
}

void Physics::applyPending() {
  applying_.clear();
  // Swapping first means changes deferred while these run collect in pending_ for the next round.
  applying_.swap(pending_);
  const uint64_t gen = generation_;
  const auto alive = alive_;
  for (size_t i = 0; i < applying_.size(); ++i) {
    if (!*alive || generation_ != gen) return;
    if (applying_[i].needsBody) {
      // The Body was released after queueing this, so the change has no target.
      if (!applying_[i].body) continue;
      // Lowered before the change runs, matching the count of those still waiting; at 0 later
      // calls go straight to Box2D again.
      --applying_[i].body->queued_;
    }
    // Moved out of the list so that clearing applying_, as endWorld does, cannot destroy the
    // function while it runs.
    auto fn = std::move(applying_[i].fn);
    fn();
  }
  applying_.clear();
}

void Physics::onSyncHook() {
  if (!world_) return;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (Body* body = bodyData(b)) body->syncDisplay();
}

void Physics::dispatchEvents() {
  if (events_.empty()) return;
  const uint64_t gen = generation_;
  const auto alive = alive_;
  // Box2D is not stepping here, but the lock makes handlers queue creations, moves, type changes
  // and destructions, so the bodies named in events_ stay put until the loop ends.
  locked_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      const Contact ev = events_[i];  // re-read: a handler may have removed either object
      if (!ev.a || !ev.b) break;
      Body* self = side == 0 ? ev.a : ev.b;
      Body* other = side == 0 ? ev.b : ev.a;
      DisplayObject* so = self->obj_;
      DisplayObject* oo = other->obj_;
      if (!so->onCollision) continue;
      // Both objects are brought to where the step left their bodies before the handler sees them.
      self->syncDisplay();
      other->syncDisplay();
      auto keepSelf = hold(so);
      auto keepOther = hold(oo);
      CollisionEvent e;
      e.phase = ev.phase;
      e.self = so;
      e.other = oo;
      // Each handler sees itself as self: fixtures 0 and 2 reach the first object as 0 and 2, the
      // second as 2 and 0.
      e.selfFixture = side == 0 ? ev.fa : ev.fb;
      e.otherFixture = side == 0 ? ev.fb : ev.fa;
      // A copy, so a handler that replaces or clears onCollision does not destroy itself while
      // running.
      CollisionHandler h = so->onCollision;
      h(e);
      // Members are left untouched: the object may be gone, or endWorld has already emptied
      // events_ and reset locked_. Comparing generation_ also catches a handler that stopped the
      // world and started a new one.
      if (!*alive || generation_ != gen) return;  // the handler ended the world
    }
  }
  events_.clear();
  locked_ = false;
}

// Called by Box2D in mid-step, so it just records the contact; handlers run later from
// dispatchEvents.
void Physics::beginContact(b2Contact* c) {
  Body* a = bodyData(c->GetFixtureA());
  Body* b = bodyData(c->GetFixtureB());
  if (!a || !b) return;
  events_.push_back(
      {CollisionPhase::Began, a, b, fixtureIndex(c->GetFixtureA()), fixtureIndex(c->GetFixtureB())});
}

// Also reached outside a step, when a type change or a destruction ends contacts. That is why the
// deferred hook looks at events_ as well as pending_.
void Physics::endContact(b2Contact* c) {
  Body* a = bodyData(c->GetFixtureA());
  Body* b = bodyData(c->GetFixtureB());
  if (!a || !b) return;
  events_.push_back(
      {CollisionPhase::Ended, a, b, fixtureIndex(c->GetFixtureA()), fixtureIndex(c->GetFixtureB())});
}

// Runs handlers inside the step, because a contact can be let through only before it is solved. If
// the first object's handler disables the contact, the second object's handler is still asked.
void Physics::preSolve(b2Contact* c) {
  const uint64_t gen = generation_;
  const auto alive = alive_;
  for (int side = 0; side < 2; ++side) {
    // Re-read each time: the first handler may have removed either object.
    Body* a = bodyData(c->GetFixtureA());
    Body* b = bodyData(c->GetFixtureB());
    if (!a || !b) return;
    Body* self = side == 0 ? a : b;
    Body* other = side == 0 ? b : a;
    DisplayObject* so = self->obj_;
    if (!so->onPreCollision) continue;
    // Inside the step an object shows where its body is now.
    self->syncDisplay();
    other->syncDisplay();
    auto keepSelf = hold(so);
    auto keepOther = hold(other->obj_);
    PreCollisionEvent e;
    e.self = so;
    e.other = other->obj_;
    e.selfFixture = fixtureIndex(side == 0 ? c->GetFixtureA() : c->GetFixtureB());
    e.otherFixture = fixtureIndex(side == 0 ? c->GetFixtureB() : c->GetFixtureA());
    // Holds for the current step, as Box2D enables the contact again at its next update. The
    // captured pointer is Box2D's, so the function must not be kept beyond the handler.
    e.disableContact = [c] { c->SetEnabled(false); };
    PreCollisionHandler h = so->onPreCollision;
    // Lets setSensor, called from the handler, reach the contact being solved.
    currentPreSolve_ = c;
    h(e);
    if (!*alive) return;
    currentPreSolve_ = nullptr;
    // After a stop request the second object's handler is not called.
    if (generation_ != gen || stopAfterStep_) return;
  }
}

}  // namespace engine
