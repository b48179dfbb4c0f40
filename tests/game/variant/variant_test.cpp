// The second play scene, "playGameCompare", as a caller that opens it by name would play it:
// every way of losing counted once and restarted by itself, the statistics of its wins, the
// win screen's count-up, the restart button in each state, and every way out, after which
// nothing of the visit may act again.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LabLevel.hpp"
#include "app/config.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/sprite/Sprite.hpp"
#include "engine/time/Scope.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;
using levels::ObjType;
using levels::Placement;
using C = app::LevelColumn;

class VariantPlay : public LabFixture {
 public:
  void SetUp() override {
    scene = game::kPlayGameCompareScene;
    LabFixture::SetUp();
  }

 protected:
  void press(const engine::DisplayObject& button) {
    const auto p = button.parentToContent({button.x(), button.y()});
    touch(TouchPhase::Began, p.x, p.y, 5);
    touch(TouchPhase::Ended, p.x, p.y, 5);
  }
  double counter(C column, int level = kLabLevel) const {
    return app::db().levelValue(level, column).value_or(-1);
  }
  int requests(const std::string& line) const {
    int n = 0;
    for (const auto& r : app::globals().network->requestLog()) n += r == line;
    return n;
  }
  // Ticks until the white flash of a reset shows; the ticks it took (-1: not within n).
  int untilFlash(int n) {
    for (int i = 1; i <= n; ++i) {
      ticks(1);
      if (pg().menu->flash->isVisible()) return i;
    }
    return -1;
  }
  // Runs n ticks and counts the resets begun meanwhile.
  int flashesIn(int n) {
    int flashes = 0;
    bool was = pg().menu->flash->isVisible();
    for (int i = 0; i < n; ++i) {
      ticks(1);
      const bool now = pg().menu->flash->isVisible();
      flashes += now && !was;
      was = now;
    }
    return flashes;
  }
  // Objects of the display tree under the root that come from the impact sheet of the stamp.
  int impactSpritesAnywhere() const {
    int n = 0;
    std::function<void(const engine::DisplayObject&)> walk = [&](const engine::DisplayObject& o) {
      if (auto* s = dynamic_cast<const engine::Sprite*>(&o);
          s && s->sheet()->file() == "Sprites/Impact.png" && s->isVisible())
        ++n;
      if (o.isGroup())
        for (const auto& c : static_cast<const engine::Group&>(o).children()) walk(*c);
    };
    walk(*app::globals().root);
    return n;
  }
};

// ---- losing ------------------------------------------------------------------------------------

