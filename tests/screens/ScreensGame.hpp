/*
 * Boots the game inside one object, lets a test act on it as a player would, and reads back what
 * happened. The constructor resets the global config, applies the test's options, plugs in
 * scripted backends and starts the game. After that, input is queued on the engine and time
 * advances through ticks, 30 to a second. Results are read from the scene tree, the database, the
 * recorded plays and the console lines. Config, console listener and scenes are reached through
 * app-wide functions, so two instances alive at once would disturb each other.
 */
#pragma once
// The real game started headless on a fresh documents folder, with the front-end screens and a
// stand-in play scene, recorded addresses, a scripted game network and the silent audio.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "app/config.hpp"
#include "app/globals.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/sprite/Sprite.hpp"
#include "screens/common.hpp"
#include "screens/registerScreens.hpp"
#include "support/Headless.hpp"

namespace screens_test {

// Tests fill this with designated initializers, which must follow declaration order, so moving a
// field can break their compilation.
struct GameOptions {
  std::string platform = "ios";
  bool loginSucceeds = true;
  int windowW = 320, windowH = 480;
  // Runs after the config reset and before the game is built, so start-up already sees the changed
  // values.
  std::function<void(app::Config&)> configure = nullptr;
  // Draw every tick, as a window does.
  bool drawEveryTick = false;
};

class ScreensGame {
 public:
  explicit ScreensGame(GameOptions opts = {})
      : headless(opts.windowW, opts.windowH, TUMBIX_ASSETS_DIR, opts.drawEveryTick) {
    app::resetConfig();
    if (opts.configure) opts.configure(app::config());
    app::setConsoleListener([this](const std::string& l) { consoleLines.push_back(l); });
    app::GameSetup setup;
    setup.launch.headless = true;
    setup.launch.documents = docs.path;
    setup.launch.resources = TUMBIX_ASSETS_DIR;
    setup.launch.platform = opts.platform;
    auto urlBackend = std::make_unique<engine::RecordingUrlBackend>();
    // The raw pointer is taken before the move hands ownership to the setup; it lets tests inspect
    // the backend but must not be deleted here.
    urls = urlBackend.get();
    setup.urls = std::move(urlBackend);
    auto net = std::make_unique<engine::ScriptedGameNetworkBackend>();
    net->loginSucceeds = opts.loginSucceeds;
    network = net.get();
    setup.networkBackend = std::move(net);
    setup.registerScenes = [](engine::SceneManager& s) {
      screens::registerScreens(s);
      if (!s.hasModule("playGame")) {
        engine::SceneModule stand;
        stand.create = [](const engine::SceneParams&) {
          auto g = engine::display().newGroup();
          g->name = "playGameStandIn";
          return g;
        };
        s.registerModule("playGame", stand);
      }
    };
    game = std::make_unique<app::Game>(headless.eng, std::move(setup));
    // Kept rather than asserted, because a fatal gtest assertion can't be used in a constructor.
    startStatus = game->start();
  }
  ~ScreensGame() {
    // The game goes first, while the listener and consoleLines still exist to take anything it
    // logs. The listener captures this, so it must be cleared before the object dies.
    game.reset();
    app::setConsoleListener(nullptr);
    app::resetConfig();
  }

  engine::Engine& eng() { return headless.eng; }
  engine::SceneManager& scenes() { return app::scenes(); }
  engine::Database& db() { return app::db().conn(); }
  engine::AlertOverlay& alerts() { return game->alerts(); }
  engine::NullAudioBackend& audio() { return *app::globals().audio->nullBackend(); }
  std::string scene() { return scenes().currentSceneName(); }

