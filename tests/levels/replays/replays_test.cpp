// Every level can be won by a player's fling. One table holds a recorded way through each of the
// 36 levels; each way is played through the real touch path on a fresh visit of its level, and
// so is each fling of it aimed at either end of its window, and each fling that no arc times made
// a player's reaction later, in both play scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "FlingRunner.hpp"
#include "ReplayTable.hpp"
#include "app/globals.hpp"
#include "game/playGame.hpp"
#include "game/playVariant.hpp"

namespace {

using engine::TouchPhase;
using replays::Case;
using replays::layoutIsFixed;
using replays::RecordedFling;
using replays::table;
using solver::FlingRunner;
using solver::Outcome;

std::vector<solver::Fling> asPlayed(const std::vector<RecordedFling>& way) {
  std::vector<solver::Fling> out;
  for (const auto& f : way) out.push_back({f.wait, f.angle});
  return out;
}

std::string shown(const std::vector<solver::Fling>& way) {
  std::string s;
  for (const auto& f : way) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d:%g", s.empty() ? "" : " ", f.wait, f.angle);
    s += buf;
  }
  return s;
}

// One headless game for all the visits of a test program, gone before the program's statics are.
class Replay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = std::make_unique<FlingRunner>(TUMBIX_ASSETS_DIR); }
  static void TearDownTestSuite() { run_.reset(); }
  static FlingRunner& runner() { return *run_; }

 private:
  static inline std::unique_ptr<FlingRunner> run_;
};

// Plays a level's way in a play scene, each of its flings at both ends of its window, and each
// fling recorded without a wait made a player's reaction later; every play must win.
void replayCase(FlingRunner& run, const Case& c, const std::string& scene) {
  run.sceneName = scene;
  auto wins = [&](const std::vector<solver::Fling>& way) {
    const auto r = run.playWay(c.level, way);
    EXPECT_STREQ(solver::toString(r.outcome), "won")
        << "flings " << shown(way) << " end at (" << r.x << ", " << r.y << ")";
  };
  const auto way = asPlayed(c.way);
  wins(way);
  if (::testing::Test::HasFailure()) return;
  EXPECT_EQ(run.scene().variant.scene, scene);
  EXPECT_EQ(run.scene().jumpCount, static_cast<int>(way.size()));
  for (size_t i = 0; i < way.size(); ++i)
    for (double end : {c.way[i].from, c.way[i].to}) {
      auto off = way;
      off[i].angle = end;
      wins(off);
    }
  for (const auto& later : solver::reactionVariants(way)) wins(later);
}

struct SceneCase {
  const char* scene;
  Case c;
};

void PrintTo(const SceneCase& sc, std::ostream* os) { *os << "level " << sc.c.level << " in " << sc.scene; }

std::vector<SceneCase> inBothScenes() {
  std::vector<SceneCase> out;
  for (const char* scene : {game::kPlayGameScene, game::kPlayGameCompareScene})
    for (const Case& c : table()) out.push_back({scene, c});
  return out;
}

class LevelReplay : public Replay, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(LevelReplay, WinsAcrossEveryWindow) {
  const Case& c = GetParam().c;
  if (c.way.empty()) GTEST_SKIP() << "level " << c.level << " is pending: " << c.pending;
  replayCase(runner(), c, GetParam().scene);
  if (c.pending && !HasFailure())
    GTEST_SKIP() << "level " << c.level << " is won, but pending: " << c.pending;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplay, ::testing::ValuesIn(inBothScenes()), [](const auto& info) {
  const bool second = std::string(info.param.scene) == game::kPlayGameCompareScene;
  return std::string(second ? "SecondScene" : "") + "Level" + std::to_string(info.param.c.level);
});

// The table itself: a row for every level, windows around their angles, and a degree of room on
// every fling wherever the layout is ours.
TEST(ReplayTable, EveryLevelOnceWithRoomToAim) {
  std::set<int> levels;
  for (const Case& c : table()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_TRUE(levels.insert(c.level).second) << "two rows";
    EXPECT_TRUE(!c.way.empty() || c.pending) << "no way and no note";
    for (const auto& f : c.way) {
      EXPECT_GE(f.wait, 0);
      EXPECT_LE(f.from, f.angle);
      EXPECT_GE(f.to, f.angle);
      if (!c.pending && !layoutIsFixed(c.level)) {
        EXPECT_GE(f.to - f.from, 1.0) << "at " << f.angle;
      }
    }
  }
  EXPECT_EQ(levels.size(), 36u);
  EXPECT_EQ(*levels.begin(), 1);
  EXPECT_EQ(*levels.rbegin(), 36);
}

