// The game-network login at application start, the achievement set and the reporting rule.

#include "app/network.hpp"
#include "GameFixture.hpp"
#include "engine/device/Alert.hpp"
#include "engine/device/GameNetwork.hpp"

using apptest::GameFixture;
using apptest::GameRun;

namespace {
const app::AchievementIds& ids() { return app::config().achievementIds; }
}  // namespace

TEST_F(GameFixture, LoginFillsTheSetWithTheGamesOwnIdentifiersOnly) {
  engine::ScriptedGameNetworkBackend script;
  script.unlockedIds = {ids().stage1Complete, "9999999", "", ids().splat50X};
  GameRun run;
  run.scripted = &script;
  ASSERT_EQ(start(run), 0);
  EXPECT_FALSE(app::globals().loggedIntoGC);  // the login starts with the application-start event
  ticks(5);
  const app::Globals& g = app::globals();
  EXPECT_TRUE(g.loggedIntoGC);
  EXPECT_EQ(g.achievements, (app::KeySet{ids().stage1Complete, ids().splat50X}));
  EXPECT_FALSE(game->alerts().isAlertOpen());
  EXPECT_EQ(game->network().requestLog(), (std::vector<std::string>{"init gamecenter", "loadAchievements"}));
}

TEST_F(GameFixture, FailedLoginShowsNotConnectedOnceAndReportsNothing) {
  GameRun run;
  run.offline = true;
  ASSERT_EQ(start(run), 0);
  ticks(5);
  auto& alerts = game->alerts();
  ASSERT_TRUE(alerts.isAlertOpen());
  EXPECT_EQ(alerts.title(), "Not Connected");
  EXPECT_EQ(alerts.message(), "Not logged into Game Center");
  EXPECT_EQ(alerts.buttons(), (std::vector<std::string>{"OK"}));
  ASSERT_TRUE(alerts.answerAlert(1));
  ticks(60);
  EXPECT_FALSE(alerts.isAlertOpen());
  EXPECT_FALSE(app::globals().loggedIntoGC);
  EXPECT_FALSE(app::reportAchievement(ids().youreAwesome));
  EXPECT_EQ(game->network().requestLog(), (std::vector<std::string>{"init gamecenter"}));
}

TEST_F(GameFixture, AndroidHasNoLoginAndNoAlert) {
  GameRun run;
  run.platform = "android";
  run.offline = true;  // a login would fail and alert
  ASSERT_EQ(start(run), 0);
  ticks(10);
  EXPECT_TRUE(game->network().requestLog().empty());
  EXPECT_FALSE(game->alerts().isAlertOpen());
  EXPECT_FALSE(app::reportAchievement(ids().youreAwesome));
  // The short form goes out regardless, with the bare identifier.
  app::reportAchievementBare(ids().youreAwesome);
  EXPECT_EQ(game->network().requestLog(),
            (std::vector<std::string>{"unlockAchievement " + ids().youreAwesome}));
}

TEST_F(GameFixture, ReportingRuleSendsEachAchievementOnceUntilConfirmed) {
  engine::ScriptedGameNetworkBackend script;
  script.unlockedIds = {ids().stage1Complete};
  script.failingUnlocks = {ids().elec50X};
  GameRun run;
  run.scripted = &script;
  ASSERT_EQ(start(run), 0);
  ticks(5);
  ASSERT_TRUE(app::globals().loggedIntoGC);
  const auto& log = game->network().requestLog();
  const size_t before = log.size();

  // Listed at login: never asked again. Not one of the game's: never asked.
  EXPECT_FALSE(app::reportAchievement(ids().stage1Complete));
  EXPECT_FALSE(app::reportAchievement("1234567"));

  // Earned now: asked once; a second test before the reply sends nothing.
  EXPECT_TRUE(app::reportAchievement(ids().millionPoints));
  EXPECT_FALSE(app::reportAchievement(ids().millionPoints));
  ticks(2);
  EXPECT_TRUE(app::setContains(app::globals().achievements, ids().millionPoints));
  EXPECT_TRUE(game->network().isBannerShown());
  EXPECT_FALSE(app::reportAchievement(ids().millionPoints));

  // A failed unlock leaves it out of the set, so the next test asks again.
  EXPECT_TRUE(app::reportAchievement(ids().elec50X));
  ticks(2);
  EXPECT_FALSE(app::setContains(app::globals().achievements, ids().elec50X));
  EXPECT_TRUE(app::reportAchievement(ids().elec50X));

  EXPECT_EQ(
      std::vector<std::string>(log.begin() + before, log.end()),
      (std::vector<std::string>{"unlockAchievement " + ids().millionPoints,
                                "unlockAchievement " + ids().elec50X, "unlockAchievement " + ids().elec50X}));
}

TEST_F(GameFixture, AchievementsEarnedInOneRunAreListedInTheNext) {
  // The local service keeps its records in the documents folder.
  ASSERT_EQ(start(), 0);
  ticks(5);
  ASSERT_TRUE(app::reportAchievement(ids().stage2Posters));
  ticks(2);
  ASSERT_EQ(start(), 0);
  EXPECT_TRUE(app::globals().achievements.empty());
  ticks(5);
  EXPECT_EQ(app::globals().achievements, (app::KeySet{ids().stage2Posters}));
  EXPECT_FALSE(app::reportAchievement(ids().stage2Posters));
}

TEST_F(GameFixture, AnUnlockReplyThatNamesNothingAddsNothing) {
  engine::ScriptedGameNetworkBackend script;
  script.unlockRepliesNameNothing = true;
  GameRun run;
  run.scripted = &script;
  ASSERT_EQ(start(run), 0);
  ticks(5);
  ASSERT_TRUE(app::globals().loggedIntoGC);
  ASSERT_TRUE(app::reportAchievement(ids().stage3Complete));
  ticks(2);
  EXPECT_TRUE(app::globals().achievements.empty());
  // Not confirmed, so the next test that finds it earned asks again.
  EXPECT_TRUE(app::reportAchievement(ids().stage3Complete));
}
