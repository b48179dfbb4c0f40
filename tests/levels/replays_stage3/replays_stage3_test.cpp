// The tower levels that have a recorded way through: the flings, played through the real touch
// path on a fresh visit, reach the goal, and so does the same sequence aimed a degree to either
// side (all its flings, or any one of them).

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

class TowerSolution : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { run_ = std::make_unique<FlingRunner>(TUMBIX_ASSETS_DIR); }
  static void TearDownTestSuite() { run_.reset(); }
  static FlingRunner& runner() { return *run_; }

 private:
  static inline std::unique_ptr<FlingRunner> run_;
};

TEST_P(TowerSolution, WinsAndStillWinsAimedADegreeOff) {
  const int level = GetParam();
  const auto angles = solution(level);
  if (angles.empty()) GTEST_SKIP() << "no recorded flings for level " << level;
  auto& run = runner();
  {
    const auto r = run.play(level, angles);
    ASSERT_STREQ(solver::toString(r.outcome), "won") << " at (" << r.x << ", " << r.y << ")";
    EXPECT_EQ(run.scene().jumpCount, static_cast<int>(angles.size()));
  }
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

INSTANTIATE_TEST_SUITE_P(Towers, TowerSolution, ::testing::Range(25, 37),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