struct LossCase {
  const char* name;
  LabLayout lab;
  Arrival how;
  std::optional<C> counted;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class VariantLoss : public VariantPlay, public ::testing::WithParamInterface<LossCase> {};

// Each way of losing counts its column once, stamps the title and restarts the level by itself
// 2250 ms after the lose began, and the next attempt starts clean.
TEST_P(VariantLoss, CountsOnceAndRestartsByItself) {
  const auto& lc = GetParam();
  openLab(lc.lab);
  const double splats = counter(C::Splat);
  const double before = lc.counted ? counter(*lc.counted) : 0;
  if (lc.counted) {
    fling(lc.how);
    for (int i = 0; i < 200 && !pg().loseStarted; ++i) ticks(1);
  } else {
    pg().score = 3;  // the clock runs out on the next frame
    ticks(2);
  }
  ASSERT_TRUE(pg().loseStarted);
  EXPECT_TRUE(pg().levelOver);
  EXPECT_TRUE(pg().inputFrozen);
  // The stamp shows at 500 ms, the reset's flash at 2250 ms.
  ticks(16);
  EXPECT_TRUE(pg().menu->tumbix->isVisible());
  const int flash = untilFlash(80);
  EXPECT_NEAR(16 + flash, 68, 1);
  ticks(36);  // the flash, then half a second
  EXPECT_FALSE(pg().loseStarted);
  EXPECT_FALSE(pg().levelOver);
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_FALSE(pg().van);
  EXPECT_FALSE(pg().menu->tumbix->isVisible());
  EXPECT_NEAR(pg().catSprite().x(), 400, 0.5);  // back at its start, settling on ledge A
  if (lc.counted) {
    EXPECT_EQ(counter(*lc.counted), before + 1);
  }
  if (lc.counted != C::Splat) {
    EXPECT_EQ(counter(C::Splat), splats);
  }
  EXPECT_EQ(flashesIn(90), 0);  // restarted once
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VariantLoss,
    ::testing::Values(
        LossCase{"Shock", LabLayout{.mg = {{ObjType::WireUp, 400, 590}}}, Arrival::Up, C::Electricity},
        LossCase{"CatLady", LabLayout{.mg = {{ObjType::Window4, 650, 680}}}, Arrival::OntoB, C::CatLady},
        LossCase{"Street", LabLayout{.mg = {{ObjType::Ground, 600, 1251}}}, Arrival::Diagonal,
                 C::AnimalControl},
        LossCase{"HardLanding", LabLayout{.fg = {{ObjType::Bush5, 700, 1150}}}, Arrival::Diagonal, C::Splat},
        LossCase{"Border", LabLayout{.XMax = 560}, Arrival::Diagonal, C::Splat},
        LossCase{"ScoreRunsOut", LabLayout{}, Arrival::Up, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// What touches something deadly while a lose runs, or while paused, counts nothing and starts
// nothing; a street landing then only shows the van.
TEST_F(VariantPlay, LateContactsCountNothing) {
  openLab(LabLayout{.mg = {{ObjType::WireUp, 400, 590}}});
  pg().togglePause();
  ticks(10);
  EXPECT_TRUE(pg().electrocute());
  EXPECT_FALSE(pg().loseStarted);
  EXPECT_EQ(counter(C::Electricity), 0);
  pg().togglePause();
  ticks(10);
  fling(Arrival::Up);
  for (int i = 0; i < 60 && !pg().loseStarted; ++i) ticks(1);
  ASSERT_TRUE(pg().loseStarted);
  ticks(5);
  const double x = pg().levelRecord->x(), anchor = pg().cameraAnchorX;
  EXPECT_TRUE(pg().electrocute());
  EXPECT_TRUE(pg().animalControlCatch());
  ticks(20);
  EXPECT_EQ(counter(C::Electricity), 1);
  EXPECT_EQ(counter(C::AnimalControl), 0);
  ASSERT_TRUE(pg().van);
  EXPECT_TRUE(pg().van->isVisible());
  EXPECT_DOUBLE_EQ(pg().levelRecord->x(), x);
  EXPECT_DOUBLE_EQ(pg().cameraAnchorX, anchor);
  EXPECT_EQ(flashesIn(80), 1);
}

// A level no larger than the screen is always seen whole: its skyline keeps scale 1.
TEST_F(VariantPlay, SkylineOfALevelTheSizeOfTheScreenStaysAtScale1) {
  openLab(LabLayout{.XMax = 320, .YMax = 480});
  ticks(1);
  ASSERT_TRUE(pg().farBackground);
  EXPECT_DOUBLE_EQ(pg().farBackground->xScale(), 1);
}

// ---- winning -----------------------------------------------------------------------------------

// Three wins of the last level, logged in: the first writes its own time and jumps, the second
// the running means; an equal score is no new high score; a best time of 0 always gives way;
// nothing is unlocked after the last level.
TEST_F(VariantPlay, WinsWriteTheirStatistics) {
  app::globals().loggedIntoGC = true;
  openLab(LabLayout{}, 36);
  auto& db = app::db();
  int unlocked = 0;
  for (int n = 1; n <= 36; ++n) unlocked += db.levelValue(n, C::Locked) == 0;
  struct Win {
    int seconds, jumps, score;
    bool badge;
  };
  const Win wins[] = {{10, 2, 9000, true}, {13, 3, 9000, false}, {20, 1, 8000, false}};
  int round = 0;
  for (const auto& w : wins) {
    SCOPED_TRACE(round);
    if (round == 2) db.setLevelValue(36, C::BestTime, 0);
    pg().elapsedSeconds = w.seconds;
    pg().jumpCount = w.jumps;
    pg().score = w.score;
    pg().postersCollected = 0;
    pg().recordWin();
    ticks(40);
    ASSERT_TRUE(pg().winScreen);
    EXPECT_EQ(pg().highScoreBadge != nullptr, w.badge);
    ++round;
    press(*pg().menu->restart);
    ticks(40);
  }
  EXPECT_EQ(db.levelValue(36, C::TotalWin), 3);
  EXPECT_NEAR(*db.levelValue(36, C::AvgTime), (10 + 13 + 20) / 3.0, 1e-9);
  EXPECT_NEAR(*db.levelValue(36, C::AvgJumps), 2, 1e-9);
  EXPECT_EQ(db.levelValue(36, C::BestTime), 20);
  EXPECT_EQ(db.levelValue(36, C::HighScore), 9000);
  // The total goes to the leaderboard the setting names, once: for the one new high score.
  EXPECT_EQ(requests("setHighScore " + app::config().leaderboardCategory + " 9000"), 1);
  int after = 0;
  for (int n = 1; n <= 36; ++n) after += db.levelValue(n, C::Locked) == 0;
  EXPECT_EQ(after, unlocked);
}

TEST_F(VariantPlay, SecondWinKeepsTheMeanOfBoth) {
  openLab(LabLayout{});
  for (int t : {10, 13}) {
    pg().elapsedSeconds = t;
    pg().recordWin();
    ticks(40);
    press(*pg().menu->restart);
    ticks(40);
  }
  EXPECT_EQ(app::db().levelValue(kLabLevel, C::AvgTime), 11.5);
  EXPECT_EQ(app::db().levelValue(kLabLevel, C::BestTime), 10);
}

struct CountUp {
  int posters;
  int lastPosterTick;  // after the banner has faded in (each 350 ms step ends on a tick)
  int armedTick;
};

class VariantCountUp : public VariantPlay, public ::testing::WithParamInterface<CountUp> {};

// The win poster counts up every 350 ms to the posters collected; the next and level-select
// buttons work 500 ms a poster after the banner, from the next tick when there is none.
TEST_P(VariantCountUp, PosterCountsUpThenTheButtonsWork) {
  const auto cu = GetParam();
  openLab(LabLayout{});
  pg().postersCollected = cu.posters;
  pg().recordWin();
  for (int i = 0; i < 40 && !(pg().winScreen && pg().winScreen->scoreText->isVisible()); ++i) ticks(1);
  ASSERT_TRUE(pg().winScreen->scoreText->isVisible());
  auto& ws = *pg().winScreen;
  // The poster shows "cat20" from the start; the count-up moves it on, one poster a step.
  std::vector<std::pair<int, std::string>> steps;
  int armedAt = -1;
  for (int i = 1; i <= 60; ++i) {
    const std::string before = ws.WinPoster->sequence();
    ticks(1);
    if (ws.WinPoster->sequence() != before) steps.emplace_back(i, ws.WinPoster->sequence());
    if (armedAt < 0 && ws.next->onTouch) {
      armedAt = i;
      EXPECT_DOUBLE_EQ(ws.next->alpha(), 1);
      EXPECT_DOUBLE_EQ(ws.levelSel->alpha(), 1);
    }
  }
  std::vector<std::string> shown;
  for (const auto& [tick, seq] : steps) shown.push_back(seq);
  std::vector<std::string> want;
  for (int k = 1; k <= cu.posters; ++k) want.push_back("cat2" + std::to_string(k));
  EXPECT_EQ(shown, want);
  if (!steps.empty()) {
    EXPECT_NEAR(steps.back().first, cu.lastPosterTick, 1);
  }
  EXPECT_EQ(ws.WinPoster->sequence(), "cat2" + std::to_string(cu.posters));
  EXPECT_NEAR(armedAt, cu.armedTick, 1);
}

INSTANTIATE_TEST_SUITE_P(Posters, VariantCountUp, ::testing::Values(CountUp{0, 11, 1}, CountUp{3, 44, 45}),
                         [](const auto& info) { return "Posters" + std::to_string(info.param.posters); });

// ---- restarts ----------------------------------------------------------------------------------

class VariantRestart : public VariantPlay, public ::testing::WithParamInterface<int> {};

// Pressed during a lose, the restart button cancels the lose's pending step (the stamp's timer
// at first, then the automatic restart's, each the timer filed last): the level restarts once.
TEST_P(VariantRestart, DuringALossRestartsOnce) {
  openLab(LabLayout{.mg = {{ObjType::WireUp, 400, 590}}});
  fling(Arrival::Up);
  for (int i = 0; i < 60 && !pg().loseStarted; ++i) ticks(1);
  ASSERT_TRUE(pg().loseStarted);
  ticks(GetParam());
  press(*pg().menu->restart);
  EXPECT_EQ(flashesIn(120), 1);
  EXPECT_FALSE(pg().loseStarted);
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_FALSE(pg().menu->tumbix->isVisible());
  EXPECT_EQ(counter(C::Electricity), 1);
}

INSTANTIATE_TEST_SUITE_P(PressedAfter, VariantRestart, ::testing::Values(6, 20),
                         [](const auto& info) { return std::to_string(info.param) + "Ticks"; });

// Pressed while paused, the reset clears the pause at full white, and play comes back 500 ms
// after the flash.
TEST_F(VariantPlay, RestartWhilePausedClearsThePause) {
  openLab(LabLayout{});
  pg().togglePause();
  ticks(10);
  ASSERT_TRUE(pg().menu->paused);
  press(*pg().menu->restart);
  ticks(9);  // the press, then 250 ms to white
  EXPECT_FALSE(pg().menu->paused);
  EXPECT_DOUBLE_EQ(pg().menu->pauseGroup->alpha(), 0);
  ticks(9);  // the flash has faded
  EXPECT_FALSE(pg().menu->flash->isVisible());
  EXPECT_TRUE(pg().inputFrozen);
  ticks(16);
  EXPECT_FALSE(pg().inputFrozen);
  EXPECT_FALSE(pg().physics().isPaused());
}

// Pressed in play, the reset does not freeze the game: the score counts on through the flash
// and is set back to 10000 at full white and again when the flash has faded.
TEST_F(VariantPlay, RestartDuringPlayKeepsTheClockRunning) {
  openLab(LabLayout{});
  press(*pg().menu->restart);
  int setBack = 0, last = pg().score;
  for (int i = 0; i < 40; ++i) {
    ticks(1);
    EXPECT_FALSE(pg().inputFrozen) << "tick " << i;
    if (pg().score > last) {
      ++setBack;
      EXPECT_EQ(pg().score, 10000 - 3);  // set back, then this frame's count
    } else {
      EXPECT_EQ(pg().score, last - 3);
    }
    last = pg().score;
  }
  EXPECT_EQ(setBack, 2);
}

// After a win the restart button plays the level again; the removed win screen's buttons lead
// nowhere any more.
TEST_F(VariantPlay, RestartAfterAWinPlaysAgain) {
  app::globals().loggedIntoGC = true;
  openLab(LabLayout{.fg = {{ObjType::Bush5, 400, 610}}});
  fling(Arrival::Up);
  for (int i = 0; i < 200 && !(pg().winScreen && pg().winScreen->next->onTouch); ++i) ticks(1);
  ASSERT_TRUE(pg().winScreen);
  ASSERT_TRUE(pg().highScoreBadge);
  const auto next =
      pg().winScreen->next->parentToContent({pg().winScreen->next->x(), pg().winScreen->next->y()});
  press(*pg().menu->restart);
  ticks(40);
  EXPECT_FALSE(pg().winScreen);
  EXPECT_FALSE(pg().highScoreBadge);
  EXPECT_FALSE(pg().levelOver);
  touch(TouchPhase::Began, next.x, next.y);
  touch(TouchPhase::Ended, next.x, next.y);
  ticks(30);
  EXPECT_EQ(app::scenes().currentSceneName(), game::kPlayGameCompareScene);
  EXPECT_EQ(app::globals().selectedLvl, kLabLevel);
}

// A reset ends an aim in progress: the finger that was aiming launches nothing when it lifts,
// and the next aim flings the cat.
TEST_F(VariantPlay, ResetEndsTheAim) {
  openLab(LabLayout{});
  const auto c = catOnScreen();
  touch(TouchPhase::Began, c.x, c.y);
  touch(TouchPhase::Moved, c.x, c.y + 60);
  ticks(1);
  ASSERT_TRUE(pg().cat().arrow->isVisible());
  press(*pg().menu->restart);
  ticks(40);
  EXPECT_FALSE(pg().id);
  EXPECT_FALSE(pg().cat().arrow->isVisible());
  touch(TouchPhase::Ended, c.x, c.y + 60);
  ticks(5);
  EXPECT_EQ(pg().jumpCount, 0);
  fling(Arrival::Up);
  ticks(5);
  EXPECT_EQ(pg().jumpCount, 1);
}

// ---- leaving -----------------------------------------------------------------------------------

// A button without a scene only sounds: the level stays and play goes on.
TEST_F(VariantPlay, AButtonWithoutASceneOnlySounds) {
  openLab(LabLayout{});
  auto& exit = *pg().menu->exit;
  exit.scene.clear();
  pg().togglePause();
  ticks(10);
  press(exit);
  ticks(40);
  ASSERT_NE(game::currentPlayGame(), nullptr);
  EXPECT_FALSE(pg().leaving);
  EXPECT_TRUE(pg().levelRecord);
  EXPECT_TRUE(played("button"));
  EXPECT_EQ(app::scenes().currentSceneName(), game::kPlayGameCompareScene);
  pg().togglePause();
  ticks(10);
  fling(Arrival::Up);
  ticks(5);
  EXPECT_EQ(pg().jumpCount, 1);
}

// A caller may change straight from one play scene to the other, even during a loss: the old
// visit ends as the new one is built, and with it every timer and tween it started, while its
// scene still fades out (the sanitizer run sees any that would still call into it).
struct ChangeCase {
  const char* loss;
  LabLayout lab;
  Arrival how;
  int ticksIn;  // ticks from the moment the lose froze the input
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.loss << " + " << c.ticksIn; }

class DirectChange : public VariantPlay, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DirectChange, DuringALossLeavesNothingOfTheOldVisitRunning) {
  const auto& c = GetParam();
  openLab(c.lab);
  fling(c.how);
  for (int i = 0; i < 150 && !pg().inputFrozen; ++i) ticks(1);
  ASSERT_TRUE(pg().inputFrozen);
  ticks(c.ticksIn);
  auto* oldScope = app::scenes().currentScope();
  ASSERT_NE(oldScope, nullptr);
  const auto old = oldScope->ref();
  ASSERT_TRUE(app::scenes().gotoScene(game::kPlayGameScene, engine::Effect::Fade));
  auto* scope = engine::Scope::resolve(old);
  ASSERT_NE(scope, nullptr);  // the old scene fades out
  EXPECT_EQ(scope->liveCount(), 0u);
  ticks(90);
  ASSERT_NE(game::currentPlayGame(), nullptr);
  EXPECT_EQ(app::scenes().currentSceneName(), game::kPlayGameScene);
  EXPECT_STREQ(pg().variant.scene, game::kPlayGameScene);
  EXPECT_FALSE(pg().loseStarted);
}

std::vector<ChangeCase> directChanges() {
  const std::pair<const char*, LabLayout> losses[] = {
      {"HardLanding", LabLayout{.fg = {{ObjType::Bush5, 700, 1150}}}},
      {"Street", LabLayout{.mg = {{ObjType::Ground, 600, 1251}}}},
  };
  std::vector<ChangeCase> out;
  // From the first contact, through the stamp's landing among its impacts, to the restart.
  for (const auto& [name, lab] : losses)
    for (int t : {0, 1, 3, 6, 12, 30, 60}) out.push_back({name, lab, Arrival::Diagonal, t});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Moments, DirectChange, ::testing::ValuesIn(directChanges()), [](const auto& info) {
  return std::string(info.param.loss) + "After" + std::to_string(info.param.ticksIn);
});

enum class Way { ExitAmidTheStampsImpacts, ExitWhileALaunchIsLocked, LevelSel, Next };

struct LeaveCase {
  const char* name;
  Way way;
  int level;
  const char* scene;
  int selectedAfter;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class VariantLeave : public VariantPlay, public ::testing::WithParamInterface<LeaveCase> {};

// Every way out leaves nothing of the visit behind: no timer, tween, pausable timer, impact
// sprite or emitter, and ten seconds of ticks afterwards touch nothing of it (the sanitizer
// run watches that too). The next visit starts clean.
TEST_P(VariantLeave, LeavesNothingBehind) {
  const auto lc = GetParam();
  app::globals().loggedIntoGC = false;  // no completion banner with its own timer
  game::PlayGame* visit = nullptr;
  engine::DisplayObject* button = nullptr;
  switch (lc.way) {
    case Way::ExitAmidTheStampsImpacts:
      // Paused in the 50 ms between leaving by the border and the lose, as a double tap can.
      openLab(LabLayout{.XMax = 560}, lc.level);
      fling(Arrival::Diagonal);
      for (int i = 0; i < 100 && !pg().inputFrozen; ++i) ticks(1);
      ASSERT_FALSE(pg().loseStarted);
      pg().togglePause();
      for (int i = 0; i < 60 && impactSpritesAnywhere() == 0; ++i) ticks(1);
      ASSERT_EQ(impactSpritesAnywhere(), 4);
      button = pg().menu->exit.get();
      break;
    case Way::ExitWhileALaunchIsLocked:
      openLab(LabLayout{}, lc.level);
      fling(Arrival::Up);
      ticks(4);
      ASSERT_EQ(pg().jumpCount, 1);
      pg().togglePause();
      ticks(10);
      ASSERT_FALSE(game::pausableTimers().timers().empty());
      button = pg().menu->exit.get();
      break;
    case Way::LevelSel:
    case Way::Next:
      openLab(LabLayout{.fg = {{ObjType::Bush5, 400, 610}}}, lc.level);
      fling(Arrival::Up);
      for (int i = 0; i < 200 && !(pg().winScreen && pg().winScreen->next->onTouch); ++i) ticks(1);
      ASSERT_TRUE(pg().winScreen);
      button = lc.way == Way::Next ? pg().winScreen->next.get() : pg().winScreen->levelSel.get();
      break;
  }
  visit = &pg();
  press(*button);
  ticks(1);
  ASSERT_EQ(game::currentPlayGame(), visit);
  EXPECT_TRUE(visit->leaving);
  EXPECT_FALSE(visit->levelRecord);
  EXPECT_FALSE(visit->menu);
  EXPECT_EQ(impactSpritesAnywhere(), 0);
  EXPECT_TRUE(game::pausableTimers().timers().empty());
  EXPECT_FALSE(app::modules().isLoaded("physics"));
  // The cat actor made and dressed its emitter with the level; leaving cleaned the facility up,
  // and the scene asked nothing else of it.
  auto calls = playtest::catEmitterCalls();
  calls["cleanUp"] = 1;
  EXPECT_EQ(engine::particles().calls(), calls);
  EXPECT_EQ(engine::particles().emitter("Cat"), nullptr);
  EXPECT_EQ(app::globals().selectedLvl, lc.selectedAfter);
  ticks(30);  // 100 ms, then the fade
  EXPECT_EQ(game::currentPlayGame(), nullptr);
  EXPECT_EQ(app::scenes().currentSceneName(), lc.scene);
  EXPECT_EQ(eng().timers().activeCount(), 0u);
  EXPECT_EQ(eng().tweens().activeCount(), 0u);
  ticks(300);
  EXPECT_EQ(impactSpritesAnywhere(), 0);
  app::globals().selectedLvl = kLabLevel;
  open(kLabLevel);
  EXPECT_TRUE(game::pausableTimers().timers().empty());
  skipIntro();
  pg().togglePause();
  ticks(10);
  pg().togglePause();
  ticks(10);
  EXPECT_FALSE(pg().inputFrozen);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VariantLeave,
    ::testing::Values(LeaveCase{"ExitAmidTheStampsImpacts", Way::ExitAmidTheStampsImpacts, kLabLevel,
                                "levelSelectTransition", kLabLevel},
                      LeaveCase{"ExitWhileALaunchIsLocked", Way::ExitWhileALaunchIsLocked, kLabLevel,
                                "levelSelectTransition", kLabLevel},
                      LeaveCase{"LevelSelFromTheWin", Way::LevelSel, kLabLevel, "levelSelectTransition",
                                kLabLevel},
                      LeaveCase{"NextGoesOn", Way::Next, 12, "changeLevel", 13},
                      LeaveCase{"NextAfterTheLastShowsCredits", Way::Next, 36, "showCredits", 37}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace playtest
