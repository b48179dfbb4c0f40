// Level selection: what the buttons and badges show, swiping between pages, the back key.
#include <gtest/gtest.h>

#include "ScreensGame.hpp"

using namespace screens_test;

namespace {
// Returns void because gtest's ASSERT macros leave the function they stand in; a failure here ends
// the helper, not the calling test.
void toLevelSelect(ScreensGame& g) {
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.tap("play");
  ASSERT_TRUE(g.waitFor("levelSelect"));
}
}  // namespace

TEST(LevelSelect, ButtonsAndBadgesFollowTheDatabase) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  // The rows change while the menu is still up, so level selection is built from them.
  g.db().exec("UPDATE level SET locked = 0, num_posters = 2 WHERE level_nbr = 2");
  g.db().exec("UPDATE level SET num_posters = 3 WHERE level_nbr = 5");  // still locked
  g.db().exec("UPDATE level SET locked = 0, num_posters = 1 WHERE level_nbr = 14");
  g.db().exec("UPDATE level SET num_posters = 7 WHERE level_nbr = 30");  // out of range: no badge
  g.db().exec("DELETE FROM level WHERE level_nbr = 31");                 // no row: playable, no badge
  g.tap("play");
  ASSERT_TRUE(g.waitFor("levelSelect"));

  // The button's number is the place on a page of 12: level 14 shows "level2" (14 - 12) and level
  // 31 shows "level7" (31 - 24). The badge's last digit is num_posters, so 2 posters on level 2
  // give "cat22"; its first digit differs by page, 2, 3 and 1. A locked level keeps its badge.
  struct Case {
    int level;
    const char* button;
    const char* badge;
  } cases[] = {
      {1, "level1", "cat20"},  {2, "level2", "cat22"},  {3, "locked", "cat20"},   {5, "locked", "cat23"},
      {14, "level2", "cat31"}, {25, "locked", "cat10"}, {30, "locked", "<none>"}, {31, "level7", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(g.sequenceOf("level" + std::to_string(c.level)), c.button);
    EXPECT_EQ(g.sequenceOf("badge" + std::to_string(c.level)), c.badge);
  }

  // A locked button only plays the button sound.
  const int before = g.plays("button");
  // Sounds are compared with the count before the touch, so earlier presses don't matter.
  g.touch(255, 65);  // level 3
  EXPECT_EQ(g.plays("button"), before + 1);
  EXPECT_FALSE(g.scenes().isPopupOpen());
  EXPECT_EQ(app::globals().selectedLvl, 0);
}

TEST(LevelSelect, SwipesMoveBetweenPagesAndRightOnTheFirstLeaves) {
  ScreensGame g;
  toLevelSelect(g);
  auto* buttons = g.find("buttons");
  ASSERT_NE(buttons, nullptr);
  EXPECT_DOUBLE_EQ(buttons->x(), 560);

  // Exactly 40 is no swipe.
  g.drag(200, 400, 160, 400);
  // As long as the wait after a real swipe below, so a slide begun by mistake would show.
  g.ms(1200);
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "left");
  EXPECT_DOUBLE_EQ(buttons->x(), 560);

  // 100 points to the left is past the limit of 40, and the buttons slide one page of 400 units,
  // from 560 to 160.
  g.drag(250, 400, 150, 400);
  g.ms(1200);
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "center");
  EXPECT_NEAR(buttons->x(), 160, 1e-6);
  EXPECT_NEAR(g.find("clouds")->x(), 160, 1e-6);

  // A second finger starts no swipe of its own while one runs.
  auto& in = g.eng().input();
  // Both fingers land in the same tick. The second travels 150 points, enough for a swipe by
  // itself, yet the page must stay put.
  in.queueTouch(engine::TouchPhase::Began, 1, 250, 400);
  in.queueTouch(engine::TouchPhase::Began, 2, 250, 380);
  g.ticks(1);
  in.queueTouch(engine::TouchPhase::Moved, 2, 100, 380);
  in.queueTouch(engine::TouchPhase::Ended, 2, 100, 380);
  g.ticks(1);
  EXPECT_NEAR(buttons->x(), 160, 1e-6);
  // The first finger lifts where it landed, a distance of 0, so its own swipe turns no page
  // either.
  in.queueTouch(engine::TouchPhase::Ended, 1, 250, 400);
  g.ms(1200);
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "center");

  g.drag(100, 400, 200, 400);
  g.ms(1200);
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "left");
  // On the first page a drag to the right moves nothing, but leaves for the menu.
  g.drag(100, 400, 200, 400);
  // Checked right after the release, before the change to the menu can replace the scene that owns
  // `buttons`.
  EXPECT_DOUBLE_EQ(buttons->x(), 560);
  ASSERT_TRUE(g.waitFor("mainMenu", 1000));
}

