// What a player sees of a level from its first frame on, drawn every tick as a window draws it:
// the loading card before it has loaded every image the visit shows, so nothing is read from
// disk while the level is on screen (a read there is a stall), and the HUD's score changes on
// the screen from frame to frame.
#include <SDL.h>

#include <vector>

#include "RoadFixture.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "game/gameMenu.hpp"

namespace {

class ShownRoad : public road::Road {
 protected:
  ShownRoad() : Road(640, 960, true) {}

  const std::vector<std::string>& read() { return h.platform.renderer().filesRead(); }
  // The image files read since `from` of them had been.
  std::vector<std::string> readSince(size_t from) {
    return {read().begin() + static_cast<long>(std::min(from, read().size())), read().end()};
  }
  // Runs until the loading card has built the play scene, before its first frame.
  bool untilPlayIsBuilt() {
    for (int i = 0; i < 30 * 20; ++i) {
      if (game::currentPlayGame()) return true;
      if (game->alerts().isAlertOpen() && !app::scenes().isChanging()) {
        const auto notNow = game->alerts().buttonCenter(2);  // the review prompt
        if (notNow) tap(notNow->x, notNow->y);
      }
      ticks(1);
    }
    return false;
  }
  // The pixels of the HUD's score plate (100 x 30 at (215, 14), two pixels a unit).
  std::vector<Uint32> scorePlate() {
    std::vector<Uint32> px(200 * 60);
    const SDL_Rect r{430, 28, 200, 60};
    SDL_RenderReadPixels(h.platform.renderer().sdl(), &r, SDL_PIXELFORMAT_ARGB8888, px.data(), 200 * 4);
    return px;
  }
  void untilLevelOverEnds() {
    for (int i = 0; i < 30 * 10 && game::currentPlayGame()->levelOver; ++i) ticks(1);
  }
};

TEST_F(ShownRoad, LevelOneAndTheNextReadNoImageWhileOnScreen) {
  ASSERT_NO_FATAL_FAILURE(toLevelOne());
  ASSERT_TRUE(untilPlayIsBuilt());
  size_t before = read().size();

  fling(180);  // off the ledge to the left, into the street: lost, and the level restarts
  for (int i = 0; i < 30 * 3 && !game::currentPlayGame()->levelOver; ++i) ticks(1);
  ASSERT_TRUE(game::currentPlayGame()->levelOver);
  untilLevelOverEnds();
  // The score counts down on the screen in every frame of play.
  const auto plate = scorePlate();
  ticks(1);
  EXPECT_NE(scorePlate(), plate);
  fling(76);  // down and right, into the bush
  game::PlayGame* pg = nullptr;
  for (int i = 0; i < 30 * 15 && !(pg && pg->winScreen); ++i) {
    pg = game::currentPlayGame();
    ticks(1);
  }
  ASSERT_TRUE(pg && pg->winScreen) << "level 1 was not won";
  ticks(30 * 6);  // the poster count-up and the new-high-score badge
  EXPECT_EQ(readSince(before), std::vector<std::string>{}) << "level 1";

  tap(*pg->winScreen->next);
  ASSERT_TRUE(waitFor("changeLevel"));
  ASSERT_TRUE(untilPlayIsBuilt());
  before = read().size();
  tap(20, 460);  // skips the intro
  fling(180);
  ticks(30 * 4);
  tap(*game::currentPlayGame()->menu->restart);
  ticks(30 * 2);
  EXPECT_EQ(readSince(before), std::vector<std::string>{}) << "level 2";
}

// The other stages' skies, cats and objects, after their loading cards (with the review prompt).
TEST_F(ShownRoad, LevelsOfTheLaterStagesReadNoImageWhileOnScreen) {
  ASSERT_TRUE(waitFor("mainMenu"));
  for (int level : {13, 25, 36}) {
    SCOPED_TRACE("level " + std::to_string(level));
    app::globals().selectedLvl = level;
    ASSERT_TRUE(app::scenes().gotoScene("changeLevel"));
    ASSERT_TRUE(untilPlayIsBuilt());
    const size_t before = read().size();
    fling(180);
    ticks(30 * 5);
    untilLevelOverEnds();
    fling(0);
    ticks(30 * 4);
    EXPECT_EQ(readSince(before), std::vector<std::string>{});
    // Paused, and out through the pause overlay's level-select button.
    untilLevelOverEnds();
    h.eng.input().queueKey("back", engine::KeyPhase::Down);
    h.eng.input().queueKey("back", engine::KeyPhase::Up);
    ticks(15);
    tap(*game::currentPlayGame()->menu->exit);
    ASSERT_TRUE(waitFor("levelSelect"));
  }
}

}  // namespace
