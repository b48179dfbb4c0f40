/*
 * Drives the particle facility through a real engine, tick by tick, and checks emission counts,
 * motion, lifetimes and drawing. A test defines types, creates an emitter inside a group, attaches
 * types to it by name and then starts it, either as a burst or over time. The fixture's frame
 * listener passes engine ticks on to the facility, so time moves only when a test runs ticks. The
 * facility is one shared object reached through get(), and the tests rely on a new engine finding
 * it empty. Drawing is checked with a renderer that records batches and needs no graphics device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/particles/Particles.hpp"

using namespace engine;

namespace {

struct FakeTexture : Texture {
  int pixelWidth() const override { return 64; }
  int pixelHeight() const override { return 64; }
};

// Records what the emitters draw: triangles per texture and blend mode.
struct RecordingRenderer : Renderer {
  // Keeps a reference, so the display must outlive the renderer.
  explicit RecordingRenderer(const Display& d) : display(d) {}
  const Display& display;
  std::map<std::string, TexturePtr> textures;
  // One entry per draw call, in the order drawn; entries pile up over renders until a test clears
  // them.
  struct Batch {
    std::string path;
    BlendMode mode;
    std::vector<Vertex> v;
  };
  std::vector<Batch> batches;

  // Hands out one texture per path and keeps it, so the same path gives the same pointer.
  // drawTriangles depends on that to turn a pointer back into its path.
  TexturePtr texture(const std::string& path) override {
    auto& t = textures[path];
    if (!t) t = std::make_shared<FakeTexture>();
    return t;
  }
  TexturePtr textTexture(const std::string&, double, const std::string&) override { return nullptr; }
  // Copies the vertices so a test can read them after the render has returned. Indices are
  // ignored, and a texture that did not come from texture() is recorded with an empty path.
  void drawTriangles(Texture* tex, const Vertex* v, int nv, const int*, int, BlendMode mode) override {
    std::string path;
    for (auto& [p, t] : textures)
      if (t.get() == tex) path = p;
    batches.push_back({path, mode, std::vector<Vertex>(v, v + nv)});
  }
  // Counts four vertices as one quad, so a batch without vertices adds nothing.
  size_t quads() const {
    size_t n = 0;
    for (auto& b : batches) n += b.v.size() / 4;
    return n;
  }
  int screenWidth() const override { return display.windowWidth(); }
  int screenHeight() const override { return display.windowHeight(); }
  double pixelScale() const override { return display.pixelScale(); }
};

// A long-lived particle that stays where it is born, so counts of the living are counts made.
ParticleTypeDef still(const std::string& image = "Particle_Images/dot.png") {
  // The life of 1e9 ms is more than eleven days of engine time, far beyond what the tests run.
  // Speed and gravity stay at the type's defaults.
  ParticleTypeDef d;
  d.image = image;
  d.width = d.height = 10;
  d.lifeMs = 1e9;
  d.startOpacity = 1;
  d.startScale = 1;
  return d;
}

// The game's frame listener drives the facility; the engine's tick drives the listener.
struct ParticlesTest : ::testing::Test {
  // Must stay the first member: the group below is made from this engine's display, and members
  // are built in order of declaration and destroyed in reverse.
  Engine eng;
  Particles& fx = Particles::get();
  GroupPtr group = eng.display().newGroup();

  ParticlesTest() {
    eng.addEnterFrame([this](const FrameEvent&) { fx.update(); });
    fx.createType("Dot", still());
  }
  // Creating an emitter does not place it in the scene; the insert does. The tests that move,
  // remove or draw the group depend on the emitter being its child.
  EmitterPtr emitter(const std::string& name, double x = 160, double y = 240) {
    auto e = fx.createEmitter(name, x, y, 0, false, false);
    group->insert(e);
    return e;
  }
};

TEST_F(ParticlesTest, BurstMakesItsRateOfEachTypeAtOnceAndNothingMore) {
  fx.createType("Flash", still());
  fx.createType("Smoke", still());
  auto e = emitter("Poster");
  fx.attach("Poster", "Dot", 35, 100, 100);  // a burst does not wait for the delay
  fx.attach("Poster", "Flash", 3, 100, 0);
  // A rate of 0 adds none to the burst, so the total is 35 + 3 + 0 = 38.
  fx.attach("Poster", "Smoke", 0, 500, 0);
  fx.start("Poster", true);
  EXPECT_EQ(e->liveParticles(), 38u);
  // 60 ticks are 2000 ms, past the delay and all three durations, so a late emission would show in
  // the count.
  eng.runTicks(60);
  EXPECT_EQ(e->emittedSinceStart(), 38);
  EXPECT_FALSE(e->isRunning());
  int dots = 0;
  for (const auto& p : e->particles()) dots += p.type->name == "Dot";
  EXPECT_EQ(dots, 35);
}

// The rate is per second in a normal start; a burst takes the same number as a plain count.
struct Timing {
  double rate, durationMs, delayMs;
};
void PrintTo(const Timing& t, std::ostream* os) {
  *os << t.rate << "/s for " << t.durationMs << " ms after " << t.delayMs << " ms";
}
class NormalStart : public ParticlesTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(NormalStart, WaitsForTheDelayAndEmitsAtItsRateForItsDuration) {
  const Timing t = GetParam();
  auto e = emitter("Win0");
  fx.attach("Win0", "Dot", t.rate, t.durationMs, t.delayMs);
  fx.start("Win0");
  // Runs the clock forward to the given time and returns the count so far. It cannot go back, so
  // calls must come in rising order of time. The small margin keeps rounding in the summed tick
  // lengths from costing an extra tick.
  auto madeAt = [&](double ms) {
    while (eng.now() < ms - 1e-6) eng.tick();
    return e->emittedSinceStart();
  };
  // The start happens between ticks; the first update after it covers its first 33 ms.
  EXPECT_EQ(madeAt(t.delayMs), 0) << "none before the delay";
  // Durations under a second are measured whole. 16/s for 500 ms gives 8 in both checks, while 7/s
  // for 3000 ms gives 7 in the first second and 21 at the end.
  const double second = std::min(1000.0, t.durationMs);
  const long atDelay = madeAt(t.delayMs);
  const long inFirstSecond = madeAt(t.delayMs + second) - atDelay;
  EXPECT_EQ(inFirstSecond, std::lround(t.rate * second / 1000));
  const long atEnd = madeAt(t.delayMs + t.durationMs);
  EXPECT_EQ(atEnd, std::lround(t.rate * t.durationMs / 1000));
  EXPECT_EQ(madeAt(t.delayMs + t.durationMs + 2000), atEnd) << "none after the duration";
  EXPECT_FALSE(e->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Particles, NormalStart,
                         ::testing::Values(Timing{10, 100, 0},  // one puff
                                           Timing{20, 100, 0}, Timing{100, 100, 100}, Timing{16, 500, 0},
                                           Timing{10, 2000, 500}, Timing{7, 3000, 1000}, Timing{1, 1000, 0}));

TEST_F(ParticlesTest, TypesOnOneEmitterKeepTheirOwnTimesAndStopEndsEmitting) {
  auto e = emitter("Cat");
  fx.attach("Cat", "Dot", 30, 1000, 0);
  fx.createType("Late", still());
  fx.attach("Cat", "Late", 30, 1000, 500);
  fx.start("Cat");
  eng.runTicks(15);  // 500 ms
  EXPECT_EQ(e->emittedSinceStart(), 15);
  eng.runTicks(15);
  // At 1000 ms the first type has made 30 and the late one 15 in its first half second. Without
  // the stop below, the late one would go on to 1500 ms and bring the total to 60.
  EXPECT_EQ(e->emittedSinceStart(), 45);
  fx.stop("Cat");
  eng.runTicks(30);
  EXPECT_EQ(e->emittedSinceStart(), 45);
  EXPECT_EQ(e->liveParticles(), 45u) << "live particles live on after a stop";
  // A new start begins the times again.
  fx.start("Cat");
  eng.runTicks(15);
  // The count restarts with the new start: 15 from the first type, while the late one is again
  // waiting out its 500 ms.
  EXPECT_EQ(e->emittedSinceStart(), 15);
}

TEST_F(ParticlesTest, UnknownNamesDoNothingAndSayItOnce) {
  auto e = emitter("Cat");
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    fx.attach("Nobody", "Dot", 10, 100, 0);
    fx.attach("Cat", "NoSuchType", 10, 100, 0);
    fx.detachAll("Nobody");
    fx.start("Nobody", i == 1);
    fx.stop("Nobody");
    fx.deleteEmitter("Nobody");
  }
  // This emitter exists, but its only attach named an unknown type, so it runs with nothing to
  // emit.
  fx.start("Cat");
  eng.runTicks(10);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(e->emittedSinceStart(), 0);
  EXPECT_EQ(fx.liveParticles(), 0u);
  // One line per unknown name and operation, however often it is asked for.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5) << err;
}

TEST_F(ParticlesTest, CreatingUnderAUsedNameReplacesTheEmitter) {
  // Holding the pointer keeps the replaced emitter alive, so its state can still be read after its
  // removal.
  auto first = emitter("Impact1");
  fx.attach("Impact1", "Dot", 1, 1000, 0);
  fx.start("Impact1", true);
  EXPECT_EQ(first->liveParticles(), 1u);
  auto second = emitter("Impact1");
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(first->liveParticles(), 0u);
  EXPECT_EQ(group->numChildren(), 1u);
  EXPECT_EQ(fx.emitter("Impact1"), second.get());
  // The new one starts bare, and each new cloud shows.
  fx.start("Impact1", true);
  // Attachments belong to the emitter and not to its name, so the replacement inherits none.
  EXPECT_EQ(second->liveParticles(), 0u);
  fx.attach("Impact1", "Dot", 1, 1000, 0);
  fx.start("Impact1", true);
  EXPECT_EQ(fx.liveParticles(), 1u);
  // detachAll leaves nothing to emit.
  fx.detachAll("Impact1");
  fx.start("Impact1", true);
  EXPECT_EQ(second->emittedSinceStart(), 0);
}

TEST_F(ParticlesTest, DeleteAndCleanUpRemoveEmittersAndTypes) {
  auto a = emitter("Win0"), b = emitter("Win1");
  for (const char* n : {"Win0", "Win1"}) {
    // The long duration keeps both emitters emitting when they are deleted and cleaned up below.
    fx.attach(n, "Dot", 10, 999999, 0);
    fx.start(n);
  }
  eng.runTicks(10);
  fx.deleteEmitter("Win0");
  EXPECT_TRUE(a->isRemoved());
  EXPECT_EQ(fx.emitter("Win0"), nullptr);
  EXPECT_FALSE(b->isRemoved());

  fx.cleanUp();
  EXPECT_TRUE(b->isRemoved());
  EXPECT_EQ(group->numChildren(), 0u);
  EXPECT_FALSE(fx.hasType("Dot"));
  EXPECT_EQ(fx.liveParticles(), 0u);
  // After the clean-up the same names start afresh; the old type is unknown until redefined.
  auto c = emitter("Win0");
  ::testing::internal::CaptureStderr();
  fx.attach("Win0", "Dot", 10, 1000, 0);
  ::testing::internal::GetCapturedStderr();
  fx.start("Win0");
  eng.runTicks(10);
  EXPECT_EQ(c->emittedSinceStart(), 0);
  fx.cleanUp();
  // The second call finds nothing left and must be harmless.
  fx.cleanUp();
}

TEST_F(ParticlesTest, EmitterGoneWithItsGroupIsForgotten) {
  auto e = emitter("Cat");
  fx.attach("Cat", "Dot", 30, 1000, 0);
  fx.start("Cat");
  eng.runTicks(3);
  // The emitter goes without a call to deleteEmitter, and the test still holds a pointer to it.
  // The facility therefore has to notice the removal itself during the ticks that follow.
  group->removeSelf();
  eng.runTicks(3);
  EXPECT_EQ(fx.emitter("Cat"), nullptr);
  EXPECT_EQ(fx.liveParticles(), 0u);
}

// Where the particles of one type are after `ms`, seen from the emitter.
std::vector<Point> flight(ParticlesTest& t, const ParticleTypeDef& d, double rotation, int n, double ms) {
  t.fx.createType("T", d);
  auto e = t.emitter("E", 160, 240);
  e->setRotation(rotation);
  t.fx.attach("E", "T", n, 1000, 0);
  t.fx.start("E", true);
  t.eng.runTicks(static_cast<int>(std::lround(ms / kTickMs)));
  std::vector<Point> out;
  for (const auto& p : e->particles()) out.push_back({p.x - 160, p.y - 240});
  return out;
}
// Degrees clockwise from up, with y pointing down: (0, -1) gives 0, (1, 0) gives 90 and (0, 1)
// gives 180.
double headingDeg(Point p) { return std::atan2(p.x, -p.y) * 180 / kPi; }

// Expected is a heading as headingDeg measures it, and the tolerance is half the spread, since the
// spread is centred on the direction.
struct Heading {
  const char* what;
  double speed, spread;
  bool usesEmitterAngle;
  double rotation;
  double expected, tolerance;
};
void PrintTo(const Heading& h, std::ostream* os) { *os << h.what; }
class Headings : public ParticlesTest, public ::testing::WithParamInterface<Heading> {};

TEST_P(Headings, ParticlesLeaveInTheirDirection) {
  const Heading h = GetParam();
  ParticleTypeDef d = still();
  d.startSpeed = h.speed;
  d.directionSpread = h.spread;
  d.usesEmitterAngle = h.usesEmitterAngle;
  const auto pts = flight(*this, d, h.rotation, 40, 500);
  // Stops here on a wrong count; with no particles the loop below would pass without checking
  // anything.
  ASSERT_EQ(pts.size(), 40u);
  for (const Point& p : pts) {
    // Wraps the difference to within half a turn. A heading of -170 against an expected 180
    // differs by -350, which becomes 10.
    double diff = std::remainder(headingDeg(p) - h.expected, 360.0);
    EXPECT_LE(std::abs(diff), h.tolerance + 1e-6) << h.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Particles, Headings,
    ::testing::Values(Heading{"up however turned", 100, 30, false, 90, 0, 15},
                      Heading{"turned right", 700, 15, true, 90, 90, 7.5},
                      Heading{"turned left", 700, 15, true, -90, -90, 7.5},
                      // A negative speed leaves against the direction: within 45 degrees of down.
                      Heading{"blown out", -100, 90, false, 0, 180, 45}));

TEST_F(ParticlesTest, LifeFadeGrowthAndPull) {
  // A cloud born opaque at four times its size, fading by 1.25 a second from 1 ms on, growing by
  // 1 a second: nearly gone at 800 ms, gone by 801.
  ParticleTypeDef cloud = still();
  cloud.startScale = 4;
  cloud.growRate = 1;
  cloud.fadeOutAfterMs = 1;
  cloud.fadeOutRate = -1.25;
  cloud.fadeInRate = 1;
  cloud.additive = true;
  fx.createType("Cloud", cloud);
  // Sucked in from a ring of 50 at 250 a second.
  ParticleTypeDef in = still();
  in.birthShape = 2;
  in.birthRadius = 50;
  // At this speed the 50 units to the centre take 200 ms, which is the 6 ticks run before the
  // position is checked.
  in.startSpeed = 250;
  in.aimAtCentre = true;
  fx.createType("In", in);
  // Rising smoke.
  ParticleTypeDef smoke = still();
  smoke.gravityFactor = -0.2;
  fx.createType("Smoke", smoke);
  // A flash that lives 500 ms.
  ParticleTypeDef flash = still();
  flash.lifeMs = 500;
  fx.createType("Flash", flash);

  auto e = emitter("E");
  for (const char* t : {"Cloud", "In", "Smoke", "Flash"}) fx.attach("E", t, 1, 1000, 0);
  fx.start("E", true);
  // Returns a pointer into the emitter's own particles, or null once that type has died out. Look
  // it up again after running ticks, since particles die and the old pointer may no longer hold.
  auto find = [&](const std::string& type) -> const Particle* {
    for (const auto& p : e->particles())
      if (p.type->name == type) return &p;
    return nullptr;
  };
  for (const auto& p : e->particles())
    EXPECT_NEAR(std::hypot(p.x - 160, p.y - 240), find("In") == &p ? 50 : 0, 1e-9);
  eng.runTicks(6);  // 200 ms
  const Particle* sucked = find("In");
  ASSERT_NE(sucked, nullptr);
  EXPECT_NEAR(std::hypot(sucked->x - 160, sucked->y - 240), 0, 1e-6);
  EXPECT_LT(find("Smoke")->y, 240);
  eng.runTicks(9);  // 500 ms
  EXPECT_EQ(find("Flash"), nullptr);
  eng.runTicks(9);  // 800 ms
  const Particle* c = find("Cloud");
  ASSERT_NE(c, nullptr);
  // Fading starts at 1 ms, so 799 ms of it have passed and about 0.00125 is left. The scale grows
  // by addition: 4 + 0.8 = 4.8.
  EXPECT_NEAR(c->opacity, 1 - 1.25 * 0.799, 1e-6);
  EXPECT_NEAR(c->scale, 4.8, 1e-6);
  // The next tick ends at about 833 ms, where the opacity would be below zero, so the particle is
  // dropped.
  eng.runTicks(1);
  EXPECT_EQ(find("Cloud"), nullptr);
}

TEST_F(ParticlesTest, DrawnInTheEmittersGroupAndCulledOffScreen) {
  ParticleTypeDef glow = still("Particle_Images/glow.png");
  glow.additive = true;
  fx.createType("Glow", glow);
  auto e = emitter("E", 100, 100);
  fx.attach("E", "Dot", 1, 1000, 0);
  fx.attach("E", "Glow", 1, 1000, 0);
  fx.start("E", true);
  // Moving the emitter leaves born particles behind; moving the group carries them.
  e->setPosition(300, 300);
  e->setRotation(45);
  group->setPosition(20, 0);
  RecordingRenderer r(eng.display());
  eng.render(r);
  // The two types differ in texture and blend mode, so they cannot share a batch; they come in the
  // order attached.
  ASSERT_EQ(r.batches.size(), 2u);
  EXPECT_EQ(r.batches[0].mode, BlendMode::Normal);
  EXPECT_EQ(r.batches[1].path, "Particle_Images/glow.png");
  EXPECT_EQ(r.batches[1].mode, BlendMode::Additive);
  const auto& v = r.batches[0].v;
  // Opposite corners average to the centre: born at x = 100, carried 20 by the group, with nothing
  // from the emitter's move to 300. The full width of 10 along x below shows that the emitter's
  // turn does not tilt born particles either.
  EXPECT_NEAR((v[0].x + v[2].x) / 2, 120, 1e-4);
  EXPECT_NEAR((v[0].y + v[2].y) / 2, 100, 1e-4);
  EXPECT_NEAR(v[1].x - v[0].x, 10, 1e-4);
  // Off the screen: nothing drawn.
  group->setPosition(-1000, 0);
  r.batches.clear();
  eng.render(r);
  // Counts quads rather than batches, so a draw call without vertices would still pass.
  EXPECT_EQ(r.quads(), 0u);
}

TEST_F(ParticlesTest, OffScreenDeathOnlyForTypesThatAskForIt) {
  ParticleTypeDef gone = still();
  gone.diesOffscreen = true;
  fx.createType("Gone", gone);
  emitter("E", 160, 240);
  fx.attach("E", "Dot", 5, 1000, 0);
  fx.attach("E", "Gone", 5, 1000, 0);
  fx.start("E", true);
  eng.runTicks(1);
  EXPECT_EQ(fx.liveParticles(), 10u);
  // The particles keep their own coordinates; only the group moves, so being off screen has to be
  // judged through the group. The tick that follows lets the facility see it.
  group->setPosition(0, 2000);  // the camera moves far away
  eng.runTicks(1);
  EXPECT_EQ(fx.liveParticles(), 5u);
}

// Does without the fixture because it needs two engines in turn. The inner scope destroys the
// first before the second is built, while the shared facility outlives both.
TEST(ParticlesFacility, EachEngineStartsEmpty) {
  {
    Engine eng;
    Particles::get().createType("Dot", still());
    Particles::get().createEmitter("Cat", 0, 0);
  }
  Engine eng;
  EXPECT_FALSE(Particles::get().hasType("Dot"));
  EXPECT_EQ(Particles::get().emitter("Cat"), nullptr);
}

}  // namespace
