#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;

namespace {

constexpr double kScale = 80;
constexpr double kGravity = 10;  // m/s^2, y down

// A world set up the way a play sets it up, driven through the real engine tick.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    physics.setScale(kScale);
    physics.setGravity(0, kGravity);
    physics.setIterations(16, 6);
    physics.start();
  }

  DisplayPtr object(const std::string& name, double x, double y, double w, double h) {
    auto o = std::make_shared<DisplayObject>();
    o->name = name;
    o->setSize(w, h);
    o->setPosition(x, y);
    engine.stage().insert(o);
    return o;
  }

  // A static 200 x 20 ledge whose top is at y = 290.
  DisplayPtr ledge() {
    auto l = object("ledge", 160, 300, 200, 20);
    physics.addBody(*l, BodyType::Static);
    return l;
  }

  Engine engine;
  Physics physics;
};

struct Logged {
  std::string self, other;
  CollisionPhase phase;
};

CollisionHandler logInto(std::vector<Logged>& log) {
  return [&log](const CollisionEvent& e) {
    log.push_back({e.self->name, e.other->name, e.phase});
    return false;
  };
}

std::string describe(const std::vector<Logged>& log) {
  std::string s;
  for (const auto& l : log)
    s += l.self + (l.phase == CollisionPhase::Began ? " began " : " ended ") + l.other + "; ";
  return s;
}

}  // namespace

// Shapes come to rest where their geometry puts them: the rectangle of the object, a circle, a
// polygon that differs from the object's rectangle, and a body made from a turned, scaled
// object (it takes the rotation, not the scale), and an object whose reference point is its
// top-left corner (the body's origin is that corner, the shape still its rectangle).
TEST_F(PhysicsTest, BodiesComeToRestOnALedgeWhereTheirShapeSays) {
  struct Case {
    const char* name;
    double w, h, rotation, scale;
    FixtureDef fixture;
    double restY;  // the object's y at rest on the ledge top (y = 290)
    RefPoint ref = RefPoint::Center;
  };
  const std::vector<Case> cases = {
      {"rectangle", 40, 40, 0, 1, FixtureDef::rect(), 270},
      {"circle", 40, 40, 0, 1, FixtureDef::circle(15), 275},
      {"flat polygon", 40, 40, 0, 1, FixtureDef::polygon({{-20, -10}, {20, -10}, {20, 10}, {-20, 10}}), 280},
      {"turned and scaled", 80, 20, 90, 2, FixtureDef::rect(), 250},
      {"top-left reference", 40, 40, 0, 1, FixtureDef::rect(), 250, RefPoint::TopLeft},
  };
  auto l = ledge();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = object(c.name, 160, 150, c.w, c.h);
    o->setReferencePoint(c.ref);
    o->setRotation(c.rotation);
    o->setScale(c.scale);
    Body* b = physics.addBody(*o, BodyType::Dynamic, {c.fixture}, {.isFixedRotation = true});
    ASSERT_NE(b, nullptr);
    engine.runTicks(120);
    // Box2D keeps a skin of about one unit around polygons.
    EXPECT_NEAR(o->y(), c.restY, 1.5);
    EXPECT_NEAR(o->x(), 160, 0.01);
    EXPECT_NEAR(o->rotation(), c.rotation, 0.01);
    EXPECT_NEAR(b->getLinearVelocity().y, 0, 1);
    o->removeSelf();
  }
}

