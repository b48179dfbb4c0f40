// Start-up through the real game: the database installed and found, the first scene by platform
// and edition, the shared loading image, system events and the failures that stop the game.

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameFixture.hpp"
#include "engine/db/Database.hpp"
#include "engine/scene/SceneManager.hpp"

namespace fs = std::filesystem;
using apptest::GameFixture;
using apptest::GameRun;

namespace {
// A scene that only names itself.
engine::SceneModule namedScene(const std::string& name) {
  engine::SceneModule m;
  m.create = [name](const engine::SceneParams&) {
    auto g = engine::display().newGroup();
    g->name = name;
    return g;
  };
  return m;
}
}  // namespace

TEST_F(GameFixture, FirstStartCopiesTheDatabaseAndLaterStartsFindIt) {
  ASSERT_EQ(start(), 0);
  EXPECT_TRUE(printed("Database not present :copying"));
  EXPECT_TRUE(printed("Database copy done"));
  EXPECT_FALSE(printed("Database Present"));
  EXPECT_FALSE(fs::exists(docFile("tumbix.db.tmp")));

  // The copy is a working database of 36 levels, open as the game's db.
  ASSERT_TRUE(app::db().isOpen());
  EXPECT_EQ(app::db().path(), docFile());
  EXPECT_EQ(app::db().sumLevels(app::LevelColumn::LevelNbr), 666.0);  // 1 + ... + 36
  EXPECT_EQ(app::db().volume(), 1);

  // Progress written in this run is what the next run finds.
  ASSERT_TRUE(app::db().unlockLevel(2));
  lines.clear();
  ASSERT_EQ(start(), 0);
  EXPECT_TRUE(printed("Database Present"));
  EXPECT_FALSE(printed("Database not present :copying"));
  EXPECT_FALSE(printed("Database copy done"));
  EXPECT_EQ(app::db().levelValue(2, app::LevelColumn::Locked), 0.0);
}

TEST_F(GameFixture, StartUpLeavesTheGlobalsAndTheFirstScene) {
  ASSERT_EQ(start(), 0);
  const app::Globals& g = app::globals();
  EXPECT_EQ(g.contentW, 320);
  EXPECT_EQ(g.contentH, 480);
  EXPECT_EQ(g.selectedLvl, 0);
  EXPECT_FALSE(g.loggedIntoGC);
  EXPECT_TRUE(g.achievements.empty());
  EXPECT_EQ(g.sounds.size(), 38u);
  EXPECT_TRUE(game->device().statusBarHidden());

  // The loading image: hidden, centred, 102 x 47, on the stage above the group of the scenes.
  ASSERT_TRUE(g.loading);
  EXPECT_FALSE(g.loading->isVisible());
  EXPECT_EQ(g.loading->x(), 160);
  EXPECT_EQ(g.loading->y(), 240);
  EXPECT_EQ(g.loading->width(), 102);
  EXPECT_EQ(g.loading->height(), 47);
  auto& stage = headless->eng.stage();
  ASSERT_EQ(g.loading->parent(), &stage);
  EXPECT_GT(stage.indexOf(g.loading.get()), stage.indexOf(g.root.get()));
  EXPECT_EQ(g.scenes->view()->parent(), g.root.get());

  // The stand-in main menu shows after the swap without effect (50 ms).
  ticks(3);
  EXPECT_EQ(app::scenes().currentSceneName(), "mainMenu");
  EXPECT_FALSE(app::scenes().isChanging());
}

TEST_F(GameFixture, FirstSceneFollowsPlatformAndEdition) {
  struct Case {
    std::string platform;
    bool kelpWorks;
    std::string first;
  } cases[] = {{"ios", false, "mainMenu"},
               {"ios", true, "mainMenu"},
               {"android", false, "mainMenu"},
               {"android", true, "splash"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform + (c.kelpWorks ? " partner" : ""));
    app::config().kelpWorks = c.kelpWorks;
    GameRun run;
    run.platform = c.platform;
    run.registerScenes = [](engine::SceneManager& sm) {
      sm.registerModule("mainMenu", namedScene("real menu"));
      sm.registerModule("splash", namedScene("splash"));
    };
    ASSERT_EQ(start(run), 0);
    ticks(1);  // no effect: nothing is swapped before 50 ms, and no fade is started
    EXPECT_EQ(app::scenes().pendingSceneName(), c.first);
    ticks(2);
    EXPECT_EQ(app::scenes().currentSceneName(), c.first);
    // A real main menu is never replaced by the stand-in.
    if (c.first == "mainMenu") {
      EXPECT_EQ(app::scenes().currentScene()->child(0)->name, "real menu");
    }
  }
}

