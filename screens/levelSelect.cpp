/*
 * Builds the swipeable screen of 36 level buttons on three pages, before a skyline whose layers
 * slide at different speeds. create() makes a Visit, the state of one showing, which the scene's
 * group owns through userData and the callbacks hold weakly, so a late timer finds nothing once
 * the scene is gone. onSwipe follows the finger, asks swipeOutcome for the next page or scene and
 * tweens the layers to their kPageX places. A playable button stores its level and opens the
 * lvlStats pop-up. The sprite sheets are shared outside the Visit and released by clean().
 */
#include "screens/levelSelect.hpp"

#include <algorithm>
#include <array>

#include "app/globals.hpp"
#include "screens/common.hpp"

namespace screens {

const char* pageName(Page p) {
  switch (p) {
    case Page::Left: return "left";
    case Page::Center: return "center";
    default: return "right";
  }
}

// Every level above 24 gives the right page, 37 included.
Page pageOfLevel(int level) {
  if (level < 13) return Page::Left;
  if (level <= 24) return Page::Center;
  return Page::Right;
}

// Travel has to pass 40; exactly 40 or -40 stays on the page. An empty leaveTo means no change of
// scene. For example, Center with a travel of -60 gives Right, while Left with 60 keeps its page
// and leaves for mainMenu.
SwipeOutcome swipeOutcome(Page shown, double travel, bool level36Won) {
  const bool toLeft = travel<-40, toRight = travel> 40;
  switch (shown) {
    case Page::Left:
      if (toLeft) return {Page::Center, ""};
      if (toRight) return {Page::Left, "mainMenu"};
      return {Page::Left, ""};
    case Page::Center:
      if (toLeft) return {Page::Right, ""};
      if (toRight) return {Page::Left, ""};
      return {Page::Center, ""};
    default:
      if (toLeft) return {Page::Right, level36Won ? "showCredits" : ""};
      if (toRight) return {Page::Center, ""};
      return {Page::Right, ""};
  }
}

namespace {

// These values index kLayerNames, kDrag, kPageX and layerY, so a new layer needs an entry at the
// same place in each. Buttons has to stay last before LayerCount, because the loop that attaches
// the swipe handlers stops at it.
enum Layer { Sky, Clouds, FarSkyline, Skyline3, Skyline2, NearSkyline, Buttons, LayerCount };
const char* const kLayerNames[LayerCount] = {"sky",      "clouds",      "farSkyline", "skyline3",
                                             "skyline2", "nearSkyline", "buttons"};
// The share of the finger's move that each layer follows. Each factor times 400, the distance
// between pages, is also the layer's step in kPageX: the clouds go 0.6 * 400 = 240, from 400 to
// 160 to -80. Change both tables together, or a drag and the tween after it no longer match.
const double kDrag[LayerCount] = {1.0, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0};
// The x of each layer on each page.
const double kPageX[3][LayerCount] = {
    {560, 400, 440, 480, 520, 560, 560},
    {160, 160, 160, 160, 160, 160, 160},
    {-240, -80, -120, -160, -200, -240, -240},
};
double pageX(Page p, int layer) { return kPageX[static_cast<int>(p)][layer]; }

// releaseAll() keeps the pointers, so a later user has to ask released() as well as test for null.
struct ModuleSheets {
  SheetPtr screens, badges, buttons, birds;
  void releaseAll() {
    for (auto* s : {&screens, &badges, &buttons, &birds})
      if (*s) (*s)->release();
  }
};
ModuleSheets& sheets() {
  static ModuleSheets s;
  return s;
}

// The display objects are held weakly because their group owns the Visit; strong pointers back
// would form a cycle.
struct Visit {
  std::array<std::weak_ptr<engine::Group>, LayerCount> layers;
  std::weak_ptr<engine::DisplayObject> indicator;
  std::vector<std::weak_ptr<engine::DisplayObject>> levelButtons;
  Page page = Page::Left;
  // True while a finger holds a level button, which keeps onSwipe from acting.
  bool pressing = false;
  // The touch that began the swipe, or empty when none is running.
  std::optional<int> swipeId;
  double swipeStartX = 0, swipeLastX = 0;
  std::weak_ptr<engine::Group> focusLayer;
  // Set once a change of scene is under way; touches and the back key then start no second one.
  bool leaving = false;
  engine::ListenerToken frame, key;
};

void stopListening(Visit& v) {
  auto& eng = engine::Engine::get();
  eng.removeEnterFrame(v.frame);
  eng.input().removeKeyListener(v.key);
}

void setPage(Visit& v, Page p) {
  v.page = p;
  if (auto ind = v.indicator.lock()) {
    prepareSprite(*ind, pageName(p));
    playSprite(*ind);
  }
}

void startFlock(const std::shared_ptr<Visit>& v) {
  const int n = static_cast<int>(engine::Engine::get().random().range(4, 8));
  std::weak_ptr<Visit> weak = v;
  // Copied now, so that the birds keep to the page just chosen even if v->page changes before they
  // start.
  const Page target = v->page;
  engine::performWithDelay(
      5,
      [weak, target](const engine::TimerEvent&) {
        auto vv = weak.lock();
        auto& sh = sheets();
        // The timer can fire after the scene has gone or its sheets were released.
        if (!vv || !sh.birds || sh.birds->released()) return;
        auto& rnd = engine::Engine::get().random();
        const double a = static_cast<double>(rnd.range(-800, 800));
        const double b = static_cast<double>(rnd.range(-100, 100));
        int k = static_cast<int>(rnd.range(3, 5));
        const double h = static_cast<double>(rnd.range(150, 300));
        // k sets both depth and size: 3 flies in FarSkyline at scale 0.3, 4 in Skyline3 at 0.4,
        // and 5 in Skyline2, where it is raised to 7 for a scale of 0.7.
        const int layer = k == 3 ? FarSkyline : k == 4 ? Skyline3 : Skyline2;
        if (k == 5) k = 7;
        auto g = vv->layers[layer].lock();
        if (!g) return;
        // Places inside a layer are relative to the layer's x, so X is subtracted to get from a
        // screen place to a layer place. On the left page X is 480, and a bird with b = 0 starts
        // at -320, which Skyline3 shows at 160.
        const double X = pageX(target, Skyline3);
        auto bird = sh.birds->newSprite(g.get());
        bird->name = "bird";
        prepareSprite(*bird, "BirdsFly");
        playSprite(*bird);
        bird->setPosition(b + 160 - X, 300);
        bird->setScale(k / 10.0);
        engine::TweenParams p;
        p.time = 5500;
        p.x = a - X;
        p.y = -h;
        p.onComplete = [](engine::DisplayObject& o) { o.removeSelf(); };
        newTransition(bird, p);
      },
      n);
}

// The scene change waits 100 ms, so the touch handler that called this can finish first. The timer
// captures only the scene's name and needs no Visit.
void leaveFor(const std::shared_ptr<Visit>& v, const std::string& scene) {
  v->leaving = true;
  for (auto& w : v->levelButtons)
    if (auto b = w.lock()) b->onTouch = nullptr;
  stopListening(*v);
  newTimer(100, [scene](const engine::TimerEvent&) { scenes().gotoScene(scene); });
}

// A closed database or a missing value counts as not won.
bool level36Won() {
  app::ProgressDb& progress = app::db();
  return progress.isOpen() && progress.levelValue(36, app::LevelColumn::TotalWin).value_or(0) > 0;
}

// The first layer to receive the start of a touch owns the swipe until it ends; swipeId turns away
// other layers and further fingers.
bool onSwipe(const std::shared_ptr<Visit>& v, engine::Group* layer, engine::TouchEvent& e) {
  if (v->pressing || v->leaving) return false;
  auto& input = engine::Engine::get().input();
  if (e.phase == engine::TouchPhase::Began) {
    if (v->swipeId) return false;
    input.setFocus(layer, e.id);
    v->swipeId = e.id;
    v->focusLayer = std::static_pointer_cast<engine::Group>(layer->shared_from_this());
    v->swipeStartX = v->swipeLastX = e.x;
    return false;
  }
  if (!v->swipeId || *v->swipeId != e.id || v->focusLayer.lock().get() != layer) return false;
  if (e.phase == engine::TouchPhase::Moved) {
    const double d = e.x - v->swipeLastX;
    v->swipeLastX = e.x;
    auto buttons = v->layers[Buttons].lock();
    // The buttons layer sets the limit for all layers: a move that would bring it to -240 or 560,
    // its outer page places, is dropped for every one. The total travel still counts, so a drag to
    // the right on the left page moves nothing yet leads to the main menu.
    if (buttons && buttons->x() + d > -240 && buttons->x() + d < 560)
      for (int i = 0; i < LayerCount; ++i)
        if (auto g = v->layers[i].lock()) g->translate(d * kDrag[i], 0);
    return false;
  }
  // Any phase but Began and Moved arrives here, so a cancelled swipe is also settled by its
  // travel.
  v->swipeId.reset();
  const double travel = e.x - v->swipeStartX;
  const bool needsWin = v->page == Page::Right && travel < -40;
  // The && reads the database only when the answer can matter.
  const SwipeOutcome out = swipeOutcome(v->page, travel, needsWin && level36Won());
  if (!out.leaveTo.empty()) leaveFor(v, out.leaveTo);
  setPage(*v, out.page);
  input.setFocus(nullptr, e.id);
  v->focusLayer.reset();
  // This also undoes a drag that was too short, since the page is then unchanged and the layers
  // return to its places.
  for (int i = 0; i < LayerCount; ++i) {
    auto g = v->layers[i].lock();
    if (!g) continue;
    engine::TweenParams p;
    p.time = 1100;
    p.x = pageX(out.page, i);
    p.easing = engine::easing::outExpo;
    newTransition(g, p);
  }
  if (!v->leaving) startFlock(v);
  return false;
}

// Fills rows of clouds that get smaller, fainter and closer together further down. The first row
// has scale 1.4 and steps of 560, giving clouds near -600, -40 and 520; the next has scale 1.1 and
// starts at y -10 + 85 * 1.1 = 83.5. The floor of 0.2 keeps both steps above 0, so the loops end.
void makeClouds(engine::Group& layer) {
  auto& d = engine::display();
  auto& rnd = engine::Engine::get().random();
  static const struct {
    const char* path;
    double w, h;
  } kClouds[4] = {{"Sprites/Cloud1.png", 187, 50},
                  {"Sprites/Cloud2.png", 160, 42},
                  {"Sprites/Cloud3.png", 168, 48},
                  {"Sprites/Cloud4.png", 168, 48}};
  double s = 1.4, y = -10, x = -600;
  int index = 0;
  while (y < 300) {
    while (x + 170 < 1200) {
      const auto& c = kClouds[rnd.range(1, 4) - 1];
      auto cloud = d.newImage(&layer, c.path, c.w, c.h);
      cloud->setReferencePoint(engine::RefPoint::TopLeft);
      cloud->toBack();
      const double j = static_cast<double>(rnd.range(-20, 20));
      cloud->setScale(s);
      cloud->setPosition(x + j, y + j);
      cloud->name = "Cloud" + std::to_string(index);
      x += 400 * s;
      cloud->setAlpha(std::min(s, 1.0));
      ++index;
    }
    s = std::max(s - 0.3, 0.2);
    x = static_cast<double>(rnd.range(-750, -670));
    y += 85 * s;
  }
}

std::shared_ptr<engine::Image> skyline(engine::Group& layer, const char* path, double w, double h,
                                       double left, double top) {
  auto img = engine::display().newImage(&layer, path, w, h);
  img->setReferencePoint(engine::RefPoint::TopLeft);
  img->setPosition(left, top);
  return img;
}

// Frames of the _2x sheet are twice as large, so sprites made from it need a scale of 0.5 to keep
// their size.
SheetPtr densitySheet(const std::string& base, double fw, double fh, int frames,
                      std::vector<SequenceDef> seqs) {
  if (highDensity()) return newSheet(base + "_2x.png", fw * 2, fh * 2, frames, std::move(seqs));
  return newSheet(base + ".png", fw, fh, frames, std::move(seqs));
}

// Places one button and its badge within the buttons layer. Level 17 has page 1, i 4, row 1 and
// column 1, so x is -560 + 400 + 65 + 95 = 4 and y is -260 + 65 + 75 = -120; with the layer at
// (160, 260) it shows at (164, 140). Its label is level5, as the twelve number frames serve all
// pages.
void makeButton(const std::shared_ptr<Visit>& v, engine::Group& layer, int n, double f) {
  const int page = (n - 1) / 12, i = (n - 1) % 12;
  const int row = i / 3, col = i % 3;
  std::string label = "level" + std::to_string(i + 1);
  bool playable = true;
  std::optional<std::string> badge;
  app::ProgressDb& progress = app::db();
  // With no open database, or with no row and no failure, the button stays playable.
  if (progress.isOpen()) {
    bool failed = false;
    const auto r = progress.levelRow(n, {app::LevelColumn::Locked, app::LevelColumn::NumPosters}, failed);
    // A row that could not be read (another program holds the file past the wait), or a lock
    // that is no number (in a file that could not be mended), never shows the level open.
    if (failed || (r && (r->asInt("locked") == 1 || !r->get("locked").isNumber()))) {
      label = "locked";
      playable = false;
    }
    if (r) {
      const engine::Value& posters = r->get("num_posters");
      const double p = posters.asDouble(-1);
      // Badge sequences exist for 0 to 3 posters only; any other value gets no badge.
      if (posters.isNumber() && (p == 0 || p == 1 || p == 2 || p == 3))
        badge = "cat" + std::to_string(catTypeOf(n)) + std::to_string(static_cast<int>(p));
    }
  }
  auto& sh = sheets();
  const double spriteScale = highDensity() ? 0.5 : 1.0;
  auto button = sh.buttons->newSprite(&layer);
  button->name = "level" + std::to_string(n);
  prepareSprite(*button, label);
  button->setScale(spriteScale);
  const double x = -560 + 400 * page + 65 + 95 * col;
  const double y = -(contentH() - 220) + 65 + 75 * row;
  button->setPosition(x, y);
  v->levelButtons.push_back(button);

  std::weak_ptr<Visit> weak = v;
  // The button owns this handler, so a raw pointer avoids a cycle.
  engine::DisplayObject* raw = button.get();
  // Tells a press that began here from a touch that slid onto the button. The shared pointer lets
  // copies of the handler see one value.
  auto active = std::make_shared<bool>(false);
  button->onTouch = [weak, raw, active, f, n, playable](engine::TouchEvent& e) {
    auto vv = weak.lock();
    if (!vv || vv->leaving) return true;
    auto& input = engine::Engine::get().input();
    switch (e.phase) {
      case engine::TouchPhase::Began:
        vv->pressing = true;
        raw->setScale(0.47 * f);
        *active = true;
        input.setFocus(raw, e.id);
        break;
      case engine::TouchPhase::Moved:
        if (*active)
          raw->setScale(app::ptInsideOnScreen(*raw, e.x, e.y) ? 0.47 * f : 0.5 * f);
        else
          input.setFocus(nullptr, e.id);
        break;
      case engine::TouchPhase::Cancelled:
        input.setFocus(nullptr, e.id);
        if (*active) {
          raw->setScale(0.5 * f);
          *active = false;
          vv->pressing = false;
        }
        break;
      case engine::TouchPhase::Ended:
        input.setFocus(nullptr, e.id);
        if (*active) {
          raw->setScale(0.5 * f);
          vv->pressing = false;
          *active = false;
          if (app::ptInsideOnScreen(*raw, e.x, e.y)) {
            playSound("button");
            // A locked button still moves and sounds, but opens nothing.
            if (playable) {
              selectedLvl() = n;
              scenes().showPopup("lvlStats", {{"currScreen", "levelSelect"}});
            }
          }
        }
        break;
    }
    return true;
  };

  if (badge) {
    auto b = sh.badges->newSprite(&layer);
    b->name = "badge" + std::to_string(n);
    prepareSprite(*b, *badge);
    b->setScale(spriteScale);
    b->setPosition(x, y + 37);
  }
}

engine::GroupPtr create(const engine::SceneParams&) {
  cancelAllTimers();
  cancelAllTransitions();
  const double W = contentW(), H = contentH();
  auto& d = engine::display();
  auto v = std::make_shared<Visit>();
  std::weak_ptr<Visit> weak = v;

  auto group = d.newGroup();
  group->name = "levelSelect";
  std::array<engine::GroupPtr, LayerCount> layers;
  for (int i = 0; i < LayerCount; ++i) {
    layers[i] = d.newGroup(group.get());
    layers[i]->name = kLayerNames[i];
    v->layers[i] = layers[i];
  }
  auto& sh = sheets();
  sh.birds =
      newSheet("Sprites/Birds.png", 20, 10, 24, {{"Birds", 1, 1, 1000, 0}, {"BirdsFly", 1, 24, 2000, 0}});
  sh.screens = densitySheet("Sprites/MenuAndBtns/Screens123", 200, 45, 3,
                            {{"left", 1, 1, 100, 1}, {"center", 2, 1, 100, 1}, {"right", 3, 1, 100, 1}});
  std::vector<SequenceDef> badgeSeqs;
  // Each cat type has four frames in a row: type 2 with 3 posters is frame (2 - 1) * 4 + 3 + 1 =
  // 8.
  for (int t = 1; t <= 3; ++t)
    for (int p = 0; p <= 3; ++p)
      badgeSeqs.push_back({"cat" + std::to_string(t) + std::to_string(p), (t - 1) * 4 + p + 1, 1, 100, 1});
  sh.badges = densitySheet("Sprites/MenuAndBtns/MissingCatPosterLvlSel", 50, 21, 12, badgeSeqs);
  std::vector<SequenceDef> buttonSeqs;
  for (int i = 1; i <= 12; ++i) buttonSeqs.push_back({"level" + std::to_string(i), i, 1, 100, 1});
  buttonSeqs.push_back({"locked", 13, 1, 100, 1});
  sh.buttons = densitySheet("Sprites/MenuAndBtns/LevelBtns", 52, 54, 15, buttonSeqs);
  // Makes 0.5 * f the resting scale of a button: 0.5 with the _2x sheet and 1 without.
  const double f = highDensity() ? 1 : 2;

  auto sky = d.newRect(layers[Sky].get(), -600, -380, 1200, 600);
  sky->name = "skyGradient";
  sky->setGradient(engine::Color::rgb255(24, 148, 255), engine::Color::rgb255(235, 244, 242));
  makeClouds(*layers[Clouds]);
  skyline(*layers[FarSkyline], "Sprites/MenuAndBtns/5.png", 1200 * 0.93, 352, -640, -176);
  skyline(*layers[Skyline3], "Sprites/MenuAndBtns/3.png", 1243, 236, -621.5, 50);
  skyline(*layers[Skyline2], "Sprites/MenuAndBtns/2.png", 1249, 174, -585, 110);
  skyline(*layers[NearSkyline], "Sprites/MenuAndBtns/1.png", 1200, 172, -580, 218);
  const double layerY[LayerCount] = {H - 220, 0, 200, 190, 190, 190, H - 220};
  for (int i = 0; i < LayerCount; ++i) layers[i]->setY(layerY[i]);

  auto indicator = sh.screens->newSprite(group.get());
  indicator->name = "pageIndicator";
  indicator->setPosition(W / 2, H - 45);
  if (highDensity()) indicator->setScale(0.5);
  v->indicator = indicator;
  setPage(*v, Page::Left);

  const Page first = pageOfLevel(selectedLvl());
  setPage(*v, first);
  for (int i = 0; i < LayerCount; ++i) layers[i]->setX(pageX(first, i));

  for (int n = 1; n <= 36; ++n) makeButton(v, *layers[Buttons], n, f);

  for (int i = 0; i < Buttons; ++i) {
    engine::Group* raw = layers[i].get();
    layers[i]->onTouch = [weak, raw](engine::TouchEvent& e) {
      auto vv = weak.lock();
      return vv ? onSwipe(vv, raw, e) : false;
    };
  }
  std::weak_ptr<engine::Group> cloudsWeak = layers[Clouds];
  v->frame = engine::Engine::get().addEnterFrame([cloudsWeak](const engine::FrameEvent&) {
    auto clouds = cloudsWeak.lock();
    if (!clouds) return;
    for (const auto& c : clouds->children()) {
      // Larger clouds drift faster: 0.42 a frame at scale 1.4, but 0.06 at 0.2.
      c->setX(c->x() + 0.3 * c->xScale());
      if (c->x() > 1200) c->setX(-800);
    }
  });
  // Back returns to the main menu; it acts on the release only.
  v->key = engine::Engine::get().input().addKeyListener([weak](const engine::KeyEvent& e) {
    if (e.name != "back") return false;
    auto vv = weak.lock();
    if (!vv) return false;
    if (e.phase == engine::KeyPhase::Up && !vv->leaving) {
      vv->leaving = true;
      // The delay lets the key listener return before it is removed.
      newTimer(10, [weak](const engine::TimerEvent&) {
        if (auto v2 = weak.lock()) stopListening(*v2);
        if (scenes().isPopupOpen()) scenes().hidePopup();
        scenes().gotoScene("mainMenu");
      });
    }
    return true;
  });
  if (auto* scope = engine::Scope::current()) {
    const engine::ListenerToken key = v->key;
    // The token is captured by value, so the listener can be removed even when the Visit is gone.
    scope->onEnd([key] {
      if (auto* e = engine::Engine::instance()) e->input().removeKeyListener(key);
    });
  }

  if (auto* l = loading()) l->setVisible(false);
  stopAudio();
  engine::PlayOptions ambience;
  ambience.channel = 2;
  ambience.loops = -1;
  ambience.fadeInMs = 3000;
  playSound("ambientsound1", ambience);

  const std::string awesome = youreAwesomeId();
  if (loggedIntoGC() && !achievementReported(awesome))
    unlockAchievement(awesome);
  else if (isAndroid())
    unlockAchievementShort(awesome);

  // After create() returns, this is the strong pointer that keeps the Visit alive; without it the
  // weak ones would expire and touches would do nothing.
  group->userData = v;
  return group;
}

void clean() {
  // The frame and key listeners end with the scene; the sheets go with the module.
  sheets().releaseAll();
}
}  // namespace

engine::SceneModule levelSelectModule() { return {create, clean}; }

}  // namespace screens