TEST_F(PhysicsTest, FixturesTakeTheDefaultMaterialAndBadPolygonsFallBackToTheRectangle) {
  auto o = object("crate", 100, 100, 40, 20);
  FixtureDef own = FixtureDef::rect().withDensity(0.5).withFriction(20).withBounce(1.07);
  FixtureDef degenerate = FixtureDef::polygon({{0, 0}, {10, 0}, {20, 0}});  // no area
  Body* b = physics.addBody(*o, BodyType::Dynamic, {FixtureDef::rect(), own, degenerate});
  ASSERT_EQ(b->fixtureCount(), 3);
  for (b2Fixture* f = b->raw()->GetFixtureList(); f; f = f->GetNext()) {
    const auto index = f->GetUserData().pointer;
    SCOPED_TRACE(index);
    const bool given = index == 1;
    EXPECT_FLOAT_EQ(f->GetDensity(), given ? 0.5f : 1.0f);
    EXPECT_FLOAT_EQ(f->GetFriction(), given ? 20.0f : 0.2f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), given ? 1.07f : 0.0f);
    // Every fixture here is the object's 40 x 20 rectangle, never Box2D's 1 m stand-in box.
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, b->raw()->GetTransform(), 0);
    EXPECT_NEAR((box.upperBound.x - box.lowerBound.x) * kScale, 40, 2);
    EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) * kScale, 20, 2);
  }
}

// The cat's box: 36 x 25 units at density 0.5 is 0.0703125 kg; the launch impulse (0.3, -0.4)
// gives (341.3, -455.1) units/s, and the flight then follows the stepped parabola.
TEST_F(PhysicsTest, ImpulseGivesTheVelocityMassAndScalePredictAndFlightFollowsTheParabola) {
  auto cat = object("cat", 100, 400, 36, 25);
  Body* b = physics.addBody(*cat, BodyType::Dynamic, {FixtureDef::rect().withDensity(0.5)},
                            {.isBullet = true, .angularDamping = 5, .isSleepingAllowed = false});
  const double m = 0.45 * 0.3125 * 0.5;
  ASSERT_NEAR(b->mass(), m, 1e-4);
  b->applyLinearImpulse(0.3, -0.4, cat->x(), cat->y());
  const double vx = 0.3 / m * kScale, vy = -0.4 / m * kScale;
  EXPECT_NEAR(b->getLinearVelocity().x, vx, 0.05);
  EXPECT_NEAR(b->getLinearVelocity().y, vy, 0.05);
  EXPECT_NEAR(vx, 341.33, 0.01);

  // Box2D steps velocity first, then position: after n steps of dt,
  // y = y0 + vy n dt + g dt^2 n (n + 1) / 2.
  const double g = kGravity * kScale, dt = Physics::kStep;
  for (int n = 1; n <= 30; ++n) {
    engine.tick();
    SCOPED_TRACE(n);
    EXPECT_NEAR(cat->x(), 100 + vx * n * dt, 0.05);
    EXPECT_NEAR(cat->y(), 400 + vy * n * dt + g * dt * dt * n * (n + 1) / 2, 0.05);
  }
  EXPECT_NEAR(b->getLinearVelocity().y, vy + g * 30 * dt, 0.05);
  EXPECT_NEAR(cat->rotation(), 0, 1e-6);  // through the centre: no spin
}

TEST_F(PhysicsTest, VelocitiesAreInUnitsAndDegreesPerSecond) {
  physics.setGravity(0, 0);
  auto o = object("spinner", 100, 100, 20, 20);
  Body* b = physics.addBody(*o, BodyType::Dynamic);
  b->setLinearVelocity(60, -30);
  b->setAngularVelocity(90);
  engine.runTicks(30);
  EXPECT_NEAR(o->x(), 160, 0.01);
  EXPECT_NEAR(o->y(), 70, 0.01);
  EXPECT_NEAR(o->rotation(), 90, 0.01);
  EXPECT_NEAR(b->getAngularVelocity(), 90, 1e-3);
}

