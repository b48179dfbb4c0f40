// Lose counters and their achievement, and what the restart button and the scene buttons leave
// behind: nothing of the visit may run on.

#include "LabLevel.hpp"
#include "app/config.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/time/Scope.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;
using levels::ObjType;
using levels::Placement;
using C = app::LevelColumn;

class Leaving : public LabFixture {
 protected:
  void press(engine::DisplayObject& button) {
    const auto p = button.parentToContent({button.x(), button.y()});
    touch(TouchPhase::Began, p.x, p.y);
    touch(TouchPhase::Ended, p.x, p.y);
  }
  int unlocks(const std::string& id) const {
    int n = 0;
    for (const auto& r : app::globals().network->requestLog()) n += r == "unlockAchievement " + id;
    return n;
  }
  // A busy moment: a coin collected, a window opening, the van on the street, decor in flight.
  void makeABusyAttempt(int level = kLabLevel) {
    openLab(LabLayout{.fg = {{ObjType::CatCoin, 560, 660}, {ObjType::Bush5, 150, 1000}},
                      .mg = {{ObjType::Window, 600, 760}, {ObjType::Ground, 600, 1251}}},
            level);
    bodiesAtStart = pg().physics().bodyCount();
    fling(Arrival::Diagonal);
    watch(60);
    ASSERT_TRUE(pg().van);
    ASSERT_EQ(pg().postersCollected, 1);
    ASSERT_FALSE(pg().openWindows.empty());
  }
  int bodiesAtStart = 0;
};

TEST_F(Leaving, FiftiethLossOfAKindIsReportedOnce) {
  app::globals().loggedIntoGC = true;
  const auto id = app::config().achievementIds.elec50X;
  // 48 shocks stored over two levels: the next two make 49 and 50.
  app::db().setLevelValue(1, C::Electricity, 40);
  app::db().setLevelValue(kLabLevel, C::Electricity, 8);
  openLab(LabLayout{.fg = {}, .mg = {{ObjType::WireUp, 400, 590}}});
  for (int attempt = 0; attempt < 3; ++attempt) {
    fling(Arrival::Up);
    watch(30);
    ASSERT_TRUE(pg().loseStarted);
    EXPECT_EQ(unlocks(id), attempt == 0 ? 0 : 1) << "after shock " << attempt + 1;
    ticks(110);  // the automatic restart
    ASSERT_FALSE(pg().levelOver);
    ticks(10);
  }
  EXPECT_EQ(app::db().levelValue(kLabLevel, C::Electricity), 11);
}

TEST_F(Leaving, RestartButtonLeavesNothingOfTheAttempt) {
  makeABusyAttempt();
  press(*pg().menu->restart);
  ticks(40);  // the flash, then 500 ms to play
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_FALSE(pg().levelOver);
  EXPECT_FALSE(pg().loseStarted);
  EXPECT_FALSE(pg().van);
  EXPECT_EQ(pg().physics().bodyCount(), bodiesAtStart);
  EXPECT_TRUE(pg().openWindows.empty());
  EXPECT_EQ(pg().postersCollected, 0);
  EXPECT_TRUE(first(ObjType::CatCoin).isVisible());
  EXPECT_TRUE(game::pausableTimers().timers().empty());
  EXPECT_NEAR(pg().catSprite().x(), 400, 0.01);
  // Only the decor that plays on may still be running; give it time, then the scene is idle.
  ticks(150);
  EXPECT_EQ(eng().timers().activeCount(), 0u);
  EXPECT_EQ(eng().tweens().activeCount(), 0u);
  EXPECT_EQ(eng().input().focus(0), nullptr);
  // The next attempt plays as the first did.
  fling(Arrival::Up);
  ticks(3);
  EXPECT_EQ(pg().jumpCount, 1);
}

struct LeaveCase {
  const char* name;
  int level;
  bool fromWinScreen;  // else the pause overlay's exit
  const char* button;  // "next", "levelSel" or "exit"
  const char* scene;
  int selectedAfter;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveBy : public Leaving, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveBy, ItsButtonLeavesNothingBehind) {
  const auto lc = GetParam();
  // Logged out: a stage won would show the network's completion banner, which has a timer of
  // its own that rightly outlives the scene.
  app::globals().loggedIntoGC = false;
  makeABusyAttempt(lc.level);
  game::PlayGame* visit = &pg();
  if (lc.fromWinScreen) {
    pg().postersCollected = 0;
    pg().recordWin();
    ticks(40);
    ASSERT_TRUE(pg().winScreen);
  } else {
    pg().togglePause();
    ticks(10);
  }
  pg().startAnimLock(5000);
  engine::DisplayObject& b = std::string(lc.button) == "next"       ? *pg().winScreen->next
                             : std::string(lc.button) == "levelSel" ? *pg().winScreen->levelSel
                                                                    : *pg().menu->exit;
  press(b);
  ticks(1);
  ASSERT_EQ(game::currentPlayGame(), visit);
  EXPECT_TRUE(visit->leaving);
  EXPECT_EQ(visit->frameToken().id, 0u);
  EXPECT_FALSE(visit->keyRegistered());
  EXPECT_FALSE(visit->levelRecord);
  EXPECT_FALSE(visit->van);
  EXPECT_FALSE(visit->winScreen);
  EXPECT_TRUE(game::pausableTimers().timers().empty());
  EXPECT_FALSE(app::modules().isLoaded("physics"));
  EXPECT_EQ(engine::particles().emitter("Cat"), nullptr);
  EXPECT_EQ(app::globals().selectedLvl, lc.selectedAfter);
  ticks(30);  // 100 ms, then the fade
  EXPECT_EQ(game::currentPlayGame(), nullptr);
  EXPECT_EQ(app::scenes().currentSceneName(), lc.scene);
  EXPECT_EQ(eng().timers().activeCount(), 0u);
  EXPECT_EQ(eng().tweens().activeCount(), 0u);
  if (auto* scope = app::scenes().currentScope()) {
    EXPECT_EQ(scope->liveCount(), 0u);
  }
  // Later ticks touch nothing of the visit (the sanitizer run watches this too).
  ticks(200);
  open(kLabLevel);
  EXPECT_TRUE(game::pausableTimers().timers().empty());
  EXPECT_FALSE(pg().van);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveBy,
    ::testing::Values(
        LeaveCase{"ExitWhilePaused", kLabLevel, false, "exit", "levelSelectTransition", kLabLevel},
        LeaveCase{"LevelSelFromTheWin", kLabLevel, true, "levelSel", "levelSelectTransition", kLabLevel},
        LeaveCase{"NextOnLab", kLabLevel, true, "next", "changeLevel", kLabLevel + 1},
        LeaveCase{"NextGoesOn", 12, true, "next", "changeLevel", 13},
        LeaveCase{"NextAfterTheLastShowsCredits", 36, true, "next", "showCredits", 37}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace playtest
