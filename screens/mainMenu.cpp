/*
 * Builds the main menu and runs it until the player leaves. Each entry makes one Visit, owned by
 * the scene group; handlers hold it weakly and do nothing once it is gone. A frame listener sends
 * out notes and birds, held back by flags in the module state, which outlives the visit. Pressing
 * play marks the visit as leaving, which switches off the other buttons, then removes the
 * listeners and changes scene after a short delay. The clean step releases the sprite sheets that
 * the entry made.
 */
#include "screens/mainMenu.hpp"

#include <cmath>
#include <optional>

#include "app/config.hpp"
#include "app/globals.hpp"
#include "app/sounds.hpp"
#include "screens/common.hpp"

namespace screens {

namespace {

// Kept across visits: a note or a flock may set out only when the last one's pause has run
// out, even if the menu was left and entered again meanwhile.
struct MenuModuleState {
  bool noteTimerSet = false;
  bool birdTimerSet = false;
  // Replaced at each entry to the menu. They are kept here so that clean can release them and
  // makeBird can tell whether its sheet is still usable.
  SheetPtr birdsSheet, fanSheet;
};
MenuModuleState& moduleState() {
  static MenuModuleState s;
  return s;
}

// One visit of the menu.
struct Visit {
  std::optional<bool> soundOn;  // unset when the system table has no row
  // Goes from false to true once and is not reset; the next entry gets a Visit of its own.
  bool leaving = false;
  // Weak because the group owns the visit through userData: a strong pointer back would form a
  // ring that is never freed.
  std::weak_ptr<engine::Group> back, front;
  std::weak_ptr<engine::DisplayObject> soundButton;
  engine::ListenerToken frame, key;
};

// Starts a timer outside every scene's scope: the pauses of notes and flocks outlive the visit.
engine::TimerHandle unscopedTimer(double ms, std::function<void()> fn) {
  engine::Scope::Enter none(nullptr);
  return engine::performWithDelay(ms, [fn = std::move(fn)](const engine::TimerEvent&) { fn(); });
}

// The answer is the index of the button, so 0 is YES. An alert closed without an answer gives an
// empty optional, which is not equal to 0, and the game goes on.
void showExitAlert() {
  showAlert("Tumbix!", "Are you sure you want to exit?", {"YES", "NO"}, [](std::optional<int> answer) {
    if (answer == 0) quitGame();
  });
}

// Sends one note up from the sound button. It starts 50 above the button's centre and ends 170
// above it, fading out over 1.3 seconds, and then removes itself so that notes do not pile up in
// the group. It runs from a delayed timer, so the group or the button may already be gone.
void makeNote(const std::shared_ptr<Visit>& v) {
  auto front = v->front.lock();
  auto sound = v->soundButton.lock();
  if (!front || !sound) return;
  auto& rnd = engine::Engine::get().random();
  auto note = engine::display().newImage(front.get(), "Sprites/MenuAndBtns/MainMusicNote.png", 50, 60);
  note->name = "note";
  note->setPosition(sound->x(), sound->y() - 50);
  // A draw of 3 gives a scale of 0.375.
  note->setScale(static_cast<double>(rnd.range(2, 4)) / 8);
  note->setRotation(static_cast<double>(rnd.range(-30, 30)));
  engine::TweenParams p;
  p.time = 1300;
  p.alpha = 0;
  p.x = sound->x() + static_cast<double>(rnd.range(-25, 25));
  p.y = sound->y() - 170;
  p.onComplete = [](engine::DisplayObject& o) { o.removeSelf(); };
  newTransition(note, p);
}

void makeBird(const std::shared_ptr<Visit>& v) {
  auto back = v->back.lock();
  auto& st = moduleState();
  // The sheet is checked as well as the group, because clean may have released it before this
  // timer fires.
  if (!back || !st.birdsSheet || st.birdsSheet->released()) return;
  auto& rnd = engine::Engine::get().random();
  const double d = static_cast<double>(rnd.range(250, 350));
  const double r = static_cast<double>(rnd.range(-170, 170));
  const double s = static_cast<double>(rnd.range(4, 8));
  int direction = static_cast<int>(rnd.range(-1, 1));
  // A draw of 0 would leave the bird with no sideways flight, so it counts as a flight to the
  // right.
  if (direction == 0) direction = 1;
  auto bird = st.birdsSheet->newSprite(back.get());
  bird->name = "bird";
  prepareSprite(*bird, "BirdsFly");
  playSprite(*bird);
  bird->setY(160);
  if (direction < 0) {
    bird->setX(250);
    // The negative x scale mirrors the sprite for flight to the left; a draw of 6 gives -0.6 by
    // 0.6.
    bird->setScale(-s / 10, s / 10);
  } else {
    bird->setX(50);
    bird->setScale(s / 10, s / 10);
  }
  engine::TweenParams p;
  p.time = 2500;
  // With d at 300, a bird going left flies from 250 to -50 and one going right from 50 to 350. A
  // positive r makes it climb, a negative one makes it sink: from 160, an r of 100 ends at 60.
  p.x = bird->x() + direction * d;
  p.y = bird->y() - r;
  p.onComplete = [](engine::DisplayObject& o) { o.removeSelf(); };
  newTransition(bird, p);
}

// Each flag is raised before its timers start, so the following frames add nothing until the pause
// has run out. That allows one note every 300 ms while the sound is on, and one flock of up to
// three birds, 50 ms apart, every 2.5 seconds. The timers that make them hold the visit weakly,
// while the pauses touch only the module state.
void onFrame(const std::shared_ptr<Visit>& v) {
  auto& st = moduleState();
  if (v->soundOn.value_or(false) && !st.noteTimerSet) {
    st.noteTimerSet = true;
    std::weak_ptr<Visit> w = v;
    engine::performWithDelay(100, [w](const engine::TimerEvent&) {
      if (auto vv = w.lock()) makeNote(vv);
    });
    unscopedTimer(300, [] { moduleState().noteTimerSet = false; });
  }
  if (!st.birdTimerSet) {
    st.birdTimerSet = true;
    const int n = static_cast<int>(engine::Engine::get().random().range(1, 3));
    std::weak_ptr<Visit> w = v;
    engine::performWithDelay(
        50,
        [w](const engine::TimerEvent&) {
          if (auto vv = w.lock()) makeBird(vv);
        },
        n);
    unscopedTimer(2500, [] { moduleState().birdTimerSet = false; });
  }
}

void stopListening(Visit& v) {
  auto& eng = engine::Engine::get();
  eng.removeEnterFrame(v.frame);
  eng.input().removeKeyListener(v.key);
}

// The setting and the master volume change together; switching off, the button sound plays
// after the volume has gone to 0.
void toggleSound(Visit& v) {
  // An unset value counts as off, so the first press then switches the sound on. With the database
  // closed the change still takes effect, but is not stored.
  const bool on = !v.soundOn.value_or(false);
  app::ProgressDb& progress = app::db();
  if (progress.isOpen()) progress.setVolume(on);
  setMasterVolume(app::masterVolumeFor(on));
  playSound("button");
  v.soundOn = on;
}

std::shared_ptr<engine::Image> image(engine::Group* g, const char* name, const std::string& path, double w,
                                     double h, double x, double y) {
  auto img = engine::display().newImage(g, path, w, h);
  img->name = name;
  img->setPosition(x, y);
  return img;
}

engine::GroupPtr create(const engine::SceneParams&) {
  cancelAllTimers();
  cancelAllTransitions();
  const double W = contentW(), H = contentH();
  auto& d = engine::display();
  auto& st = moduleState();
  auto v = std::make_shared<Visit>();
  // The engine holds the frame and key listeners, so a strong copy in them would keep the visit
  // alive after its group is gone.
  const std::weak_ptr<Visit> weak = v;
  auto enabled = [weak] {
    auto vv = weak.lock();
    return vv && !vv->leaving;
  };

  st.birdsSheet =
      newSheet("Sprites/Birds.png", 20, 10, 24, {{"Birds", 1, 1, 1000, 0}, {"BirdsFly", 1, 24, 2000, 1}});
  auto group = d.newGroup();
  group->name = "mainMenu";
  // The back group is made before the front one, so the birds and the exterior lie behind the
  // interior image.
  auto back = d.newGroup(group.get());
  back->name = "back";
  auto front = d.newGroup(group.get());
  front->name = "front";
  v->back = back;
  v->front = front;

  image(back.get(), "exterior", "Sprites/MenuAndBtns/MainMenuExterior.png", 143, 208, W / 2, H / 2 - 45);
  image(front.get(), "interior", "Sprites/MenuAndBtns/MainMenuInterior.png", 500, 650, W / 2, H / 2);
  st.fanSheet = newSheet("Sprites/MenuAndBtns/MainMenuCeilingFan.png", 190, 54, 3, {{"Fan", 1, 3, 210, -2}});
  auto fan = st.fanSheet->newSprite(front.get());
  fan->name = "fan";
  fan->setPosition(W / 2, H / 13);
  prepareSprite(*fan, "Fan");
  playSprite(*fan);

  auto play = image(front.get(), "play", "Sprites/MenuAndBtns/BtnMainPlay.png", 196, 134, W / 2,
                    std::floor(H * 0.57));
  const app::Config& cfg = app::config();
  struct Link {
    std::shared_ptr<engine::Image> button;
    std::string url;
  };
  std::vector<Link> links;
  links.push_back(
      {image(front.get(), "website", "Sprites/MenuAndBtns/BtnMainWebsite.png", 98, 28, W - 79, H - 62),
       cfg.websiteUrl});
  links.push_back(
      {image(front.get(), "social", "Sprites/MenuAndBtns/BtnMainFacebook.png", 48, 43, W - 50, H - 97),
       cfg.socialUrl});
  links.push_back(
      {image(front.get(), "microblog", "Sprites/MenuAndBtns/BtnMainTwitter.png", 48, 43, W - 95, H - 103),
       cfg.microblogUrl});
  if (cfg.kelpWorks)
    links.push_back(
        {image(front.get(), "moreGames", "Sprites/MenuAndBtns/BtnMoreGames.png", 75, 59, 75, H - 50),
         cfg.crossPromoUrl()});
  std::shared_ptr<engine::Image> exitButton, leaderboard, achievementsButton;
  if (isAndroid()) {
    // At the screen's top-left corner, which lies beyond the content area beside a letterbox;
    // it follows the corner when the window changes size.
    exitButton = image(front.get(), "exit", "Sprites/MenuAndBtns/BtnMainExit.png", 29, 30, 0, 0);
    d.placeByScreenEdges(exitButton, [](engine::DisplayObject& b, const engine::ScreenEdges& e) {
      // With e.left at -20, x becomes 21.75 - 20 = 1.75.
      b.setPosition(0.75 * 29 + e.left, 0.75 * 30 + e.top);
    });
  }
  auto sound = image(front.get(), "sound", "Sprites/MenuAndBtns/BtnMainSound.png", 70, 53, W / 13, H * 0.565);
  v->soundButton = sound;
  auto help =
      image(front.get(), "help", "Sprites/MenuAndBtns/BtnMainHelp.png", 31, 48, W / 13 * 12, H * 0.43);
  auto info =
      image(front.get(), "info", "Sprites/MenuAndBtns/BtnMainInfo.png", 17, 43, W / 13 * 12, H * 0.56);
  if (!isAndroid()) {
    // A centre at 0.55 of the width, here 55.55, leaves the left edge about 5 units inside the
    // content area.
    leaderboard = image(front.get(), "leaderboard", "Sprites/MenuAndBtns/BtnLeaderboard.png", 101, 30,
                        0.55 * 101, H / 15 * 13);
    achievementsButton = image(front.get(), "achievements", "Sprites/MenuAndBtns/btnachievements.png", 108,
                               29, 0.55 * 108, H / 15 * 14.2);
  }

  if (auto* l = loading()) l->setVisible(false);

  // Scene buttons keep their pressed look after a cancelled touch.
  auto sceneRule = [&](std::function<void()> action) {
    PressRule r;
    r.restoreOnOther = false;
    // The rule gets its own copy of the enabled check and takes over the action, so it stays valid
    // after create returns, although the lambda around it captures by reference.
    r.enabled = enabled;
    r.onRelease = [action = std::move(action)](bool inside) {
      if (!inside) return;
      playSound("button");
      action();
    };
    return r;
  };
  if (exitButton) attachPress(exitButton, sceneRule(showExitAlert));
  if (leaderboard)
    attachPress(leaderboard, sceneRule([] {
                  // Without a login the press gives only the click sound.
                  if (loggedIntoGC()) showNetworkView("leaderboards");
                }));
  if (achievementsButton)
    attachPress(achievementsButton, sceneRule([] {
                  if (loggedIntoGC()) showNetworkView("achievements");
                }));

  v->frame = engine::Engine::get().addEnterFrame([weak](const engine::FrameEvent&) {
    if (auto vv = weak.lock(); vv && !vv->leaving) onFrame(vv);
  });
  // Back asks before quitting; it acts on the release only and never opens a second alert.
  v->key = engine::Engine::get().input().addKeyListener([weak](const engine::KeyEvent& e) {
    if (e.name != "back") return false;
    auto vv = weak.lock();
    if (!vv || vv->leaving) return false;
    if (e.phase == engine::KeyPhase::Up && !alertOpen()) showExitAlert();
    // The press is claimed too, as is a release while an alert is open, so neither passes on as an
    // unhandled key.
    return true;
  });

  if (auto* scope = engine::Scope::current()) {
    const engine::ListenerToken key = v->key;
    // Covers the ways out of the menu other than the play button. The token is copied because the
    // visit may be gone by then, and instance() is tested because the engine may be gone too.
    scope->onEnd([key] {
      if (auto* e = engine::Engine::instance()) e->input().removeKeyListener(key);
    });
  }

  // Not made with sceneRule, because toggleSound plays the click itself, after the volume has
  // changed.
  PressRule soundRule;
  soundRule.enabled = enabled;
  soundRule.onRelease = [weak](bool inside) {
    if (auto vv = weak.lock(); vv && inside) toggleSound(*vv);
  };
  attachPress(sound, soundRule);

  // The handler is stored on the play button itself, so a strong pointer to the button inside it
  // would keep the button alive for good.
  std::weak_ptr<engine::Image> playWeak = play;
  attachPress(play, sceneRule([weak, playWeak] {
                auto vv = weak.lock();
                if (!vv) return;
                // The first press leaves: every handler of this visit does nothing from here on.
                vv->leaving = true;
                if (auto* l = loading()) l->setVisible(true);
                stopListening(*vv);
                if (auto p = playWeak.lock()) p->onTouch = nullptr;
                newTimer(100, [](const engine::TimerEvent&) { scenes().gotoScene("levelSelect"); });
              }));

  for (auto& link : links) {
    PressRule r;
    r.enabled = enabled;
    r.onRelease = [url = link.url](bool inside) {
      if (inside) openURL(url);
    };
    attachPress(link.button, r);
  }
  // Only the pointer to the name is kept, so callers must pass a string literal or other text that
  // outlives the button.
  auto popupRule = [&](const char* popup) {
    PressRule r;
    r.enabled = enabled;
    r.onRelease = [popup](bool inside) {
      playSound("button");
      if (inside) scenes().showPopup(popup);
    };
    return r;
  };
  attachPress(help, popupRule("helpPop"));
  attachPress(info, popupRule("globalStats"));

  // Unset when the system table has no row.
  if (const auto volume = app::db().volume()) {
    // Only a stored 1 means on; other values count as off.
    v->soundOn = *volume == 1;
    consoleLine(*v->soundOn ? "Sound ON" : "Sound Off");
  }

  stopAudio(2);
  engine::PlayOptions theme;
  theme.channel = 1;
  theme.loops = -1;
  theme.fadeInMs = 3000;
  playSound("tumbix", theme);
  engine::PlayOptions fanSound;
  fanSound.channel = 2;
  fanSound.loops = -1;
  playSound("fan", fanSound);

  // The visit lives as long as the scene group.
  group->userData = v;
  return group;
}

// The sheets are copied into the timer, because a menu entered again before it fires puts new
// sheets in the module state, and those must not be released. The timer also puts the release off
// until after this call.
void clean() {
  auto& st = moduleState();
  SheetPtr birds = st.birdsSheet, fan = st.fanSheet;
  newTimer(0, [birds, fan](const engine::TimerEvent&) {
    if (birds) birds->release();
    if (fan) fan->release();
  });
}
}  // namespace

engine::SceneModule mainMenuModule() {
  // A new run of the game starts with no note or flock pending.
  moduleState() = MenuModuleState{};
  return {create, clean};
}

}  // namespace screens
