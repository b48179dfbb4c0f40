#pragma once
// Runs the real play scene headless on a fresh documents folder, on small levels of its own.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "app/globals.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"
#include "support/Headless.hpp"

namespace playtest {

// The level number the yard is registered under (a level of stage 1 without the level-1 help).
inline constexpr int kYardLevel = 2;

// 800 x 1200, cat type 2 resting on a ledge at (400, 700); a second ledge at (650, 728), a coin
// at (150, 600), the hiding bush at (150, 1000).
levels::LevelRecordPtr buildYard(levels::LoadLevels& kit);

// The calls into the particle facility that building a level's cat makes in either play scene: the
// cat makes its emitter "Cat" and dresses it with the jump preset (a scene without effects has no
// particle type defined, so the dressing shows nothing).
inline const std::map<std::string, long>& catEmitterCalls() {
  static const std::map<std::string, long> calls{
      {"createEmitter Cat", 1}, {"detach Cat", 1}, {"attach Cat", 1}};
  return calls;
}

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the play scene on a level and runs until it is on screen (the intro not yet run).
  void open(int level = kYardLevel);
  // Skips the intro and runs until play has started.
  void skipIntro();
  void ticks(int n) { headless->ticks(n); }
  void touch(engine::TouchPhase phase, double x, double y, int id = 0) {
    headless->eng.input().queueTouch(phase, id, x, y);
  }
  void key(const std::string& name, engine::KeyPhase phase) { headless->eng.input().queueKey(name, phase); }
  // Screen position of a level point.
  engine::Point screenOf(double lx, double ly) const;
  // The cat's centre on screen.
  engine::Point catOnScreen() const;

  game::PlayGame& pg() const { return *game::currentPlayGame(); }
  engine::Engine& eng() const { return headless->eng; }

  // The play scene the fixture opens and the platform the game runs as; a fixture that sets
  // them does so before SetUp.
  std::string scene = game::kPlayGameScene;
  std::string platform = "ios";

  testing_support::TempDir docs;
  std::unique_ptr<testing_support::Headless> headless;
  std::unique_ptr<app::Game> game;
};

}  // namespace playtest
