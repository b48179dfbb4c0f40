// From start-up through the main menu, level selection and the level's statistics to play, and
// back through the loading card.
#include <gtest/gtest.h>

#include "ScreensGame.hpp"

using namespace screens_test;

TEST(Road, MenuToLevelSelectToStatsToPlay) {
  ScreensGame g;
  ASSERT_EQ(g.startStatus, 0);
  ASSERT_TRUE(g.waitFor("mainMenu"));
  EXPECT_FALSE(app::globals().loading->isVisible());
  EXPECT_NE(g.audio().soundOn(1).find("tumbix2"), std::string::npos);
  EXPECT_NE(g.audio().soundOn(2).find("fan"), std::string::npos);

  g.tap("play");
  EXPECT_TRUE(app::globals().loading->isVisible());
  ASSERT_TRUE(g.waitFor("levelSelect"));
  EXPECT_FALSE(app::globals().loading->isVisible());
  EXPECT_NE(g.audio().soundOn(2).find("ambientsound"), std::string::npos);
  EXPECT_EQ(g.audio().soundOn(1), "");
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "left");

  // Level 1's button sits at (65, 65) on the first page.
  g.touch(65, 65);
  ASSERT_EQ(g.scenes().popupName(), "lvlStats");
  EXPECT_EQ(app::globals().selectedLvl, 1);
  EXPECT_EQ(g.textOf("level_name"), "First Leap");
  EXPECT_EQ(g.textOf("high_score"), "-");
  EXPECT_EQ(g.textOf("best_time"), "-");
  EXPECT_EQ(g.textOf("total_win"), "0");
  EXPECT_EQ(g.textOf("splat"), "-");

  g.tap("play");
  EXPECT_FALSE(g.scenes().isPopupOpen());
  ASSERT_TRUE(g.waitFor("changeLevel", 1000));
  EXPECT_EQ(g.audio().soundOn(2), "");  // the card stops all audio
  EXPECT_NE(g.find("card"), nullptr);
  EXPECT_TRUE(g.consoleLines.empty() || g.consoleLines.back() != "HERE");
  ASSERT_TRUE(g.waitFor("playGame", 2500));
  EXPECT_EQ(g.consoleLines.back(), "HERE");
}

TEST(Road, StatsFromPlayHaveNoPlayButtonAndTheCardLeadsBack) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  app::globals().selectedLvl = 14;
  ASSERT_TRUE(g.scenes().gotoScene("levelSelectTransition"));
  ASSERT_TRUE(g.waitFor("levelSelectTransition"));
  auto* card = dynamic_cast<engine::Image*>(g.find("card"));
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->path().find("LoadingStage2"), std::string::npos);
  ASSERT_TRUE(g.waitFor("levelSelect", 2500));
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "center");

  ASSERT_TRUE(g.scenes().showPopup("lvlStats", {{"currScreen", "playGame"}}));
  EXPECT_FALSE(g.find("play")->isVisible());
  g.touch(160, 417);  // where the play button would be
  EXPECT_TRUE(g.scenes().isPopupOpen());
  g.touch(160, 190);  // the panel closes it
  EXPECT_FALSE(g.scenes().isPopupOpen());
  g.ms(500);
  EXPECT_EQ(g.scene(), "levelSelect");
}

TEST(Road, CreditsAfterLevel36AndBackToMenu) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  app::globals().selectedLvl = 37;
  g.tap("play");
  ASSERT_TRUE(g.waitFor("levelSelect"));
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "right");

  // No win on level 36 yet: a swipe to the left settles back on the last page.
  g.drag(250, 400, 150, 400);
  g.ms(600);
  EXPECT_EQ(g.scene(), "levelSelect");
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "right");

  g.db().exec("UPDATE level SET total_win = 1 WHERE level_nbr = 36");
  g.ms(1200);
  g.drag(250, 400, 150, 400);
  ASSERT_TRUE(g.waitFor("showCredits", 1000));
  EXPECT_NE(g.audio().soundOn(1).find("tumbix2"), std::string::npos);
  EXPECT_NE(g.audio().soundOn(2).find("ambientsound"), std::string::npos);

  // Quick taps: one change, after the last of them.
  g.touch(160, 240);
  g.touch(160, 240);
  g.touch(160, 240);
  ASSERT_TRUE(g.waitFor("mainMenu", 1000));
  EXPECT_EQ(g.audio().soundOn(2).find("ambientsound"), std::string::npos);
}
