// The main menu: its buttons by platform and edition, sound, links, pop-ups, exit and the
// partner splash screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "ScreensGame.hpp"
#include "engine/display/Shapes.hpp"
#include "support/Pixels.hpp"

using namespace screens_test;

TEST(MainMenu, ButtonsByPlatformAndEdition) {
  struct Case {
    const char* platform;
    bool kelpWorks;
    bool exit, network, moreGames;
  } cases[] = {{"ios", false, false, true, false},
               {"ios", true, false, true, true},
               {"android", false, true, false, false},
               {"android", true, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + (c.kelpWorks ? " partner" : ""));
    ScreensGame g(
        {.platform = c.platform, .configure = [&](app::Config& cfg) { cfg.kelpWorks = c.kelpWorks; }});
    ASSERT_TRUE(g.waitFor("mainMenu", 6000));
    EXPECT_EQ(g.find("exit") != nullptr, c.exit);
    EXPECT_EQ(g.find("leaderboard") != nullptr, c.network);
    EXPECT_EQ(g.find("achievements") != nullptr, c.network);
    EXPECT_EQ(g.find("moreGames") != nullptr, c.moreGames);
  }
}

// Android's exit button keeps to the top-left corner of the screen, also when the window grows
// wider or taller than the content area after the menu is shown.
TEST(MainMenu, AndroidExitButtonStaysAtTheScreensCorner) {
  ScreensGame g({.platform = "android", .windowW = 480, .windowH = 720});
  ASSERT_TRUE(g.waitFor("mainMenu"));
  auto* exit = g.find("exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_DOUBLE_EQ(exit->x(), 0.75 * 29);
  EXPECT_DOUBLE_EQ(exit->y(), 0.75 * 30);
  for (const auto& [w, h] : {std::pair{800, 720}, std::pair{480, 900}}) {
    g.headless.platform.resize(w, h);
    const auto& d = g.eng().display();
    EXPECT_DOUBLE_EQ(exit->x(), 0.75 * 29 + d.screenOriginX()) << w << "x" << h;
    EXPECT_DOUBLE_EQ(exit->y(), 0.75 * 30 + d.screenOriginY()) << w << "x" << h;
    // On the screen: its left edge 7.25 units in from the screen's own edge.
    EXPECT_NEAR(exit->contentBounds().xMin - d.screenOriginX(), 0.25 * 29, 1e-9);
  }
  EXPECT_LT(g.eng().display().screenOriginY(), 0);
}

// What each button draws shows whole on a screen of the content's shape, and no two buttons'
// drawings meet (the two social buttons stand closer than their images are wide).
TEST(MainMenu, EveryButtonShowsWholeAndApartFromTheOthers) {
  ScreensGame g({.windowW = 480, .windowH = 720});
  ASSERT_TRUE(g.waitFor("mainMenu"));
  struct Drawn {
    std::string name;
    engine::Bounds b;
  };
  std::vector<Drawn> drawn;
  for (const char* name :
       {"play", "website", "social", "microblog", "sound", "help", "info", "leaderboard", "achievements"}) {
    auto* o = dynamic_cast<engine::Image*>(g.find(name));
    ASSERT_NE(o, nullptr) << name;
    const auto px = testing_support::drawnPart(std::string(TUMBIX_ASSETS_DIR) + "/" + o->path());
    ASSERT_GT(px.xMax, 0) << name;
    drawn.push_back({name, testing_support::drawnWithin(o->contentBounds(), px)});
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto& d = drawn[i].b;
    EXPECT_TRUE(d.xMin >= 0 && d.xMax <= 320 && d.yMin >= 0 && d.yMax <= 480) << drawn[i].name;
    for (size_t j = i + 1; j < drawn.size(); ++j)
      EXPECT_FALSE(d.intersects(drawn[j].b)) << drawn[i].name << " and " << drawn[j].name;
  }
}

TEST(MainMenu, PartnerSplashOnAndroidThenTheMenu) {
  ScreensGame g({.platform = "android", .configure = [](app::Config& c) { c.kelpWorks = true; }});
  ASSERT_TRUE(g.waitFor("splash", 200));
  ASSERT_NE(g.find("KW_logo"), nullptr);
  g.touch(160, 240);  // takes no touch
  g.ms(3800);
  EXPECT_EQ(g.scene(), "splash");
  ASSERT_TRUE(g.waitFor("mainMenu", 800));
  // The partner's page is one of the links.
  g.tap("moreGames");
  EXPECT_EQ(g.urls->opened,
            std::vector<std::string>{"http://www.kelpworks.com/xpromo/?game=tumbix&store=nook"});
}

TEST(MainMenu, SoundToggleWritesVolume) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  EXPECT_EQ(g.consoleLines.back(), "Sound ON");
  g.tap("sound");
  EXPECT_EQ(g.systemValue("volume"), 0);
  EXPECT_DOUBLE_EQ(g.audio().masterVolume(), 0);
  // The button sound comes after the volume went to 0.
  const auto& calls = g.audio().calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].kind, engine::NullAudioCall::Kind::Volume);
  EXPECT_NE(calls.back().path.find("button"), std::string::npos);
  g.tap("sound");
  EXPECT_EQ(g.systemValue("volume"), 1);
  EXPECT_DOUBLE_EQ(g.audio().masterVolume(), 0.6);
}