// Writing x, y or rotation (or tweening them) moves the body; the display keeps the value
// written rather than the body's rounded one.
TEST_F(PhysicsTest, WritingTheTransformMovesTheBodyAndKeepsTheWrittenValues) {
  auto perch = object("perch", 100, 100, 40, 10);
  Body* b = physics.addBody(*perch, BodyType::Static);
  perch->setPosition(123.4, 56.7);
  perch->setRotation(33.3);
  EXPECT_NEAR(b->raw()->GetPosition().x * kScale, 123.4, 1e-3);
  EXPECT_NEAR(b->raw()->GetAngle(), degToRad(33.3), 1e-6);
  engine.runTicks(2);
  EXPECT_EQ(perch->x(), 123.4);
  EXPECT_EQ(perch->y(), 56.7);
  EXPECT_EQ(perch->rotation(), 33.3);

  transitionTo(perch, {.time = 100, .x = 200});
  engine.runTicks(5);
  EXPECT_EQ(perch->x(), 200);
  EXPECT_NEAR(b->raw()->GetPosition().x * kScale, 200, 1e-3);
}

// A body at rest falls asleep; moved by hand onto another ledge it meets that ledge at the next
// step and leaves the contacts of where it was (a sleeping body would keep them and touch nothing).
TEST_F(PhysicsTest, ABodyMovedWhileAsleepLeavesItsOldContactsAndMeetsItsNewOnes) {
  auto a = ledge();
  a->name = "ledgeA";
  auto b = object("ledgeB", 160, 600, 200, 20);
  physics.addBody(*b, BodyType::Static);
  auto box = object("box", 160, 260, 40, 40);
  Body* body = physics.addBody(*box, BodyType::Dynamic);
  std::vector<Logged> log;
  box->onCollision = logInto(log);
  engine.runTicks(90);
  ASSERT_FALSE(body->isAwake());
  ASSERT_EQ(describe(log), "box began ledgeA; ");
  log.clear();
  box->setPosition(160, 570);  // resting on ledge B
  engine.runTicks(2);
  EXPECT_EQ(describe(log), "box began ledgeB; box ended ledgeA; ");
}

// Type changes, transforms and new bodies asked for inside a handler wait for the step to
// end and then apply in the order asked.
TEST_F(PhysicsTest, ChangesAskedInsideAHandlerApplyAfterTheStep) {
  auto l = ledge();
  auto box = object("box", 160, 200, 40, 40);
  auto late = object("late", 20, 20, 10, 10);
  Body* b = physics.addBody(*box, BodyType::Dynamic);
  Body* lb = bodyOf(*l);
  bool handled = false;
  box->onCollision = [&](const CollisionEvent& e) {
    if (e.phase != CollisionPhase::Began || handled) return false;
    handled = true;
    EXPECT_TRUE(physics.isLocked());
    lb->setType(BodyType::Dynamic);
    box->setPosition(10, 10);
    box->setPosition(50, 40);
    box->setRotation(45);
    physics.addBody(*late, BodyType::Kinematic);
    // Nothing has moved or changed in the world yet.
    EXPECT_EQ(lb->raw()->GetType(), b2_staticBody);
    EXPECT_GT(b->raw()->GetPosition().y * kScale, 200);
    EXPECT_EQ(bodyOf(*late)->raw(), nullptr);
    return false;
  };
  for (int i = 0; i < 60 && !handled; ++i) engine.tick();
  ASSERT_TRUE(handled);
  EXPECT_FALSE(physics.isLocked());
  EXPECT_EQ(lb->raw()->GetType(), b2_dynamicBody);
  EXPECT_NEAR(b->raw()->GetPosition().x * kScale, 50, 1e-3);
  EXPECT_NEAR(b->raw()->GetPosition().y * kScale, 40, 1e-3);
  EXPECT_NEAR(b->raw()->GetAngle(), degToRad(45), 1e-6);
  EXPECT_EQ(box->x(), 50);
  EXPECT_EQ(box->y(), 40);
  ASSERT_NE(bodyOf(*late)->raw(), nullptr);
  EXPECT_EQ(bodyOf(*late)->raw()->GetType(), b2_kinematicBody);
  EXPECT_NEAR(bodyOf(*late)->raw()->GetPosition().x * kScale, 20, 1e-3);
}

