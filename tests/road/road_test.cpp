// A player's road through the real game, headless on a fresh documents folder: the main menu,
// level selection, the level's statistics, the loading card, level 1 played and won with one
// fling, the next level, and back to level selection through the loading card.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "RoadFixture.hpp"
#include "app/progressDb.hpp"
#include "game/gameMenu.hpp"

namespace {

using road::Road;

TEST_F(Road, FromTheMainMenuThroughAWinToTheNextLevelAndBackToLevelSelection) {
  ASSERT_NO_FATAL_FAILURE(toLevelOne());
  ASSERT_TRUE(waitFor("changeLevel"));
  ASSERT_TRUE(waitFor("playGame"));
  EXPECT_EQ(app::globals().selectedLvl, 1);

  fling(firstReplayAngle(1));
  game::PlayGame* pg = nullptr;
  for (int i = 0; i < 30 * 15; ++i) {
    pg = game::currentPlayGame();
    if (pg && pg->winScreen && pg->winScreen->next) break;
    ticks(1);
  }
  ASSERT_TRUE(pg && pg->winScreen) << "level 1 was not won";
  ticks(30 * 6);  // the poster count-up arms the buttons
  EXPECT_EQ(app::db().levelValue(1, app::LevelColumn::TotalWin), 1.0);
  EXPECT_EQ(app::db().levelValue(2, app::LevelColumn::Locked), 0.0);

  tap(*pg->winScreen->next);
  ASSERT_TRUE(waitFor("changeLevel"));
  EXPECT_EQ(app::globals().selectedLvl, 2);
  ASSERT_TRUE(waitFor("playGame"));

  // The back key pauses; the pause overlay's level-select button leaves through the loading card.
  for (int i = 0; i < 30 * 30 && !game::currentPlayGame()->playStarted; ++i) ticks(1);
  h.eng.input().queueKey("back", engine::KeyPhase::Down);
  h.eng.input().queueKey("back", engine::KeyPhase::Up);
  ticks(15);
  tap(*game::currentPlayGame()->menu->exit);
  ASSERT_TRUE(waitFor("levelSelectTransition"));
  ASSERT_TRUE(waitFor("levelSelect"));
  EXPECT_EQ(game::currentPlayGame(), nullptr);
}

}  // namespace
