// The cost of the world in a level: one cat among 300 static perches, walls and sensors.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/physics/Physics.hpp"

namespace {

using namespace engine;

struct Level {
  Engine engine;
  Physics physics;
  std::vector<DisplayPtr> objects;
  DisplayPtr cat;

  Level() {
    physics.setScale(80);
    physics.setGravity(0, 10);
    physics.setIterations(16, 6);
    physics.start();
    // A 20 x 15 grid of perches over a 2000 x 1500 level, every fourth one a sensor.
    for (int i = 0; i < 300; ++i) {
      auto o = std::make_shared<DisplayObject>();
      o->setSize(60, 12);
      o->setPosition(50 + (i % 20) * 100, 60 + (i / 20) * 100);
      engine.stage().insert(o);
      physics.addBody(*o, BodyType::Static, {FixtureDef::rect().withFriction(20).sensor(i % 4 == 3)});
      objects.push_back(o);
    }
    // The cat sits on a perch, awake, as it does between jumps.
    cat = std::make_shared<DisplayObject>();
    cat->setSize(36, 25);
    cat->setPosition(50, 60 - 6 - 12.5);
    engine.stage().insert(cat);
    physics.addBody(*cat, BodyType::Dynamic, {FixtureDef::rect().withDensity(0.5).withFriction(1)},
                    {.isBullet = true, .angularDamping = 5, .isSleepingAllowed = false});
    engine.runTicks(10);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.physics.step();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The step with the cat in flight across the level.
void BM_PhysicsStepFlying(benchmark::State& state) {
  Level level;
  level.physics.setGravity(0, 0);
  int n = 0;
  for (auto _ : state) {
    if (n++ % 60 == 0) {
      state.PauseTiming();
      level.cat->setPosition(0, 110);
      bodyOf(*level.cat)->setLinearVelocity(1000, 0);
      state.ResumeTiming();
    }
    level.physics.step();
  }
}
BENCHMARK(BM_PhysicsStepFlying)->Unit(benchmark::kMicrosecond);

// A whole engine tick around it: step, queued changes, and the display following the bodies.
void BM_PhysicsTick(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.engine.tick();
}
BENCHMARK(BM_PhysicsTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