// A one-way perch: a body coming from below passes through, and lands on it from above.
// The pass is made either by disabling the contact, or by switching the perch to a sensor
// until the body is clear (which must also let the contact of that very step through).
TEST_F(PhysicsTest, OneWayPerchLetsABodyUpThroughAndHoldsItFromAbove) {
  enum class Pass { DisableContact, SwitchToSensor };
  for (Pass mode : {Pass::DisableContact, Pass::SwitchToSensor}) {
    SCOPED_TRACE(mode == Pass::DisableContact ? "disable contact" : "switch to sensor");
    auto perch = object("perch", 160, 300, 200, 10);  // top at 295
    Body* pb = physics.addBody(*perch, BodyType::Static);
    auto cat = object("cat", 160, 400, 30, 30);
    Body* cb = physics.addBody(*cat, BodyType::Dynamic, {FixtureDef::rect()}, {.isFixedRotation = true});
    cb->setLinearVelocity(0, -700);

    int passes = 0;
    cat->onPreCollision = [&](PreCollisionEvent& e) {
      // Inside the step the object stands where its body is now.
      EXPECT_NEAR(e.self->y(), cb->raw()->GetPosition().y * kScale, 1e-3);
      const bool fromBelow = e.self->y() + 15 > e.other->y() - 5 + 1;
      if (!fromBelow) return;
      ++passes;
      if (mode == Pass::DisableContact)
        e.disableContact();
      else
        pb->setSensor(true);
    };
    double highest = cat->y();
    engine.addEnterFrame([&](const FrameEvent&) {
      highest = std::min(highest, cat->y());
      if (mode == Pass::SwitchToSensor && pb->isSensor() && cat->y() + 15 < perch->y() - 5)
        pb->setSensor(false);
    });
    engine.runTicks(150);
    EXPECT_GT(passes, 0);
    EXPECT_LT(highest, 250);               // went up through the perch
    EXPECT_NEAR(cat->y(), 295 - 15, 1.5);  // and came down onto it
    EXPECT_NEAR(cb->getLinearVelocity().y, 0, 1);
    perch->removeSelf();
    cat->removeSelf();
  }
}

// Sensor overlaps are reported both ways (each object gets its own event), with the fixture
// that touched, whether the other side is a sensor too or solid.
TEST_F(PhysicsTest, SensorOverlapsBeginAndEnd) {
  for (bool solidTarget : {false, true}) {
    SCOPED_TRACE(solidTarget ? "sensor through solid" : "sensor through sensor");
    auto coin = object("coin", 160, 200, 20, 20);
    physics.addBody(*coin, BodyType::Static, {FixtureDef::rect().sensor(!solidTarget)});
    auto arrow = object("arrow", 160, 100, 10, 10);
    physics.addBody(*arrow, BodyType::Dynamic,
                    {FixtureDef::circle(20).sensor(), FixtureDef::rect().sensor()});
    std::vector<Logged> log;
    std::vector<int> arrowFixtures;
    coin->onCollision = logInto(log);
    arrow->onCollision = [&](const CollisionEvent& e) {
      arrowFixtures.push_back(e.selfFixture);
      EXPECT_EQ(e.otherFixture, 0);
      return logInto(log)(e);
    };
    engine.runTicks(30);
    ASSERT_EQ(log.size(), 8u) << describe(log);
    // The circle (fixture 0) reaches the coin before the small box and leaves after it.
    EXPECT_EQ(arrowFixtures, (std::vector<int>{0, 1, 1, 0}));
    int began = 0, ended = 0;
    for (const auto& l : log) (l.phase == CollisionPhase::Began ? began : ended)++;
    EXPECT_EQ(began, 4);
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(log.back().phase, CollisionPhase::Ended);
    coin->removeSelf();
    arrow->removeSelf();
  }
}

