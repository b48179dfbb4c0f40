// First flings that never come to rest by the game's own rules, and first flings that leave the
// level through a gap between its borders. Each is played through the real touch path on a fresh
// visit of its level.
//
// The ivy of level 9 throws a cat that climbs it straight up off its top, onto the same ivy again.
// The frictionless gutters of level 21 meet in a dip where every contact with a piece turns the
// cat to that piece's angle, which tips it back towards the other. Level 33's gutters make a basin
// with a gust at its low end, so that the cat slides to and fro along its flat floor. A cat that
// falls past the bottom right corner of levels 30 and 32 meets the bottom border there.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "FlingRunner.hpp"
#include "game/playGame.hpp"
#include "levels/LevelRecord.hpp"

namespace {

using levels::ObjType;
using solver::FlingRunner;
using solver::Outcome;

enum class Settled { Endless, LostAtBorder };

struct FlingCase {
  int level;
  double angle;
  Settled settled;
  ObjType on;  // what the cat touched last when the fling is judged
  // For an endless fling, where the cat still moves about: its x and y within 60 and 80.
  std::optional<std::pair<double, double>> around;
};

void PrintTo(const FlingCase& c, std::ostream* os) { *os << "level " << c.level << " at " << c.angle; }

const FlingCase kCases[] = {
    {9, 150, Settled::Endless, ObjType::Ivy, std::pair{60.0, 770.0}},
    {21, -2.5, Settled::Endless, ObjType::GutterMed, std::pair{833.0, 1460.0}},
    {30, 74, Settled::LostAtBorder, ObjType::Border, std::nullopt},
    {32, 52, Settled::LostAtBorder, ObjType::Border, std::nullopt},
    {33, 38, Settled::Endless, ObjType::GutterLg, std::nullopt},
};

using FirstFling = ::testing::TestWithParam<FlingCase>;

TEST_P(FirstFling, EndsAsTheLevelMakesIt) {
  const FlingCase& c = GetParam();
  FlingRunner run(TUMBIX_ASSETS_DIR);
  const auto r = run.play(c.level, {c.angle});
  auto& pg = run.scene();
  const auto perch = pg.perch.lock();
  ASSERT_TRUE(perch);
  EXPECT_EQ(levels::typeOf(*perch), c.on) << "the cat at (" << r.x << ", " << r.y << ")";
  switch (c.settled) {
    case Settled::Endless:
      // Thirty seconds on, the cat has neither rested nor ended its attempt.
      EXPECT_NE(r.outcome, Outcome::Rest);
      EXPECT_NE(r.outcome, Outcome::Refused);
      EXPECT_FALSE(pg.loseStarted || pg.levelOver || pg.inputFrozen);
      EXPECT_GE(r.frames, run.frameBudget);
      if (c.around) {
        EXPECT_NEAR(r.x, c.around->first, 60);
        EXPECT_NEAR(r.y, c.around->second, 80);
      }
      break;
    case Settled::LostAtBorder:
      // It fell past the corner below the right border, and the loss followed at once.
      EXPECT_EQ(r.outcome, Outcome::Lost);
      EXPECT_LT(r.frames, 90);
      EXPECT_GT(r.x, pg.levelRecord->XMax);
      EXPECT_EQ(perch.get(), pg.levelRecord->bg->find("bottomBorder"));
      // The level restarts by itself, and the next attempt that falls there ends alike.
      for (int i = 0; i < 300 && (pg.loseStarted || pg.inputFrozen); ++i) run.ticks(1);
      ASSERT_FALSE(pg.inputFrozen);
      run.ticks(15);
      EXPECT_EQ(run.fling(c.angle).outcome, Outcome::Lost);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstFling, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
