// The level statistics texts, the global totals, and the reset of progress.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScreensGame.hpp"
#include "engine/device/GameNetwork.hpp"

using namespace screens_test;

TEST(LevelStats, ShowsTheRowOfTheChosenLevel) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.db().exec(
      "UPDATE level SET high_score = 8123, best_time = 75, total_win = 3, avg_time = 119.6, avg_jumps = "
      "3.6666, "
      "animal_control = 2, cat_lady = 0, electricity = 11, splat = 1 WHERE level_nbr = 7");
  app::globals().selectedLvl = 7;
  ASSERT_TRUE(g.scenes().showPopup("lvlStats", {{"currScreen", "levelSelect"}}));
  const std::pair<const char*, const char*> expected[] = {
      {"high_score", "8123"}, {"best_time", "1:15"}, {"total_win", "3"},
      {"avg_time", "2:00"},   {"avg_jumps", "3.67"}, {"animal_control", "2"},
      {"cat_lady", "-"},      {"electricity", "11"}, {"splat", "1"},
  };
  for (auto [name, text] : expected) EXPECT_EQ(g.textOf(name), text) << name;
  // Right-aligned: the right edge stays where it was put, whatever the text.
  auto* hs = g.find("high_score");
  EXPECT_NEAR(hs->contentBounds().xMax, 320.0 / 8 * 7, 0.5);
  auto* ac = g.find("animal_control");
  EXPECT_NEAR(ac->contentBounds().xMax, 320.0 / 8 * 3.8, 0.5);
}

TEST(GlobalStats, TotalsThenCreditsThenClose) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.db().exec("UPDATE level SET high_score = 1000, num_posters = 2, splat = 1 WHERE level_nbr <= 3");
  g.db().exec("UPDATE level SET electricity = 4 WHERE level_nbr = 20");
  g.tap("info");
  ASSERT_EQ(g.scenes().popupName(), "globalStats");
  EXPECT_EQ(g.textOf("total_score"), "3000");
  EXPECT_EQ(g.textOf("posters"), "6/108");
  EXPECT_EQ(g.textOf("splat"), "3");
  EXPECT_EQ(g.textOf("electricity"), "4");
  EXPECT_EQ(g.textOf("cat_lady"), "0");

  // A touch that ends over the totals turns the page; the credits page closes the pop-up.
  const auto p = g.centre("posters");
  g.touch(p.x, p.y);
  EXPECT_EQ(g.find("GlblStats"), nullptr);
  ASSERT_NE(g.find("Credits"), nullptr);
  EXPECT_TRUE(g.find("creditsPage")->isVisible());
  // Its lines stand apart from each other, the team's two names included.
  std::vector<engine::Bounds> lines;
  for (const auto& c : static_cast<engine::Group*>(g.find("creditsPage"))->children())
    if (dynamic_cast<engine::Text*>(c.get())) lines.push_back(c->contentBounds());
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i].yMin - lines[i - 1].yMax, 3) << i;
  g.touch(160, 240);
  EXPECT_FALSE(g.scenes().isPopupOpen());
}