TEST(LevelSelect, PressOnAButtonHoldsOffSwipes) {
  ScreensGame g;
  toLevelSelect(g);
  auto* level1 = g.find("level1");
  auto& in = g.eng().input();
  // This finger stays down on level 1 while another one tries to swipe.
  in.queueTouch(engine::TouchPhase::Began, 0, 65, 65);
  g.ticks(1);
  EXPECT_DOUBLE_EQ(level1->xScale(), 0.94);
  in.queueTouch(engine::TouchPhase::Began, 1, 250, 400);
  in.queueTouch(engine::TouchPhase::Moved, 1, 100, 400);
  in.queueTouch(engine::TouchPhase::Ended, 1, 100, 400);
  g.ticks(1);
  EXPECT_DOUBLE_EQ(g.find("buttons")->x(), 560);
  // Sliding off the button restores its size although the finger is still down.
  in.queueTouch(engine::TouchPhase::Moved, 0, 200, 200);
  g.ticks(1);
  EXPECT_DOUBLE_EQ(level1->xScale(), 1.0);
  // A cancelled touch must not count as a press, so no statistics open.
  in.queueTouch(engine::TouchPhase::Cancelled, 0, 200, 200);
  g.ticks(1);
  EXPECT_FALSE(g.scenes().isPopupOpen());
  g.ms(1200);
  EXPECT_EQ(g.sequenceOf("pageIndicator"), "left");
}

TEST(LevelSelect, BackKeyReturnsToTheMenuWithoutAskingToExit) {
  ScreensGame g({.platform = "android"});
  toLevelSelect(g);
  // Opens the statistics first, so that the back key is tried with a pop-up showing.
  g.touch(65, 65);
  ASSERT_TRUE(g.scenes().isPopupOpen());
  g.key("back", engine::KeyPhase::Down);
  g.key("back", engine::KeyPhase::Up);
  ASSERT_TRUE(g.waitFor("mainMenu", 1000));
  EXPECT_FALSE(g.scenes().isPopupOpen());
  // On Android the menu asks about exiting when the back key is released. The extra 9 ticks show
  // that the press which left level selection doesn't set that off as well.
  g.ms(300);
  EXPECT_FALSE(g.alerts().isAlertOpen());
}

TEST(LevelSelect, HighDensityButtonsUseTheDoubleSheetAtHalfScale) {
  ScreensGame g({.windowW = 640, .windowH = 960});
  toLevelSelect(g);
  auto* level1 = dynamic_cast<engine::Sprite*>(g.find("level1"));
  ASSERT_NE(level1, nullptr);
  EXPECT_NE(level1->sheet()->file().find("LevelBtns_2x"), std::string::npos);
  EXPECT_DOUBLE_EQ(level1->xScale(), 0.5);
  // The inside test covers the unscaled 104 x 108 frame: a move 50 points off is still inside.
  auto& in = g.eng().input();
  in.queueTouch(engine::TouchPhase::Began, 0, 65, 65);
  g.ticks(1);
  // The pressed factor of 0.94 multiplies the resting scale: 0.5 x 0.94 = 0.47.
  EXPECT_DOUBLE_EQ(level1->xScale(), 0.47);
  // Half the unscaled width is 52, so 50 is inside; half the drawn width is only 26, and a test
  // against that would let go of the button.
  in.queueTouch(engine::TouchPhase::Moved, 0, 115, 65);
  g.ticks(1);
  EXPECT_DOUBLE_EQ(level1->xScale(), 0.47);
  // A release at that same distance still counts as a press and opens the statistics.
  in.queueTouch(engine::TouchPhase::Ended, 0, 115, 65);
  g.ticks(1);
  EXPECT_EQ(g.scenes().popupName(), "lvlStats");
}
