// What a win reports and shows: the stage and score achievements, the high-score badge and its
// submission against ties, and the timing of the hiding-place bush from the landing on.

#include <cmath>
#include <optional>

#include <gmock/gmock.h>

#include "LabLevel.hpp"
#include "app/config.hpp"
#include "engine/device/GameNetwork.hpp"
#include "support/OtherProgram.hpp"

namespace playtest {
namespace {

using levels::ObjType;
using C = app::LevelColumn;
using Ids = app::AchievementIds;

// Puts a win's results into the running play scene by hand and calls recordWin() itself, so a case
// picks its exact numbers without a flight. What the win sends is then read from the request log
// behind a mark taken beforehand.
class Wins : public LabFixture {
 protected:
  // Requests sent from now on.
  std::vector<std::string> requestsSince(size_t mark) const {
    const auto& log = app::globals().network->requestLog();
    return {log.begin() + static_cast<long>(mark), log.end()};
  }
  size_t mark() const { return app::globals().network->requestLog().size(); }
  void win(int seconds, int score, int posters) {
    pg().elapsedSeconds = seconds;
    pg().score = score;
    pg().postersCollected = posters;
    pg().recordWin();
  }
};

// The ids in reported are member pointers, so the table can be built at program start without
// reading the config; the test looks up the strings when it runs.
struct AchievementCase {
  const char* name;
  bool loggedIn;
  std::function<void(app::ProgressDb&)> before;
  int posters;  // collected in the win on the lab's level (3)
  std::vector<std::string Ids::*> reported;
};

void PrintTo(const AchievementCase& c, std::ostream* os) { *os << c.name; }

class ProgressAchievements : public Wins, public ::testing::WithParamInterface<AchievementCase> {};

// ASSERT_TRUE returns from this helper only: after a failed write the caller goes on, with the
// test already marked as failed.
void setRange(app::ProgressDb& db, int from, int to, C column, double value) {
  for (int level = from; level <= to; ++level) ASSERT_TRUE(db.setLevelValue(level, column, value));
}

// Every poster of stage 1 but the lab level's third.
void stage1ButTheLab(app::ProgressDb& db) {
  // Twelve levels at 3 posters make 36, and the lab's 2 bring them to 35: a win with 3 completes
  // the set, one with 2 leaves it short.
  setRange(db, 1, 12, C::NumPosters, 3);
  ASSERT_TRUE(db.setLevelValue(kLabLevel, C::NumPosters, 2));
}

TEST_P(ProgressAchievements, AreReportedAfterAWinWhenEarned) {
  const auto& ac = GetParam();
  openLab({});
  app::globals().loggedIntoGC = ac.loggedIn;
  ac.before(app::db());
  // Taken after the case's preparation, so that nothing sent before the win is compared.
  const size_t m = mark();
  win(30, 9000, ac.posters);
  std::vector<std::string> expected;
  for (auto id : ac.reported) expected.push_back("unlockAchievement " + app::config().achievementIds.*id);
  // No tick passes after the win, so the requests must have gone out within recordWin(). The lists
  // are compared whole: an extra request or another order fails too.
  EXPECT_EQ(requestsSince(m), expected);
}

// The million cases add the win's 9000 to level 20's high score: 991000 + 9000 is 1000000 and
// earns it, 990999 + 9000 is 999999 and does not.
const AchievementCase kAchievementCases[] = {
    {"AllPostersOfStage1", true, [](app::ProgressDb& db) { stage1ButTheLab(db); }, 3, {&Ids::stage1Posters}},
    {"OnePosterShortOfStage1", true, [](app::ProgressDb& db) { stage1ButTheLab(db); }, 2, {}},
    {"EachStageCompleteByItsLastLevel",
     true,
     [](app::ProgressDb& db) {
       for (int level : {12, 24, 36}) ASSERT_TRUE(db.setLevelValue(level, C::TotalWin, 1));
     },
     0,
     {&Ids::stage1Complete, &Ids::stage2Complete, &Ids::stage3Complete}},
    {"PostersOfStages2And3EarnedWhileLoggedOut",
     true,
     [](app::ProgressDb& db) { setRange(db, 13, 36, C::NumPosters, 3); },
     0,
     {&Ids::stage2Posters, &Ids::stage3Posters}},
    {"AMillionPointsExactly",
     true,
     [](app::ProgressDb& db) { ASSERT_TRUE(db.setLevelValue(20, C::HighScore, 991000)); },
     0,
     {&Ids::millionPoints}},
    {"OnePointShortOfAMillion",
     true,
     [](app::ProgressDb& db) { ASSERT_TRUE(db.setLevelValue(20, C::HighScore, 990999)); },
     0,
     {}},
    {"AlreadyInTheSet",
     true,
     [](app::ProgressDb& db) {
       ASSERT_TRUE(db.setLevelValue(24, C::TotalWin, 1));
       // Level 24 is won, so the stage is earned; that its id is already in the set is what keeps
       // the request back.
       app::addToSet(app::globals().achievements, app::config().achievementIds.stage2Complete);
     },
     0,
     {}},
    {"LoggedOut",
     false,
     [](app::ProgressDb& db) { ASSERT_TRUE(db.setLevelValue(24, C::TotalWin, 1)); },
     0,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Wins, ProgressAchievements, ::testing::ValuesIn(kAchievementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wins, OnlyABetterScoreShowsTheBadgeAndIsSubmittedAndOnlyAFasterTimeIsKept) {
  struct Case {
    const char* what;
    int storedBest, storedHigh;
    int seconds, score;
    int best;  // kept afterwards
    bool badge;
  } cases[] = {
      {"the first win", 0, 0, 42, 5, 42, true},
      {"the same time and score", 30, 9000, 30, 9000, 30, false},
      {"slower and lower", 30, 9000, 31, 8999, 30, false},
      {"faster and higher", 30, 9000, 29, 9001, 29, true},
  };
  openLab({});
  app::globals().loggedIntoGC = true;
  // The rows share one visit: each writes the stored values afresh, and the reset at its end
  // clears the win before the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& db = app::db();
    ASSERT_TRUE(db.setLevelValue(kLabLevel, C::BestTime, c.storedBest));
    ASSERT_TRUE(db.setLevelValue(kLabLevel, C::HighScore, c.storedHigh));
    // A stored best of 0 stands for a level not yet won, so the first row must take its 42 seconds
    // as the best although 0 is lower.
    ASSERT_TRUE(db.setLevelValue(kLabLevel, C::TotalWin, c.storedBest ? 1 : 0));
    const size_t m = mark();
    win(c.seconds, c.score, 0);
    ticks(40);  // the win screen has faded in
    ASSERT_TRUE(pg().winScreen);
    EXPECT_EQ(db.levelValue(kLabLevel, C::BestTime), c.best);
    EXPECT_EQ(db.levelValue(kLabLevel, C::HighScore), std::max(c.storedHigh, c.score));
    EXPECT_EQ(static_cast<bool>(pg().highScoreBadge), c.badge);
    // Summed after the win, so the total already holds the new high score, which is what the
    // request must carry.
    const auto total = db.sumLevels(C::HighScore).value_or(-1);
    const auto sent = requestsSince(m);
    const bool submitted = std::find(sent.begin(), sent.end(),
                                     "setHighScore " + app::config().leaderboardCategory + " " +
                                         std::to_string(static_cast<int>(total))) != sent.end();
    EXPECT_EQ(submitted, c.badge);
    pg().resetLevel(false);
    ticks(40);
  }
}

TEST_F(Wins, TheBushStopsTheCatAndWinsAtOnceWhileItSettlesIn) {
  openLab(LabLayout{.fg = {{ObjType::Bush5, 400, 610}}});
  fling(Arrival::Up);
  int t = 0;
  // One tick at a time, to stop on the very tick the level ends: the times below count from there,
  // so 7 + 6 ticks of 33 1/3 ms make 433 ms.
  for (; t < 60 && !pg().levelOver; ++t) ticks(1);
  ASSERT_TRUE(pg().levelOver) << "the cat never reached the bush";
  // The landing tick: the cat holds still and the win has begun.
  const auto v = pg().catBody()->getLinearVelocity();
  EXPECT_LT(std::abs(v.x) + std::abs(v.y), 1);
  EXPECT_TRUE(pg().inputFrozen);
  ASSERT_TRUE(pg().van);
  const double vanX = pg().van->x();
  auto& spr = pg().catSprite();
  ticks(7);  // 200 ms into the bush
  EXPECT_NEAR(spr.x(), 400, 0.5);
  EXPECT_NEAR(spr.y(), 620, 0.5);
  EXPECT_NEAR(spr.rotation(), 0, 0.5);
  ticks(6);  // 433 ms: the van still waits
  EXPECT_DOUBLE_EQ(pg().van->x(), vanX);
  ticks(4);  // 567 ms: it drives by
  EXPECT_LT(pg().van->x(), vanX);
  ticks(41);  // 1933 ms: no statistics yet
  EXPECT_EQ(app::db().levelValue(kLabLevel, C::TotalWin), 0);
  ticks(4);  // 2067 ms: the van has passed and the win is written
  EXPECT_EQ(app::db().levelValue(kLabLevel, C::TotalWin), 1);
  EXPECT_FALSE(pg().winScreen);
  ticks(15);  // 2567 ms: the win screen
  EXPECT_TRUE(pg().winScreen);
}

// Another program holds the file through a win: the win's save waits and is lost (and said so),
// and the win screen still shows itself whole. Either the other program lets go while the reads
// after the lost save wait for it, or it holds on and the screen shows the name the game knows.
class LostWin : public Wins, public ::testing::WithParamInterface<bool> {};

TEST_P(LostWin, StillShowsAWholeWinScreen) {
  const bool letsGo = GetParam();
  {
    openLab({});
    auto& progress = app::db();
    const std::string name = progress.levelRow(kLabLevel, {C::LevelName})->asText("level_name");
    ASSERT_FALSE(name.empty());
    progress.conn().setLockWait(1000);  // each screen's whole wait
    testing::internal::CaptureStderr();
    std::optional<testing_support::OtherProgram> other(std::in_place, progress.path(), 60000);
    const auto gameHooks = progress.conn().lockWaitHooks();
    int waitsEnded = 0;
    bool readsWaited = false;
    progress.conn().setLockWaitHooks({[&](int waitedMs) {
                                        if (waitsEnded > 0) {  // the save's wait is over
                                          readsWaited = true;
                                          if (letsGo) other.reset();
                                        }
                                        return gameHooks.waiting(waitedMs);
                                      },
                                      [&] {
                                        ++waitsEnded;
                                        gameHooks.ended();
                                      }});
    win(30, 9000, 1);
    ticks(60);
    progress.conn().setLockWaitHooks(gameHooks);
    other.reset();
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE(readsWaited);
    EXPECT_EQ(progress.levelValue(kLabLevel, C::TotalWin), 0);  // the win was not kept
    EXPECT_TRUE(game->alerts().isAlertOpen());
    EXPECT_THAT(game->alerts().message(), testing::HasSubstr("could not be saved"));
    ASSERT_TRUE(pg().winScreen);
    EXPECT_EQ(pg().winScreen->levelName->text(), name);
  }
}

INSTANTIATE_TEST_SUITE_P(Wins, LostWin, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "LetsGoWhileTheReadsWait" : "HoldsOn"; });

}  // namespace
}  // namespace playtest