// Events of one step and of successive steps reach the game in the order they happened, each
// contact to both of its objects before the next contact.
TEST_F(PhysicsTest, CollisionEventsArriveInTheOrderTheyHappened) {
  physics.setGravity(0, 0);
  std::vector<Logged> log;
  std::vector<DisplayPtr> gates;
  for (int i = 0; i < 3; ++i) {
    gates.push_back(object("gate" + std::to_string(i + 1), 100 + 40 * i, 100, 20, 40));
    physics.addBody(*gates.back(), BodyType::Static, {FixtureDef::rect().sensor()});
    gates.back()->onCollision = logInto(log);
  }
  auto runner = object("runner", 40, 100, 10, 10);
  physics.addBody(*runner, BodyType::Dynamic, {FixtureDef::rect().sensor()})->setLinearVelocity(600, 0);
  runner->onCollision = logInto(log);
  engine.runTicks(20);

  ASSERT_EQ(log.size(), 12u) << describe(log);
  std::vector<std::string> seen;
  for (size_t i = 0; i < log.size(); i += 2) {
    // The two sides of one contact come together, swapped.
    EXPECT_EQ(log[i].self, log[i + 1].other) << describe(log);
    EXPECT_EQ(log[i].other, log[i + 1].self) << describe(log);
    EXPECT_EQ(log[i].phase, log[i + 1].phase);
    const std::string gate = log[i].self == "runner" ? log[i].other : log[i].self;
    seen.push_back((log[i].phase == CollisionPhase::Began ? "+" : "-") + gate);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"+gate1", "-gate1", "+gate2", "-gate2", "+gate3", "-gate3"}));
}

// An object may remove itself (or the other object) from its collision handler: its body goes
// after the step and nothing is reported about it afterwards.
TEST_F(PhysicsTest, RemovingAnObjectInsideACollisionHandlerIsSafe) {
  for (bool removeSelf : {true, false}) {
    SCOPED_TRACE(removeSelf ? "removes itself" : "removes the other");
    auto l = ledge();
    const int64_t live = DisplayObject::liveCount();
    std::vector<Logged> ledgeLog;
    bool gone = false;
    {
      auto arrow = object("arrow", 160, 200, 20, 20);
      physics.addBody(*arrow, BodyType::Dynamic);
      auto remover = [&gone, weak = std::weak_ptr<DisplayObject>(arrow)](const CollisionEvent&) {
        if (auto a = weak.lock()) a->removeSelf();
        gone = true;
        return true;
      };
      if (removeSelf) arrow->onCollision = remover;
      l->onCollision = [&, remover](const CollisionEvent& e) {
        EXPECT_FALSE(gone) << "reported after its removal: " << e.other->name;
        ledgeLog.push_back({e.self->name, e.other->name, e.phase});
        if (!removeSelf) remover(e);
        return false;
      };
    }
    engine.runTicks(60);
    EXPECT_TRUE(gone);
    EXPECT_EQ(DisplayObject::liveCount(), live);  // the arrow is gone
    EXPECT_LE(ledgeLog.size(), 1u);
    EXPECT_EQ(physics.bodyCount(), 1);
    l->removeSelf();
    EXPECT_EQ(physics.bodyCount(), 0);
  }
}

TEST_F(PhysicsTest, PausedWorldHoldsStillAndResumesWithItsVelocities) {
  physics.setGravity(0, 0);
  auto o = object("glider", 100, 100, 10, 10);
  Body* b = physics.addBody(*o, BodyType::Dynamic);
  b->setLinearVelocity(30, 0);
  engine.runTicks(10);
  const double x = o->x();
  physics.pause();
  EXPECT_TRUE(physics.isPaused());
  physics.pause();  // paused every frame while input is frozen: harmless
  engine.runTicks(10);
  EXPECT_EQ(o->x(), x);
  physics.start();
  EXPECT_FALSE(physics.isPaused());
  engine.runTicks(10);
  EXPECT_NEAR(o->x(), x + 10, 0.01);
}