// The first level by hand: the intro plays through (level 1 has no skip), then a finger goes
// down on the cat, pulls up and to the left and lets go. The cat drops down and to the right
// off its ledge, through the coins, into the bush.
TEST_F(Replay, FirstLevelWinsWithOneFlingDownAndRight) {
  auto& run = runner();
  ASSERT_TRUE(run.open(1));
  auto& pg = run.scene();
  EXPECT_FALSE(pg.skipRegistered());
  EXPECT_EQ(pg.levelRecord->xScale(), 1);  // the intro ended on the cat
  const auto [cx, cy] = run.catOnScreen();
  auto& in = run.engine().input();
  in.queueTouch(TouchPhase::Began, 0, cx, cy);
  run.ticks(1);
  in.queueTouch(TouchPhase::Moved, 0, cx - 20, cy - 40);
  run.ticks(1);
  ASSERT_TRUE(pg.cat().readyToJump);
  in.queueTouch(TouchPhase::Ended, 0, cx - 20, cy - 40);
  run.ticks(3);
  ASSERT_EQ(pg.jumpCount, 1);
  for (int i = 0; i < 150 && !pg.winScreen && !pg.loseStarted; ++i) run.ticks(1);
  EXPECT_FALSE(pg.loseStarted);
  ASSERT_TRUE(pg.winScreen);
  EXPECT_EQ(pg.postersCollected, 3);
}

// A fling that wins the level at once wins the way, whatever flings the way still holds: the
// windows count an angle that wins with fewer flings as a win.
TEST_F(Replay, AWayWonBeforeItsLastFlingWins) {
  auto& run = runner();
  const auto r = run.play(1, {75.4, -90, -90});
  EXPECT_STREQ(solver::toString(r.outcome), "won");
  EXPECT_EQ(run.scene().jumpCount, 1);
}

// The bush stands on the street: a cat that drops into it fast must still be hidden there, not
// caught by the van on the street just below, whatever step of the physics it arrives in.
TEST_F(Replay, FastDropIntoTheBushWinsAtEveryAngle) {
  auto& run = runner();
  for (double a : {55, 60, 65, 70, 75, 80, 90}) {
    SCOPED_TRACE(a);
    const auto r = run.play(1, {a});
    EXPECT_STREQ(solver::toString(r.outcome), "won");
  }
}

// One fling in open air pins the world's scale, gravity, the launch impulse and the step of
// 1/30 s: flung straight up the cat rises 121.9 (17 steps of a 455 units/s start slowing by
// 26.7 a step); flung at -45 degrees it comes back to its height 186.1 to the side.
TEST_F(Replay, OneFlingRisesAndCarriesAsThePhysicsSays) {
  auto& run = runner();
  struct Flight {
    double rise = 0, carry = 0;
  };
  auto fly = [&](double angle) {
    EXPECT_TRUE(run.open(1));
    auto& cat = run.scene().catSprite();
    const double x0 = cat.x(), y0 = cat.y();
    run.aim(angle);
    Flight f;
    double px = x0, py = y0;
    bool up = false;
    for (int t = 0; t < 60; ++t) {
      run.ticks(1);
      const double x = cat.x(), y = cat.y();
      f.rise = std::max(f.rise, y0 - y);
      up = up || y < y0 - 1;
      if (up && y >= y0) {
        // Back at the height it left from, between two steps.
        f.carry = px + (x - px) * (y0 - py) / (y - py) - x0;
        break;
      }
      px = x;
      py = y;
    }
    return f;
  };
  EXPECT_NEAR(fly(-90).rise, 121.9, 0.1);
  const Flight diagonal = fly(-45);
  EXPECT_NEAR(diagonal.carry, 186.1, 0.1);
}

}  // namespace