TEST(MainMenu, NotesRiseOnlyWhileSoundIsOn) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  auto countNotes = [&] {
    int n = 0;
    for (const auto& c : g.find("front")->isGroup() ? static_cast<engine::Group*>(g.find("front"))->children()
                                                    : std::vector<engine::DisplayPtr>{})
      n += c->name == "note";
    return n;
  };
  g.ms(1000);
  EXPECT_GE(countNotes(), 2);
  g.tap("sound");
  g.ms(1500);
  EXPECT_EQ(countNotes(), 0);
}

TEST(MainMenu, LinksHelpAndInfo) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  int sounds = g.plays("button");
  g.tap("website");
  EXPECT_EQ(g.urls->opened, std::vector<std::string>{"http://www.vorlaskstudios.com"});
  EXPECT_EQ(g.plays("button"), sounds);

  // Help plays its sound even on a release outside it, and then opens nothing.
  auto& in = g.eng().input();
  const auto h = g.centre("help");
  in.queueTouch(engine::TouchPhase::Began, 0, h.x, h.y);
  g.ticks(1);
  in.queueTouch(engine::TouchPhase::Ended, 0, h.x - 80, h.y);
  g.ticks(1);
  EXPECT_EQ(g.plays("button"), sounds + 1);
  EXPECT_FALSE(g.scenes().isPopupOpen());
  g.tap("help");
  EXPECT_EQ(g.scenes().popupName(), "helpPop");
  g.touch(160, 240);
  EXPECT_FALSE(g.scenes().isPopupOpen());

  // A cancelled touch leaves the play button pressed-looking; the help button springs back.
  in.queueTouch(engine::TouchPhase::Began, 0, h.x, h.y);
  g.ticks(1);
  in.queueTouch(engine::TouchPhase::Cancelled, 0, h.x, h.y);
  g.ticks(1);
  EXPECT_DOUBLE_EQ(g.find("help")->xScale(), 1.0);
  const auto p = g.centre("play");
  in.queueTouch(engine::TouchPhase::Began, 0, p.x, p.y);
  g.ticks(1);
  in.queueTouch(engine::TouchPhase::Cancelled, 0, p.x, p.y);
  g.ticks(1);
  EXPECT_DOUBLE_EQ(g.find("play")->xScale(), 0.95);
}

TEST(MainMenu, PlayLeavesOnceAndNothingElseActsMeanwhile) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.tap("play");
  g.tap("info");  // within the 100 ms before the change
  EXPECT_FALSE(g.scenes().isPopupOpen());
  ASSERT_TRUE(g.waitFor("levelSelect"));
}