// Ending the world sends no "ended" events, takes the bodies off the live objects and leaves
// the objects where they were; stopping from inside a handler is just as safe.
TEST_F(PhysicsTest, StopEndsTheWorldQuietlyAndKeepsTheObjects) {
  for (bool fromHandler : {false, true}) {
    SCOPED_TRACE(fromHandler ? "from a handler" : "from outside");
    physics.start();
    auto l = ledge();
    auto box = object("box", 160, 200, 40, 40);
    physics.addBody(*box, BodyType::Dynamic);
    std::vector<Logged> log;
    box->onCollision = [&](const CollisionEvent& e) {
      log.push_back({e.self->name, e.other->name, e.phase});
      if (fromHandler) physics.stop();
      return false;
    };
    l->onCollision = logInto(log);
    engine.runTicks(fromHandler ? 60 : 90);
    if (!fromHandler) {
      ASSERT_EQ(log.size(), 2u);  // resting on the ledge
      physics.stop();
    }
    const size_t seen = log.size();
    EXPECT_FALSE(physics.isStarted());
    EXPECT_EQ(bodyOf(*box), nullptr);
    EXPECT_EQ(bodyOf(*l), nullptr);
    EXPECT_EQ(box->parent(), &engine.stage());
    const double y = box->y();
    engine.runTicks(5);
    EXPECT_EQ(log.size(), seen);
    EXPECT_EQ(box->y(), y);
    box->setY(0);  // no body to tell any more
    box->removeSelf();
    l->removeSelf();
  }
}

TEST_F(PhysicsTest, SwitchingToKinematicEndsAndRestartsContacts) {
  auto bird = object("bird", 160, 270, 40, 20);
  physics.addBody(*bird, BodyType::Static);
  auto cat = object("cat", 160, 200, 30, 30);
  physics.addBody(*cat, BodyType::Dynamic);
  std::vector<Logged> log;
  int flown = 0;
  cat->onCollision = [&](const CollisionEvent& e) {
    log.push_back({e.self->name, e.other->name, e.phase});
    if (e.phase == CollisionPhase::Began && flown++ == 0) {
      Body* b = bodyOf(*e.other);
      b->setType(BodyType::Kinematic);
      EXPECT_EQ(b->type(), BodyType::Kinematic);  // as asked, though the world changes after the step
      b->setLinearVelocity(0, -100);
    }
    return false;
  };
  engine.runTicks(40);
  ASSERT_GE(log.size(), 2u) << describe(log);
  EXPECT_EQ(bodyOf(*bird)->raw()->GetType(), b2_kinematicBody);
  EXPECT_LT(bird->y(), 200);  // the flock flew off
}

// The play may be torn down (its physics destroyed) from any handler, inside the step or not;
// the objects stay and nothing more is reported.
TEST_F(PhysicsTest, DestroyingThePhysicsFromAHandlerIsSafe) {
  for (bool inPreSolve : {false, true}) {
    SCOPED_TRACE(inPreSolve ? "pre-collision" : "collision");
    auto own = std::make_unique<Physics>();
    own->setScale(kScale);
    own->setGravity(0, kGravity);
    own->start();
    auto l = object("ledge", 160, 300, 200, 20);
    own->addBody(*l, BodyType::Static);
    auto box = object("box", 160, 240, 40, 40);
    own->addBody(*box, BodyType::Dynamic);
    int calls = 0;
    auto end = [&] {
      ++calls;
      own.reset();
    };
    if (inPreSolve)
      box->onPreCollision = [&](PreCollisionEvent&) { end(); };
    else
      box->onCollision = [&](const CollisionEvent&) {
        end();
        return false;
      };
    l->onCollision = [&](const CollisionEvent&) { return own == nullptr ? (ADD_FAILURE(), false) : false; };
    engine.runTicks(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(bodyOf(*box), nullptr);
    EXPECT_EQ(box->parent(), &engine.stage());
    box->removeSelf();
    l->removeSelf();
  }
}
