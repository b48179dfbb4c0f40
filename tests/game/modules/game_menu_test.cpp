#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.hpp"
#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/gameMenu.hpp"
#include "support/Headless.hpp"

using namespace engine;
using game::MenuGroupPtr;

namespace {

// The shell's pieces the menu stands on: a fresh progress database, the silent sound bank and a
// scene manager with stand-in pop-ups that record how they were opened.
struct MenuTest : ::testing::Test {
  MenuTest() {
    // Starts from empty globals, so nothing an earlier test stored is carried over.
    app::resetGlobals();
    auto& g = app::globals();
    g.audio = Audio::create(false);
    g.sounds.load(*g.audio, TUMBIX_ASSETS_DIR, false);
    // A non-fatal check, because the fatal gtest macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(g.db.init(docs.path, TUMBIX_ASSETS_DIR, false).ok);
    g.scenes = std::make_unique<SceneManager>(e);
    e.stage().insert(g.scenes->view());
    for (const char* name : {"lvlStats", "helpPop"})
      g.scenes->registerModule(name, {.create =
                                          [this, name](const SceneParams& p) {
                                            std::string what = name;
                                            // Parameters are appended as " key=value", so a pop-up
                                            // opened without any is recorded by its bare name.
                                            for (const auto& [k, v] : p) what += " " + k + "=" + v;
                                            popups.push_back(what);
                                            return std::make_shared<Group>();
                                          },
                                      .clean = nullptr});
    // The win screen looks up its level by this number, so it has to be set before newWin() is
    // called.
    g.selectedLvl = 3;
  }
  ~MenuTest() override {
    // Asks for the module only if it is already loaded, so a test that never built a menu does not
    // load one during teardown. This body runs before the members are destroyed, while the engine,
    // the folder and the pop-up list still exist.
    if (auto* m = app::modules().loaded<game::GameMenuModule>(game::kGameMenuModule)) m->cleanWin();
    app::resetGlobals();
  }

  NullAudioBackend& audio() { return *app::globals().audio->nullBackend(); }
  MenuGroupPtr showMenu() {
    auto menu = game::gameMenu().newMenu();
    // newMenu() leaves the overlay at alpha 0, where its buttons take no touches; without this
    // line the taps would do nothing.
    menu->pauseGroup->setAlpha(1);  // as the play scene shows the overlay
    return menu;
  }
  // Queued input is handled only when a tick runs, so each phase gets its own tick and its effect
  // can be checked at once. Touch id 0 is the one the focus checks ask about.
  void touch(TouchPhase phase, double x, double y) {
    e.input().queueTouch(phase, 0, x, y);
    e.tick();
  }
  void tap(const DisplayObject& o) {
    touch(TouchPhase::Began, o.x(), o.y());
    touch(TouchPhase::Ended, o.x(), o.y());
  }
  // The button clicks heard, each with the master volume it played at.
  std::vector<double> clicks() {
    std::vector<double> out;
    double vol = 1;
    // The calls are read in order and the latest volume is remembered. Volume 0, click, volume
    // 0.6, click gives {0, 0.6}; a click before any volume call counts as 1.
    for (const auto& c : audio().calls()) {
      if (c.kind == NullAudioCall::Kind::Volume) vol = c.volume;
      if (c.kind == NullAudioCall::Kind::Play && c.path.find("button") != std::string::npos)
        out.push_back(vol);
    }
    return out;
  }