// The wheel zooms a running level only: turned over the play button it presses nothing.
TEST(MainMenu, WheelOverThePlayButtonPressesNothing) {
  ScreensGame g;
  ASSERT_TRUE(g.waitFor("mainMenu"));
  const auto p = g.centre("play");
  for (float notches : {1.f, -1.f, 1.f}) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = static_cast<Sint32>(notches);
    w.wheel.preciseY = notches;
    w.wheel.mouseX = static_cast<Sint32>(p.x);
    w.wheel.mouseY = static_cast<Sint32>(p.y);
    SDL_PushEvent(&w);
    g.headless.ticks(1);
  }
  g.ms(500);
  EXPECT_EQ(g.scene(), "mainMenu");
  EXPECT_FALSE(g.scenes().isChanging());
  EXPECT_DOUBLE_EQ(g.find("play")->xScale(), 1.0);
  EXPECT_EQ(g.plays("button"), 0);
}

TEST(MainMenu, AndroidBackKeyAsksOnceAndYesQuits) {
  ScreensGame g({.platform = "android"});
  ASSERT_TRUE(g.waitFor("mainMenu"));
  g.key("back", engine::KeyPhase::Down);
  EXPECT_FALSE(g.alerts().isAlertOpen());
  g.key("back", engine::KeyPhase::Up);
  ASSERT_TRUE(g.alerts().isAlertOpen());
  EXPECT_EQ(g.alerts().message(), "Are you sure you want to exit?");
  g.alerts().answerAlert(2);  // "NO"
  g.ticks(1);
  EXPECT_FALSE(g.alerts().isAlertOpen());
  EXPECT_FALSE(g.eng().quitRequested());
  // Closed without a button (the engine's answer 0) is no "YES" either.
  g.tap("exit");
  ASSERT_TRUE(g.alerts().isAlertOpen());
  g.alerts().answerAlert(0);
  g.ticks(1);
  EXPECT_FALSE(g.eng().quitRequested());
  EXPECT_TRUE(app::db().isOpen());

  g.tap("exit");
  ASSERT_TRUE(g.alerts().isAlertOpen());
  g.alerts().answerAlert(1);  // "YES"
  g.ticks(1);
  EXPECT_TRUE(g.eng().quitRequested());
  EXPECT_FALSE(app::db().isOpen());
}

TEST(MainMenu, NetworkViewsAndTheAwesomeAchievement) {
  {
    ScreensGame g;  // logged in
    ASSERT_TRUE(g.waitFor("mainMenu"));
    g.ticks(3);
    ASSERT_TRUE(app::globals().loggedIntoGC);
    g.tap("leaderboard");
    EXPECT_EQ(g.game->network().openView(), "leaderboards");
    g.game->network().closeView();
    g.tap("play");
    ASSERT_TRUE(g.waitFor("levelSelect"));
    g.ticks(3);
    const std::string id = app::config().achievementIds.youreAwesome;
    EXPECT_TRUE(app::setContains(app::globals().achievements, id));
    // The banner and the views show our titles, not the service's identifiers.
    auto& net = g.game->network();
    EXPECT_EQ(net.bannerText(), "You're Awesome");
    g.network->bestScores["tumbix"] = 35268;
    ASSERT_TRUE(net.show("achievements"));
    EXPECT_EQ(net.viewLines(), std::vector<std::string>{"You're Awesome"});
    net.closeView();
    ASSERT_TRUE(net.show("leaderboards"));
    EXPECT_EQ(net.viewLines(), std::vector<std::string>{"Total Score: 35268"});
  }
  {
    ScreensGame g({.loginSucceeds = false});
    ASSERT_TRUE(g.waitFor("mainMenu"));
    g.ticks(3);
    if (g.alerts().isAlertOpen()) g.alerts().answerAlert(1);  // "Not Connected"
    g.ticks(1);
    g.tap("leaderboard");
    EXPECT_FALSE(g.game->network().isViewOpen());
    g.tap("play");
    ASSERT_TRUE(g.waitFor("levelSelect"));
    g.ticks(3);
    EXPECT_TRUE(app::globals().achievements.empty());
  }
}
