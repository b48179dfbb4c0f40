#pragma once
// A play's physics world and a freshly loaded kit, as the play scene sets them up.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "levels/Kit.hpp"

namespace fixture {

class KitHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    physics.setScale(80);
    physics.setGravity(0, 10);
    physics.setIterations(16, 6);
    physics.start();
    load(false);
  }
  void TearDown() override { kit.reset(); }

  void load(bool highDensity) {
    kit.reset();
    kit = std::make_unique<levels::LoadLevels>(physics, levels::KitOptions{.highDensity = highDensity});
  }

  static b2Fixture* onlyFixture(const engine::DisplayObject& obj) {
    auto* body = engine::bodyOf(obj);
    return body && body->raw() ? body->raw()->GetFixtureList() : nullptr;
  }

  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.resourcesDir = TUMBIX_ASSETS_DIR;
    return c;
  }

  engine::Engine eng{config()};
  engine::Physics physics;
  std::unique_ptr<levels::LoadLevels> kit;
};

// The objects a level placed in a layer, in placement order (the kit's borders and floor left out).
inline std::vector<levels::PlacedObject*> placed(const levels::LayerGroup& layer) {
  std::vector<levels::PlacedObject*> out;
  for (const auto& e : layer.entries())
    if (e.key.rfind("objects", 0) == 0) out.push_back(e.record);
  return out;
}

}  // namespace fixture
