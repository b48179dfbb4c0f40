#pragma once
#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/platform/SdlPlatform.hpp"

namespace testing_support {

// A real engine with an offscreen SDL renderer of the given pixel size: what the game runs on,
// without a window.
// With drawEveryTick, every tick is drawn as a window draws it (only what changed), so that a
// test can look at what the screen shows over time.
struct Headless {
  explicit Headless(int w = 320, int h = 480, std::string resources = TUMBIX_ASSETS_DIR,
                    bool drawEveryTick = false)
      : eng(config(resources)), platform(eng, options(w, h, drawEveryTick)) {}

  static engine::EngineConfig config(const std::string& resources) {
    engine::EngineConfig c;
    c.resourcesDir = resources;
    return c;
  }
  static engine::LaunchOptions options(int w, int h, bool drawEveryTick = false) {
    engine::LaunchOptions o = engine::headlessOptions(w, h);
    o.drawEveryTick = drawEveryTick;
    return o;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) platform.step();
  }

  engine::Engine eng;
  engine::SdlPlatform platform;
};

// A folder of its own under the system's temporary folder, removed afterwards.
struct TempDir {
  TempDir();
  ~TempDir();
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

}  // namespace testing_support