TEST(GlobalStats, ResetClearsProgressButKeepsNamesAndSound) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.db().exec(
      "UPDATE level SET locked = 0, best_time = 40, high_score = 900, total_time = 80, total_jumps = 6, "
      "total_win = 2, cat_lady = 1, electricity = 2, animal_control = 3, splat = 4, num_posters = 3, "
      "avg_time = 40, avg_jumps = 3, target_time = 55");
  g.db().exec("UPDATE system SET volume = 0, rate = 1");
  app::globals().selectedLvl = 30;
  g.tap("info");
  ASSERT_EQ(g.scenes().popupName(), "globalStats");

  // A press released outside the reset button plays the sound and asks nothing.
  const auto r = g.centre("reset");
  const int sounds = g.plays("button");
  auto& in = g.eng().input();
  in.queueTouch(engine::TouchPhase::Began, 0, r.x, r.y);
  g.ticks(1);
  in.queueTouch(engine::TouchPhase::Ended, 0, r.x + 60, r.y);
  g.ticks(1);
  EXPECT_EQ(g.plays("button"), sounds + 1);
  EXPECT_FALSE(g.alerts().isAlertOpen());
  ASSERT_NE(g.find("GlblStats"), nullptr);  // the page did not turn

  for (int no : {2, 0}) {  // "NO", and closed without a button
    SCOPED_TRACE(no);
    g.touch(r.x, r.y);
    ASSERT_TRUE(g.alerts().isAlertOpen());
    EXPECT_EQ(g.alerts().message(), "Are you sure you want to reset the game?  This will clear all progress");
    g.alerts().answerAlert(no);
    g.ticks(1);
    EXPECT_EQ(g.levelValue(5, "total_win"), 2);
    EXPECT_TRUE(g.scenes().isPopupOpen());
  }

  g.touch(r.x, r.y);
  ASSERT_TRUE(g.alerts().isAlertOpen());
  g.alerts().answerAlert(1);  // "YES"
  g.ticks(1);
  EXPECT_FALSE(g.scenes().isPopupOpen());
  EXPECT_EQ(app::globals().selectedLvl, 1);
  for (int level = 1; level <= 36; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(g.levelValue(level, "locked"), level == 1 ? 0 : 1);
    for (const char* col : {"best_time", "high_score", "total_time", "total_jumps", "total_win", "cat_lady",
                            "electricity", "animal_control", "splat", "num_posters", "avg_time", "avg_jumps"})
      EXPECT_EQ(g.levelValue(level, col), 0) << col;
    EXPECT_EQ(g.levelValue(level, "target_time"), 55);
  }
  EXPECT_EQ(g.systemValue("volume"), 0);
  EXPECT_EQ(g.systemValue("rate"), 0);
  for (const auto& row : g.db().query("SELECT level_name FROM level WHERE level_nbr = 1"))
    EXPECT_EQ(row.asText("level_name"), "First Leap");

  // Level selection now opens on its first page, with only level 1 open.
  g.tap("play");
  ASSERT_TRUE(g.waitFor("levelSelect"));
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "left");
  EXPECT_EQ(g.sequenceOf("level2"), "locked");
}

// Level selection unlocks an achievement on its first visit of a run, and its banner shows for
// three seconds; a player who picks a level at once reads the pop-up's level name and counters
// meanwhile. The banner keeps to the screen's foot, clear of every text, whatever the window.
TEST(LevelStats, TheAchievementBannerLeavesEveryTextClear) {
  for (const auto& [w, h] : {std::pair{480, 720}, std::pair{800, 720}, std::pair{480, 900}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ScreensGame g({.windowW = w, .windowH = h});
    ASSERT_TRUE(g.waitFor("mainMenu"));
    g.ticks(3);
    g.tap("play");
    ASSERT_TRUE(g.waitFor("levelSelect"));
    g.touch(65, 65);  // level 1
    for (int i = 0; i < 30 && !g.scenes().popup(); ++i) g.ticks(1);
    ASSERT_NE(g.scenes().popup(), nullptr);
    g.ticks(10);
    auto& net = g.game->network();
    ASSERT_TRUE(net.isBannerShown());
    ASSERT_EQ(g.eng().overlay().numChildren(), 1u);
    const auto banner = g.eng().overlay().children().front()->contentBounds();
    const auto& d = g.eng().display();
    const auto screen = d.screenEdges();
    EXPECT_NEAR(banner.yMax, screen.bottom - engine::GameNetwork::kBannerMargin, 1e-6);
    EXPECT_GE(banner.xMin, screen.left);
    EXPECT_LE(banner.xMax, screen.right);
    std::vector<const engine::Text*> texts;
    std::function<void(const engine::Group&)> collect = [&](const engine::Group& group) {
      for (const auto& c : group.children()) {
        if (!c->isVisible()) continue;
        if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && !t->text().empty()) texts.push_back(t);
        if (c->isGroup()) collect(static_cast<const engine::Group&>(*c));
      }
    };
    collect(*g.scenes().popup());
    collect(*g.scenes().currentScene());
    ASSERT_NE(g.find("level_name"), nullptr);
    EXPECT_FALSE(texts.empty());
    for (const auto* t : texts)
      EXPECT_FALSE(t->contentBounds().intersects(banner)) << '"' << t->text() << '"';
  }
}
