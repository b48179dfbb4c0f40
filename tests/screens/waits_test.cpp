// Another program holding the progress file: the screen keeps drawing and shows the wait, the
// player can still close the window, and a screen's reads wait once in all, never opening a
// level they could not read.

#include <SDL.h>

#include <chrono>
#include <optional>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScreensGame.hpp"
#include "engine/db/Database.hpp"
#include "engine/device/WaitNotice.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "support/OtherProgram.hpp"

namespace screens_test {
namespace {

using Clock = std::chrono::steady_clock;

int msSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

using testing_support::OtherProgram;

// A click of the mouse at a point of the screen, as the window would send it.
void pushClick(engine::Point at) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event click{};
    click.type = type;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = static_cast<int>(at.x);
    click.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&click);
  }
}

// The colour of one pixel of what the renderer shows.
Uint32 pixelAt(ScreensGame& g, double x, double y) {
  Uint32 px = 0;
  const SDL_Rect r{static_cast<int>(x), static_cast<int>(y), 1, 1};
  SDL_RenderReadPixels(g.headless.platform.renderer().sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  return px;
}

TEST(Waits, ASaveMetByALockKeepsTheScreenDrawingAndShowsTheWait) {
  GameOptions o;
  o.drawEveryTick = true;
  ScreensGame g(o);
  ASSERT_TRUE(g.waitFor("mainMenu"));
  ASSERT_EQ(g.systemValue("volume"), 1);

  // While the game waits, note which of the notice's dots the screen shows lit.
  auto& conn = g.db();
  const auto gameHooks = conn.lockWaitHooks();
  ASSERT_TRUE(gameHooks.waiting);
  std::set<int> litOnScreen;
  std::string said;
  int calls = 0;
  conn.setLockWaitHooks({[&](int waitedMs) {
                           const bool go = gameHooks.waiting(waitedMs);
                           ++calls;
                           engine::WaitNotice& n = g.game->waitNotice();
                           if (!n.isShown()) return go;
                           said = n.message();
                           // The dots are the notice's last children.
                           auto* dot = n.group()->child(n.group()->numChildren() - engine::WaitNotice::kDots +
                                                        static_cast<size_t>(n.litDot()));
                           const engine::Point p = dot->parentToContent({dot->x(), dot->y()});
                           const Uint32 px = pixelAt(g, p.x, p.y);
                           const int red = (px >> 16) & 0xff, blue = px & 0xff;
                           if (blue > 180 && red < 90) litOnScreen.insert(n.litDot());
                           return go;
                         },
                         gameHooks.ended});

  {
    // Meanwhile the player clicks Play, on the notice: the click goes nowhere.
    const engine::Point play = g.centre("play");
    OtherProgram other(app::db().path(), 1300, [play] { pushClick(play); });
    const auto start = Clock::now();
    g.tap("sound");
    EXPECT_GE(msSince(start), 1000);  // the write waited for the other program
  }
  EXPECT_EQ(g.systemValue("volume"), 0);  // and then went through
  g.headless.platform.pumpEvents();
  g.ms(500);
  EXPECT_EQ(g.scene(), "mainMenu");
  EXPECT_FALSE(g.scenes().isChanging());
  EXPECT_GE(calls, 50);
  // The notice came after a moment, its dots moved on, and the screen showed them.
  EXPECT_GE(litOnScreen.size(), 3u);
  // It says what the game does: it waits, for a while, and promises no more.
  EXPECT_THAT(said, testing::HasSubstr("progress file"));
  EXPECT_THAT(said, testing::Not(testing::HasSubstr("as soon as")));
  EXPECT_FALSE(g.game->waitNotice().isShown());
  EXPECT_FALSE(g.alerts().isAlertOpen());
}

TEST(Waits, AMomentsWaitPassesUnseenAndKeepsTheClicksMadeMeanwhile) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  // The other program lets go at the game's second retry, however slowly this machine runs:
  // the wait lasts a moment, and a click is made during it.
  std::optional<OtherProgram> other(std::in_place, app::db().path(), 60000);
  const engine::Point play = g.centre("play");
  bool noticed = false, clicked = false;
  const auto gameHooks = g.db().lockWaitHooks();
  g.db().setLockWaitHooks({[&](int waitedMs) {
                             const bool go = gameHooks.waiting(waitedMs);
                             noticed = noticed || g.game->waitNotice().isShown();
                             if (!clicked) {
                               clicked = true;
                               pushClick(play);
                             } else {
                               other.reset();
                             }
                             return go;
                           },
                           gameHooks.ended});
  g.tap("sound");
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(other.has_value());
  EXPECT_FALSE(noticed);
  EXPECT_EQ(g.systemValue("volume"), 0);
  g.headless.platform.pumpEvents();  // the click, left for the window's next tick
  ASSERT_TRUE(g.waitFor("levelSelect"));
}

TEST(Waits, ClosingTheWindowDuringAWaitEndsIt) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  testing::internal::CaptureStderr();
  {
    OtherProgram other(app::db().path(), 8000, [] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    const auto start = Clock::now();
    g.tap("sound");
    EXPECT_LT(msSince(start), 3000);
  }
  testing::internal::GetCapturedStderr();
  g.ticks(1);
  EXPECT_TRUE(g.eng().quitRequested());
}

TEST(Waits, ALevelSelectionThatCannotReadItsLevelsWaitsOnceAndOpensNone) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.db().setLockWait(500);  // each screen's whole wait
  testing::internal::CaptureStderr();
  OtherProgram other(app::db().path(), 60000);
  const auto start = Clock::now();
  g.tap("play");
  ASSERT_TRUE(g.waitFor("levelSelect"));
  EXPECT_LT(msSince(start), 5000);  // not 36 waits of half a second
  for (int level : {1, 2, 12, 13, 36}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(g.sequenceOf("level" + std::to_string(level)), "locked");
  }
  g.touch(65, 65);  // level 1
  g.ms(300);
  EXPECT_FALSE(g.scenes().isPopupOpen());
  EXPECT_EQ(app::globals().selectedLvl, 0);
  testing::internal::GetCapturedStderr();
}

TEST(Waits, LevelStatisticsThatCannotReadTheirRowShowWhatTheyKnowThenFillInOnceTheFileIsFree) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  ASSERT_TRUE(g.db().exec("UPDATE level SET high_score = 8123, total_win = 3 WHERE level_nbr = 1"));
  g.tap("play");
  ASSERT_TRUE(g.waitFor("levelSelect"));
  g.ms(1000);
  g.db().setLockWait(500);  // each screen's whole wait
  testing::internal::CaptureStderr();
  std::optional<OtherProgram> other(std::in_place, app::db().path(), 60000);
  g.touch(65, 65);  // level 1
  g.ms(300);
  ASSERT_TRUE(g.scenes().isPopupOpen());
  EXPECT_EQ(g.textOf("level_name"), "First Leap");
  const char* figures[] = {"high_score",     "best_time", "total_win",   "avg_time", "avg_jumps",
                           "animal_control", "cat_lady",  "electricity", "splat"};
  for (const char* f : figures) EXPECT_EQ(g.textOf(f), "-") << f;
  g.ms(2000);  // still held: still the dashes, and no new wait
  EXPECT_FALSE(g.game->waitNotice().isShown());
  EXPECT_EQ(g.textOf("high_score"), "-");

  other.reset();
  g.ms(1500);
  EXPECT_EQ(g.textOf("level_name"), "First Leap");
  EXPECT_EQ(g.textOf("high_score"), "8123");
  EXPECT_EQ(g.textOf("total_win"), "3");
  EXPECT_EQ(g.textOf("splat"), "-");
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace screens_test
