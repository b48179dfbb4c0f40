/*
 * Starts the app on a headless engine, opens its play scene on a small fixed level and turns level
 * points into screen points. A case calls open() before skipIntro(), because the tap that skips
 * the intro needs the play scene on screen. The other scenes are blank stubs, so that leaving play
 * has somewhere to go.
 */
#include "PlayFixture.hpp"

#include "engine/display/Display.hpp"

namespace playtest {

using levels::ObjType;
using levels::Placement;

namespace {
constexpr Placement kYardFg[] = {
    {ObjType::Bush5, 150, 1000},
    {ObjType::CatCoin, 150, 600},
};
constexpr Placement kYardMg[] = {
    {ObjType::Ledge, 400, 728},
    {ObjType::Ledge, 650, 728},
};
constexpr levels::Decoration kYardBg[] = {levels::deco("Sprites/Exit.png", 290, 435)};

engine::GroupPtr stubScene(const engine::SceneParams&) { return engine::display().newGroup(nullptr); }
}  // namespace

levels::LevelRecordPtr buildYard(levels::LoadLevels& kit) {
  return kit.build({.catType = 2,
                    .XMax = 800,
                    .YMax = 1200,
                    .catX = 400,
                    .catY = 700,
                    .fg = kYardFg,
                    .mg = kYardMg,
                    .bg = kYardBg});
}

void PlayFixture::SetUp() {
  headless = std::make_unique<testing_support::Headless>(320, 480, TUMBIX_ASSETS_DIR);
  app::GameSetup setup;
  setup.launch.documents = docs.path;
  setup.launch.resources = TUMBIX_ASSETS_DIR;
  setup.launch.headless = true;
  setup.launch.platform = platform;
  setup.registerScenes = [](engine::SceneManager& sm) {
    game::registerPlayGame(sm);
    for (const char* name : {"mainMenu", "changeLevel", "levelSelectTransition", "showCredits"})
      sm.registerModule(name, {stubScene, nullptr});
  };
  game = std::make_unique<app::Game>(headless->eng, std::move(setup));
  ASSERT_EQ(game->start(), 0);
  ticks(2);
  levels::registerLevel(kYardLevel, buildYard);
}

void PlayFixture::TearDown() {
  // The game was built on the engine inside headless, so it has to be destroyed first.
  game.reset();
  headless.reset();
}

void PlayFixture::open(int level) {
  app::globals().selectedLvl = level;
  // A failed ASSERT returns only from this helper; the calling test goes on unless it checks for
  // the failure.
  ASSERT_TRUE(app::scenes().gotoScene(scene, engine::Effect::None));
  ASSERT_NE(game::currentPlayGame(), nullptr);
  ticks(3);  // the swap after 50 ms
}

void PlayFixture::skipIntro() {
  touch(engine::TouchPhase::Began, 20, 460);
  touch(engine::TouchPhase::Ended, 20, 460);
  ticks(6);
  ASSERT_TRUE(pg().playStarted);
}

engine::Point PlayFixture::screenOf(double lx, double ly) const {
  auto& r = *pg().levelRecord;
  // With the record at (-100, -150) and scale 0.6, level point (400, 700) comes out at (140, 270).
  return {r.x() + lx * r.xScale(), r.y() + ly * r.yScale()};
}

engine::Point PlayFixture::catOnScreen() const {
  // Holds only for this moment: once the camera or the cat moves, take it anew.
  auto& s = pg().catSprite();
  return screenOf(s.x(), s.y());
}

}  // namespace playtest