TEST_F(GameFixture, MemoryWarningIsReportedExceptOnAndroid) {
  for (std::string platform : {"ios", "android"}) {
    SCOPED_TRACE(platform);
    GameRun run;
    run.platform = platform;
    ASSERT_EQ(start(run), 0);
    lines.clear();
    headless->eng.input().queueMemoryWarning();
    ticks(1);
    EXPECT_EQ(printedCount("memory warning received!"), platform == "ios" ? 1 : 0);
  }
}

TEST_F(GameFixture, ApplicationExitClosesTheDatabaseOnADeviceOnly) {
  for (bool simulator : {false, true}) {
    SCOPED_TRACE(simulator ? "simulator" : "device");
    GameRun run;
    run.simulator = simulator;
    ASSERT_EQ(start(run), 0);
    ticks(2);
    headless->eng.input().queueSystem(engine::SystemEventType::ApplicationExit);
    ticks(1);
    EXPECT_EQ(app::db().isOpen(), simulator);
    EXPECT_EQ(headless->eng.quitRequested(), !simulator);
  }
}

TEST_F(GameFixture, MissingShippedDatabaseStopsTheGameWithOneLine) {
  testing_support::TempDir bare;  // resources without tumbix.db
  GameRun run;
  run.resources = bare.path;
  testing::internal::CaptureStderr();
  const int status = start(run);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  const std::string expected =
      "tumbix: the game's progress database is missing: " + bare.file("tumbix.db") + "\n";
  EXPECT_NE(err.find(expected), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(docFile()));
  EXPECT_FALSE(app::db().isOpen());
}

TEST_F(GameFixture, UnusableDocumentsFolderStopsTheGameWithOneLine) {
  // A documents "folder" below a plain file can be neither made nor written.
  std::ofstream(docFile("plain")) << "x";
  const std::string documents = docFile("plain") + "/docs";
  testing::internal::CaptureStderr();
  const int status = start({}, documents);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "tumbix: cannot use the documents folder " + documents + "\n");
}

TEST_F(GameFixture, ClosingTheWindowDuringStartUpsWaitForALockEndsIt) {
  fs::copy_file(apptest::shippedDb(), docFile());
  // Another program holds the file for longer than the player waits: the window is closed.
  engine::Database other;
  ASSERT_TRUE(other.open(docFile()));
  ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const auto begin = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  const int status = start();
  const std::string err = testing::internal::GetCapturedStderr();
  closer.join();
  other.exec("ROLLBACK");
  EXPECT_EQ(status, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
  EXPECT_NE(err.find("is in use by another program"), std::string::npos) << err;
}

namespace {
// A library module the menu loads; its scene checks at its end that the module is still there.
struct MenuLibrary {
  int uses = 0;
};
struct ShutdownProbe {
  static inline bool ended = false, moduleAtEnd = false;
};
}  // namespace

TEST_F(GameFixture, ShutdownEndsTheScenesBeforeTheirModules) {
  ShutdownProbe::ended = ShutdownProbe::moduleAtEnd = false;
  GameRun run;
  run.registerScenes = [](engine::SceneManager& sm) {
    engine::SceneModule m;
    m.create = [](const engine::SceneParams&) {
      app::modules().require<MenuLibrary>("menuLibrary").uses++;
      engine::Scope::current()->onEnd([] {
        ShutdownProbe::ended = true;
        ShutdownProbe::moduleAtEnd = app::modules().loaded<MenuLibrary>("menuLibrary") != nullptr;
      });
      auto g = engine::display().newGroup();
      g->name = "mainMenu";
      return g;
    };
    sm.registerModule("mainMenu", m);
  };
  ASSERT_EQ(start(run), 0);
  ticks(3);
  ASSERT_FALSE(ShutdownProbe::ended);
  stop();
  EXPECT_TRUE(ShutdownProbe::ended);
  EXPECT_TRUE(ShutdownProbe::moduleAtEnd);
  EXPECT_FALSE(app::modules().isLoaded("menuLibrary"));  // and the modules went after them
}