  void ticks(int n) { eng().runTicks(n); }
  // Rounds a part tick up: 50 ms is 1.5 ticks and runs 2, while 1000 ms runs exactly 30.
  void ms(double t) { ticks(static_cast<int>(t * 30 / 1000 + 0.999)); }
  // Ticks until the scene is shown and no change runs (false after `maxMs`).
  bool waitFor(const std::string& name, double maxMs = 5000) {
    for (int i = 0; i < maxMs * 30 / 1000; ++i) {
      if (scene() == name && !scenes().isChanging()) return true;
      ticks(1);
    }
    // Looks once more, since the loop checks before each tick and would miss a scene that arrived
    // on the last one.
    return scene() == name && !scenes().isChanging();
  }

  void touch(double x, double y, int id = 0) {
    eng().input().queueTouch(engine::TouchPhase::Began, id, x, y);
    ticks(1);
    eng().input().queueTouch(engine::TouchPhase::Ended, id, x, y);
    ticks(1);
  }
  // A drag in steps of 10 points, then the release.
  void drag(double x0, double y0, double x1, double y1, int id = 0) {
    auto& in = eng().input();
    in.queueTouch(engine::TouchPhase::Began, id, x0, y0);
    ticks(1);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
      // Ten equal moves whatever the distance: dragging from 0 to 50 advances 5 per tick.
      in.queueTouch(engine::TouchPhase::Moved, id, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
      ticks(1);
    }
    in.queueTouch(engine::TouchPhase::Ended, id, x1, y1);
    ticks(1);
  }
  // Sends one phase only; a full press needs a second call with Up.
  void key(const std::string& name, engine::KeyPhase phase) {
    eng().input().queueKey(name, phase);
    ticks(1);
  }

  // The first object of that name in the current scene or the open pop-up.
  engine::DisplayObject* find(const std::string& name) {
    // An open pop-up is searched first, so its object wins over one of the same name in the scene.
    if (auto* p = scenes().popup())
      if (auto* o = findIn(*p, name)) return o;
    if (auto* s = scenes().currentScene()) return findIn(*s, name);
    return nullptr;
  }
  std::string textOf(const std::string& name) {
    auto* t = dynamic_cast<engine::Text*>(find(name));
    return t ? t->text() : "<none>";
  }
  std::string sequenceOf(const std::string& name) {
    auto* o = find(name);
    return o ? screens::spriteSequence(*o) : "<none>";
  }
  // Centre of an object on the screen.
  engine::Point centre(const std::string& name) {
    auto* o = find(name);
    // A missing object yields a point far off the screen, so tap() on an unknown name touches
    // there instead of failing.
    if (!o) return {-1000, -1000};
    const auto b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const std::string& name) {
    const auto p = centre(name);
    touch(p.x, p.y);
  }
  int plays(const std::string& file) {
    int n = 0;
    for (const auto& c : audio().plays())
      if (c.path.find(file) != std::string::npos) ++n;
    return n;
  }
  std::int64_t levelValue(int level, const std::string& column) {
    // A column name can't be a bound parameter, so it is joined into the text; the first row is
    // returned, or -1 if there is none.
    for (const auto& r : db().query("SELECT " + column + " AS v FROM level WHERE level_nbr = ?", {level}))
      return r.asInt("v");
    return -1;
  }
  std::int64_t systemValue(const std::string& column) {
    for (const auto& r : db().query("SELECT " + column + " AS v FROM system")) return r.asInt("v");
    return -1;
  }

  // Depth first: a child is compared before its own children, and g itself is never compared.
  static engine::DisplayObject* findIn(engine::Group& g, const std::string& name) {
    for (const auto& c : g.children()) {
      if (c->name == name) return c.get();
      if (c->isGroup())
        if (auto* o = findIn(static_cast<engine::Group&>(*c), name)) return o;
    }
    return nullptr;
  }

  testing_support::TempDir docs;
  // Declared before game, which is built on its engine, so it is also destroyed after it.
  testing_support::Headless headless;
  engine::RecordingUrlBackend* urls = nullptr;
  engine::ScriptedGameNetworkBackend* network = nullptr;
  std::unique_ptr<app::Game> game;
  int startStatus = -1;
  std::vector<std::string> consoleLines;
};

}  // namespace screens_test
