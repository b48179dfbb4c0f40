// The loading card on the way to play and its store-review prompt.
#include <gtest/gtest.h>

#include "ScreensGame.hpp"

using namespace screens_test;

namespace {
// Enters the card for `level` from the main menu; returns once the card is shown.
void enterCard(ScreensGame& g, int level) {
  ASSERT_TRUE(g.waitFor("mainMenu"));
  app::globals().selectedLvl = level;
  ASSERT_TRUE(g.scenes().gotoScene("changeLevel"));
  ASSERT_TRUE(g.waitFor("changeLevel", 1000));
}
const char* kIosReview =
    "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
    "viewContentsUserReviews?type=Purple+Software&id=584210397";
}  // namespace

TEST(ReviewPrompt, EachAnswer) {
  struct Case {
    int answer;  // as the alert reports it: 1 "Sure!", 2 "Not Now", 3 "Never", 0 closed
    int rate;
    bool opensStore;
  } cases[] = {{1, 1, true}, {2, 0, false}, {3, 1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ScreensGame g;
    enterCard(g, 13);
    ASSERT_TRUE(g.alerts().isAlertOpen());
    EXPECT_EQ(g.alerts().message(), "Give Tumbix! a 5 Star Review!");
    EXPECT_EQ(g.alerts().buttons(), (std::vector<std::string>{"Sure!", "Not Now", "Never"}));
    // The card waits for the answer, however long it takes.
    g.ms(3000);
    EXPECT_EQ(g.scene(), "changeLevel");
    g.alerts().answerAlert(c.answer);
    g.ticks(1);
    EXPECT_EQ(g.systemValue("rate"), c.rate);
    EXPECT_EQ(g.urls->opened,
              c.opensStore ? std::vector<std::string>{kIosReview} : std::vector<std::string>{});
    g.ms(1400);
    EXPECT_EQ(g.scene(), "changeLevel");
    g.ms(150);
    // No fade after an answer: the play scene is on screen 50 ms after its change began.
    ASSERT_TRUE(g.scenes().isChanging() || g.scene() == "playGame");
    ASSERT_TRUE(g.waitFor("playGame", 100));
    EXPECT_EQ(g.consoleLines.back(), "HERE");
  }
}

TEST(ReviewPrompt, AnAnswerWhileTheCardFadesInStillLeadsToPlay) {
  // The prompt opens as the card is built, while the screen before it is still shown; an answer
  // then, or while the card fades in, must not be lost with the screen it replaces.
  struct Case {
    int afterTicks;  // from the change's start; the card is shown from the 4th tick
    bool backKey;    // the back key closes the prompt, else "Not Now" is touched
  } cases[] = {{1, false}, {2, true}, {5, false}, {7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.afterTicks);
    ScreensGame g;
    ASSERT_TRUE(g.waitFor("mainMenu"));
    app::globals().selectedLvl = 13;
    ASSERT_TRUE(g.scenes().gotoScene("changeLevel"));
    g.ticks(c.afterTicks - (c.backKey ? 1 : 0));
    ASSERT_TRUE(g.alerts().isAlertOpen());
    if (c.backKey) {
      g.key("back", engine::KeyPhase::Down);
      g.eng().input().queueKey("back", engine::KeyPhase::Up);
    } else {
      g.alerts().answerAlert(2);
    }
    ASSERT_TRUE(g.scenes().isChanging());
    g.ticks(1);
    EXPECT_FALSE(g.alerts().isAlertOpen());
    ASSERT_TRUE(g.waitFor("playGame", 1700));
  }
}

TEST(ReviewPrompt, ShownOnlyBeforeLevels13And25UntilAnswered) {
  struct Case {
    int level;
    int rate;
    bool rateLink;
    bool shown;
  } cases[] = {{12, 0, true, false}, {13, 0, true, true},  {25, 0, true, true},
               {24, 0, true, false}, {13, 1, true, false}, {25, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ScreensGame g({.configure = [&](app::Config& cfg) { cfg.rateLink = c.rateLink; }});
    ASSERT_TRUE(g.waitFor("mainMenu"));
    g.db().exec("UPDATE system SET rate = ?", {c.rate});
    enterCard(g, c.level);
    EXPECT_EQ(g.alerts().isAlertOpen(), c.shown);
    if (!c.shown) {
      // Straight on to play with the fade, 1500 ms after the card was built.
      g.ms(1000);
      EXPECT_EQ(g.scene(), "changeLevel");
      ASSERT_TRUE(g.waitFor("playGame", 700));
    }
  }
}

TEST(ReviewPrompt, NotNowAsksAgainNextTime) {
  ScreensGame g;
  enterCard(g, 13);
  g.alerts().answerAlert(2);
  ASSERT_TRUE(g.waitFor("playGame", 2000));
  ASSERT_TRUE(g.scenes().gotoScene("changeLevel"));
  ASSERT_TRUE(g.waitFor("changeLevel", 1000));
  EXPECT_TRUE(g.alerts().isAlertOpen());
}

TEST(ReviewPrompt, AndroidStoresAndTheWebFallback) {
  {
    ScreensGame g({.platform = "android"});
    enterCard(g, 25);
    g.alerts().answerAlert(1);
    g.ticks(1);
    EXPECT_EQ(g.urls->opened,
              std::vector<std::string>{"http://www.amazon.com/gp/mas/dl/android?p=com.vorlask.tumbix"});
  }
  {
    ScreensGame g({.platform = "android", .configure = [](app::Config& c) { c.amazon = false; }});
    g.urls->script = {false};  // no store app for market:// addresses
    enterCard(g, 25);
    g.alerts().answerAlert(1);
    g.ticks(1);
    EXPECT_EQ(g.urls->opened,
              (std::vector<std::string>{"market://details?id=com.vorlask.tumbix",
                                        "https://play.google.com/store/apps/details?id=com.vorlask.tumbix"}));
    EXPECT_EQ(g.systemValue("rate"), 1);
  }
}

TEST(LoadingCards, CardByStageAndAudio) {
  const std::pair<int, const char*> cards[] = {
      {12, "LoadingStage1"}, {13, "LoadingStage2"}, {36, "LoadingStage3"}};
  for (auto [level, file] : cards) {
    SCOPED_TRACE(level);
    ScreensGame g;
    ASSERT_TRUE(g.waitFor("mainMenu"));
    app::globals().selectedLvl = level;
    ASSERT_TRUE(g.scenes().gotoScene("levelSelectTransition"));
    ASSERT_TRUE(g.waitFor("levelSelectTransition", 1000));
    auto* card = dynamic_cast<engine::Image*>(g.find("card"));
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->path().find(file), std::string::npos);
    // This card leaves the audio alone: the menu's theme still plays.
    EXPECT_NE(g.audio().soundOn(1).find("tumbix2"), std::string::npos);
  }
}
