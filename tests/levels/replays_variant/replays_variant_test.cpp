// Every level's recorded winning flings also win in the second play scene, "playGameCompare",
// played through the real touch path on a fresh visit of the level, level 1's finger tutorial
// included.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FlingRunner.hpp"
#include "game/playGame.hpp"

namespace {

using solver::FlingRunner;

// The recorded flings of a level, one angle a line ('#' starts a comment); empty if none.
std::vector<double> solution(int level) {
  const char* folder = level <= 12 ? "replays" : level <= 24 ? "replays_stage2" : "replays_stage3";
  char name[64];
  std::snprintf(name, sizeof name, "/%s/level%02d.txt", folder, level);
  std::ifstream in(std::string(TUMBIX_LEVELS_TESTS_DIR) + name);
  std::vector<double> angles;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    angles.push_back(std::stod(line));
  }
  return angles;
}

// One headless game for all the visits of the suite, gone before the program's statics are.
class VariantReplay : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    run_ = std::make_unique<FlingRunner>(TUMBIX_ASSETS_DIR);
    run_->sceneName = game::kPlayGameCompareScene;
  }
  static void TearDownTestSuite() { run_.reset(); }
  static FlingRunner& runner() { return *run_; }

 private:
  static inline std::unique_ptr<FlingRunner> run_;
};

// Ticks the player waits on the start perch before the first fling. Level 31's recorded way
// passes an electric arc on its first fling; this scene's arcs keep another phase, and the arc is
// off as the cat passes only from 9 ticks after the cat first rests.
int waitBeforeFirstFling(int level) { return level == 31 ? 15 : 0; }

TEST_P(VariantReplay, RecordedFlingsWin) {
  const int level = GetParam();
  const auto angles = solution(level);
  if (angles.empty()) GTEST_SKIP() << "no recorded flings for level " << level;
  auto& run = runner();
  std::string shown;
  for (double a : angles) shown += std::to_string(static_cast<int>(a)) + " ";
  ASSERT_TRUE(run.open(level));
  run.ticks(waitBeforeFirstFling(level));
  solver::FlingResult r;
  for (double a : angles) {
    r = run.fling(a);
    if (r.outcome != solver::Outcome::Rest) break;
  }
  ASSERT_STREQ(solver::toString(r.outcome), "won")
      << "flings " << shown << "at (" << r.x << ", " << r.y << ")";
  EXPECT_EQ(run.scene().variant.scene, std::string(game::kPlayGameCompareScene));
  EXPECT_EQ(run.scene().jumpCount, static_cast<int>(angles.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, VariantReplay, ::testing::Range(1, 37),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
