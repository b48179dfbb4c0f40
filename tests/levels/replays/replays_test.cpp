// Every level of the suburb can be won: a recorded sequence of flings, played through the real
// touch path on a fresh visit of the level, reaches the hiding place, and so does the same
// sequence aimed a degree to either side (all its flings, or any one of them).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FlingRunner.hpp"
#include "app/globals.hpp"
#include "game/playGame.hpp"

namespace {

using engine::TouchPhase;
using solver::FlingRunner;
using solver::Outcome;

// One headless game for all the visits of a suite, gone before the program's statics are.
class Replay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = std::make_unique<FlingRunner>(TUMBIX_ASSETS_DIR); }
  static void TearDownTestSuite() { run_.reset(); }
  static FlingRunner& runner() { return *run_; }

 private:
  static inline std::unique_ptr<FlingRunner> run_;
};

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

std::vector<double> solution(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "/level%02d.txt", level);
  std::ifstream in(std::string(TUMBIX_REPLAYS_DIR) + name);
  std::vector<double> angles;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    angles.push_back(std::stod(line));
  }
  return angles;
}

class Solution : public Replay, public ::testing::WithParamInterface<int> {};

TEST_P(Solution, WinsAndStillWinsAimedADegreeOff) {
  const int level = GetParam();
  const auto angles = solution(level);
  ASSERT_FALSE(angles.empty()) << "no recorded flings for level " << level;
  auto& run = runner();
  {
    const auto r = run.play(level, angles);
    ASSERT_STREQ(solver::toString(r.outcome), "won") << " at (" << r.x << ", " << r.y << ")";
    EXPECT_EQ(run.scene().jumpCount, static_cast<int>(angles.size()));
  }
  // Every fling a degree off the same way, and each fling alone a degree off either way.
  std::vector<std::vector<double>> variants;
  for (double d : {-1.0, 1.0}) {
    auto all = angles;
    for (auto& a : all) a += d;
    variants.push_back(all);
    if (angles.size() > 1)
      for (size_t i = 0; i < angles.size(); ++i) {
        auto one = angles;
        one[i] += d;
        variants.push_back(one);
      }
  }
  for (const auto& off : variants) {
    std::string shown;
    for (double a : off) shown += std::to_string(static_cast<int>(a)) + " ";
    const auto r = run.play(level, off);
    EXPECT_STREQ(solver::toString(r.outcome), "won")
        << "flings " << shown << "at (" << r.x << ", " << r.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Suburb, Solution, ::testing::Range(1, 13),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