  Engine e{testing_support::Headless::config(TUMBIX_ASSETS_DIR)};
  testing_support::TempDir docs;
  std::vector<std::string> popups;
};

TEST_F(MenuTest, LayoutFollowsTheScreenEdges) {
  struct Case {
    int winW, winH;
    double left, top, right;  // the screen's edges in content units
  };
  // The content area itself, a tall phone's screen letterboxed above and below (scale 2, 44 units
  // of screen over the content area), and a wide window whose screen is a tablet's, 20 units
  // either side of the content area.
  for (const Case& c :
       {Case{320, 480, 0, 0, 320}, Case{640, 1136, 0, -44, 320}, Case{1600, 600, -20, 0, 340}}) {
    e.display().setWindowSize(c.winW, c.winH);
    auto menu = game::gameMenu().newMenu();
    struct Part {
      const char* what;
      const DisplayObject* obj;
      double x, y, w, h;
      bool visible;
    };
    const std::vector<Part> parts = {
        {"UIPoster", menu->UIPoster.get(), 160, c.top + 30, 168, 70, true},
        {"timer_txt", menu->timer_txt.get(), c.right - 95, c.top + 31, -1, -1, false},
        {"txtbg", menu->txtbg.get(), c.right - 105, c.top + 29, 100, 30, true},
        {"restart", menu->restart.get(), c.left + 29.6, c.top + 32.3, 37, 38, true},
        {"tumbix", menu->tumbix.get(), 160, 190, 312, 122, false},
        {"flash", menu->flash.get(), 160, 240, 800, 800, false},
        {"pause_txt", menu->pause_txt.get(), 160, 240, 139, 55, true},
        {"exit", menu->exit.get(), c.right - 33.6, c.top + 100, 56, 57, true},
        {"soundOn", menu->soundOn.get(), c.right - 33.6, c.top + 175, 56, 57, true},
        {"soundOff", menu->soundOff.get(), c.right - 33.6, c.top + 175, 56, 57, false},
        {"info", menu->info.get(), c.right - 33.6, c.top + 250, 56, 57, true},
        {"help", menu->help.get(), c.right - 33.6, c.top + 325, 56, 57, true},
    };
    for (const auto& p : parts) {
      ASSERT_NE(p.obj, nullptr) << p.what;
      EXPECT_NEAR(p.obj->x(), p.x, 1e-9) << p.what << " on " << c.winW << "x" << c.winH;
      EXPECT_NEAR(p.obj->y(), p.y, 1e-9) << p.what;
      if (p.w > 0) {
        EXPECT_EQ(p.obj->width(), p.w) << p.what;
        EXPECT_EQ(p.obj->height(), p.h) << p.what;
      }
      EXPECT_EQ(p.obj->isVisible(), p.visible) << p.what;
    }
    // Bottom to top.
    const std::vector<DisplayObject*> order = {
        menu->pauseGroup.get(), menu->UIPoster.get(), menu->txtbg.get(), menu->timer_txt.get(),
        menu->restart.get(),    menu->tumbix.get(),   menu->flash.get()};
    ASSERT_EQ(menu->numChildren(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(menu->child(i), order[i]);
    EXPECT_EQ(menu->pauseGroup->alpha(), 0);
    EXPECT_EQ(menu->tumbix->xScale(), 3.5);
    EXPECT_EQ(menu->UIPoster->xScale(), 0.5);
    EXPECT_EQ(menu->UIPoster->sequence(), "cat10");
    EXPECT_EQ(menu->timer_txt->text(), "10000");
    EXPECT_EQ(menu->timer_txt->font(), "Alfredo Heavy");
    EXPECT_DOUBLE_EQ(menu->timer_txt->size() * menu->timer_txt->xScale(), 25);  // shows at 25 on every screen
    EXPECT_EQ(menu->exit->scene, "levelSelectTransition");
    EXPECT_EQ(menu->flash->alpha(), 0);
    EXPECT_NEAR(menu->txtbg->fillColor().a, 128.0 / 255.0, 1e-9);
    menu->removeSelf();
  }
}

TEST_F(MenuTest, SoundButtonsWriteTheSettingAndSetTheMasterVolume) {
  auto menu = showMenu();
  // The setting becomes 0 and the two buttons swap visibility, so the next tap at the same place
  // reaches soundOff.
  tap(*menu->soundOn);
  EXPECT_EQ(app::db().volume(), 0);
  EXPECT_EQ(app::globals().audio->volume(), 0);
  EXPECT_FALSE(menu->soundOn->isVisible());
  EXPECT_TRUE(menu->soundOff->isVisible());
  // The click of the press that turns the sound off is not heard.
  EXPECT_EQ(clicks(), (std::vector<double>{0}));

  tap(*menu->soundOff);
  EXPECT_EQ(app::db().volume(), 1);
  // The stored setting is 1 for on, but the master volume it stands for is 0.6.
  EXPECT_DOUBLE_EQ(app::globals().audio->volume(), 0.6);
  EXPECT_TRUE(menu->soundOn->isVisible());
  EXPECT_FALSE(menu->soundOff->isVisible());
  EXPECT_EQ(clicks(), (std::vector<double>{0, 0.6}));
  EXPECT_EQ(menu->soundOn->xScale(), 1);
  // A finished press must release the touch, or later touches with this id would still go to the
  // old button.
  EXPECT_EQ(e.input().focus(0), nullptr);
}

TEST_F(MenuTest, APressThatSlidesOffChangesNothing) {
  auto menu = showMenu();
  const auto& b = *menu->soundOn;
  touch(TouchPhase::Began, b.x(), b.y());
  // The button shrinks to 0.95 while the finger is on it and captures the touch, which is how it
  // still hears moves outside its bounds.
  EXPECT_EQ(b.xScale(), 0.95);
  EXPECT_EQ(e.input().focus(0), &b);
  // The button is 56 wide, so 40 from its centre is outside the half width of 28, while 20 is
  // inside.
  touch(TouchPhase::Moved, b.x() - 40, b.y());
  EXPECT_EQ(b.xScale(), 1);
  touch(TouchPhase::Moved, b.x() + 20, b.y() + 20);  // back inside, edges included
  EXPECT_EQ(b.xScale(), 0.95);
  touch(TouchPhase::Moved, b.x() - 40, b.y());
  // Lifting outside ends the press without acting, yet it must still clear the active flag and the
  // focus.
  touch(TouchPhase::Ended, b.x() - 40, b.y());
  EXPECT_EQ(b.xScale(), 1);
  EXPECT_FALSE(menu->soundOn->active);
  EXPECT_EQ(e.input().focus(0), nullptr);
  EXPECT_EQ(app::db().volume(), 1);
  EXPECT_TRUE(menu->soundOn->isVisible());
  EXPECT_TRUE(clicks().empty());
}

TEST_F(MenuTest, TheHiddenOverlayTakesNoTouches) {
  // Built directly and not through showMenu(), which would raise the alpha.
  auto menu = game::gameMenu().newMenu();  // overlay at alpha 0, as before any pause
  tap(*menu->soundOn);
  tap(*menu->info);
  EXPECT_EQ(app::db().volume(), 1);
  EXPECT_TRUE(popups.empty());
}

TEST_F(MenuTest, InfoAndHelpOpenTheirPopUps) {
  auto menu = showMenu();
  touch(TouchPhase::Began, menu->info->x(), menu->info->y());
  EXPECT_TRUE(menu->info->isFocus);
  touch(TouchPhase::Ended, menu->info->x(), menu->info->y());
  EXPECT_FALSE(menu->info->isFocus);
  EXPECT_EQ(popups, (std::vector<std::string>{"lvlStats currScreen=playGame"}));
  EXPECT_EQ(app::scenes().popupName(), "lvlStats");
  app::scenes().hidePopup();
  tap(*menu->help);
  EXPECT_EQ(popups.back(), "helpPop");
  EXPECT_EQ(clicks().size(), 2u);
}

TEST_F(MenuTest, WinScreenPartsNameAndPosterCount) {
  // Made without a menu first: newWin() has to load the win sheet by itself.
  auto win = game::gameMenu().newWin();
  ASSERT_NE(game::MCPWinSheet, nullptr);
  // The parts have different pointer types; the casts give the list one common element type.
  for (const DisplayObject* o : {(DisplayObject*)win->win.get(), (DisplayObject*)win->tabScore.get(),
                                 (DisplayObject*)win->scoreText.get(), (DisplayObject*)win->levelName.get(),
                                 (DisplayObject*)win->WinPoster.get(), (DisplayObject*)win->next.get(),
                                 (DisplayObject*)win->levelSel.get()})
    EXPECT_FALSE(o->isVisible());
  EXPECT_EQ(win->scoreText->alpha(), 1);
  EXPECT_EQ(win->win->alpha(), 0);
  EXPECT_EQ(win->next->scene, "changeLevel");
  EXPECT_EQ(win->levelSel->scene, "levelSelectTransition");
  EXPECT_NEAR(win->next->x(), 256, 1e-9);
  EXPECT_NEAR(win->WinPoster->y(), 372, 1e-9);
  EXPECT_NEAR(win->scoreText->y(), win->tabScore->y() + 10, 1e-9);
  EXPECT_EQ(win->WinPoster->width(), 280);
  // The level's name, its right edge 12 from the screen's right edge.
  const auto name = app::db().levelRow(3, {app::LevelColumn::LevelName})->asText("level_name");
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(win->levelName->text(), name);
  // With anchor 1 the x position is the right edge of the text, so 308 is where the name ends.
  EXPECT_EQ(win->levelName->x(), 320 - 12);
  EXPECT_EQ(win->levelName->anchorX(), 1);

  // The count-up steps through "cat" + type + posters: frame (type - 1) * 4 + posters + 1.
  for (int t = 1; t <= 3; ++t)
    for (int p = 0; p <= 3; ++p) {
      // The sequence name and the frame are checked separately, since a right name could still
      // point at the wrong frame. Type 3 with 2 posters is "cat32" at frame 2 * 4 + 2 + 1 = 11.
      win->WinPoster->prepare(game::posterSequence(t, p));
      win->WinPoster->play();
      e.tick();
      EXPECT_EQ(win->WinPoster->sequence(), "cat" + std::to_string(t) + std::to_string(p));
      EXPECT_EQ(win->WinPoster->currentFrame(), (t - 1) * 4 + p + 1);
    }
  EXPECT_EQ(game::posterFrame(3, 2), 11);
}

TEST_F(MenuTest, WinScreenWithoutALevelRowShowsNoName) {
  // The level loops below run from 1 to 36, so 37 has no row. The screen is still built, with an
  // empty name and its x left at 250 instead of 308.
  app::globals().selectedLvl = 37;
  auto win = game::gameMenu().newWin();
  EXPECT_EQ(win->levelName->text(), "");
  EXPECT_EQ(win->levelName->x(), 320 - 70);
}

// Every level's name on the win screen, drawn in its real font, ends 12 from the screen's right
// edge and short of the restart button at the top left; a long one is made smaller to fit, a
// short one keeps its size. On a screen of the content's shape, and on a wider one.
TEST(WinScreen, EveryLevelNameClearsTheRestartButton) {
  for (const auto& [w, h] : {std::pair{480, 720}, std::pair{640, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    testing_support::Headless screen(w, h);
    for (const auto& f : app::config().fonts) setFontFile(f.name, f.file);
    app::resetGlobals();
    testing_support::TempDir docs;
    ASSERT_TRUE(app::globals().db.init(docs.path, TUMBIX_ASSETS_DIR, false).ok);
    const auto& d = screen.eng.display();
    auto menu = game::gameMenu().newMenu();
    const auto restart = menu->restart->contentBounds();
    const double right = d.screenEdges().right;
    int shrunk = 0;
    for (int level = 1; level <= 36; ++level) {
      app::globals().selectedLvl = level;
      auto win = game::gameMenu().newWin();
      auto& name = *win->levelName;
      name.setVisible(true);
      const auto b = name.contentBounds();
      EXPECT_NEAR(b.xMax, right - 12, 1e-6) << name.text();
      EXPECT_GE(b.xMin, restart.xMax + 8 - 1e-6) << name.text();
      const double size = name.size() * name.yScale();
      if (size < 35 - 1e-9) ++shrunk;
      win->removeSelf();
    }
    if (w == 480) {
      EXPECT_GT(shrunk, 0);  // the long names of the old town
    }
    game::gameMenu().cleanWin();
    menu->removeSelf();
    app::unrequire(game::kGameMenuModule);
    app::resetGlobals();
  }
}

// A long name made smaller for a narrow window grows back when the window widens, and stays 12
// from the screen's moving right edge and clear of the restart button.
TEST(WinScreen, TheLevelNameFollowsAResize) {
  testing_support::Headless screen(480, 720);
  for (const auto& f : app::config().fonts) setFontFile(f.name, f.file);
  app::resetGlobals();
  testing_support::TempDir docs;
  ASSERT_TRUE(app::globals().db.init(docs.path, TUMBIX_ASSETS_DIR, false).ok);
  auto menu = game::gameMenu().newMenu();
  game::WinScreenPtr win;
  auto shownSize = [&] { return win->levelName->size() * win->levelName->yScale(); };
  for (int level = 1; level <= 36 && (!win || shownSize() >= 35 - 1e-9); ++level) {
    if (win) win->removeSelf();
    app::globals().selectedLvl = level;
    win = game::gameMenu().newWin();
  }
  ASSERT_LT(shownSize(), 35 - 1e-9) << "no level name long enough to be made smaller";
  const double narrow = shownSize();
  win->levelName->setVisible(true);
  const auto& d = screen.eng.display();
  for (const auto& [w, h] : {std::pair{800, 720}, std::pair{480, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    screen.platform.resize(w, h);
    const auto b = win->levelName->contentBounds();
    EXPECT_NEAR(b.xMax, d.screenEdges().right - 12, 1e-6);
    EXPECT_GE(b.xMin, menu->restart->contentBounds().xMax + 8 - 1e-6);
    if (w == 800) {
      EXPECT_GT(shownSize(), narrow);
    } else {
      EXPECT_NEAR(shownSize(), narrow, 1e-9);
    }
  }
  win->removeSelf();
  game::gameMenu().cleanWin();
  menu->removeSelf();
  app::unrequire(game::kGameMenuModule);
  app::resetGlobals();
}

TEST_F(MenuTest, CleaningReleasesTheSheetsAndTheirSprites) {
  auto& module = game::gameMenu();
  module.cleanWin();  // nothing built yet: nothing happens
  EXPECT_EQ(game::MCPWinSheet, nullptr);
  auto menu = module.newMenu();
  // Held by the test, so its poster can still be queried after the sheet under it has been
  // released.
  auto win = module.newWin();
  module.cleanWin();
  EXPECT_EQ(game::MCPWinSheet, nullptr);
  EXPECT_TRUE(win->WinPoster->isRemoved());
  // The menu's poster survives, which shows that cleanWin() releases the win screen's sheet and
  // leaves the HUD sheet to cleanMenu().
  EXPECT_FALSE(menu->UIPoster->isRemoved());
  // Repeating it with the sheet already gone must do nothing, just as before anything was built.
  module.cleanWin();
  module.cleanMenu();
  EXPECT_TRUE(menu->UIPoster->isRemoved());
  EXPECT_EQ(module.hudSheet(), nullptr);
  // Unloading and loading the module again makes a fresh HUD sheet.
  app::unrequire(game::kGameMenuModule);
  EXPECT_NE(game::gameMenu().hudSheet(), nullptr);
}

}  // namespace
