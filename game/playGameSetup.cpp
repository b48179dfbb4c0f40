// The play scenes' construction, their sky, the level set-up with the intro camera (and level
// 1's help), the skip of the intro and the start of play; the two scene modules, each with its
// record of differences, its module values and its visit.

#include <cmath>
#include <string_view>

#include "app/globals.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/FXLibrary.hpp"
#include "game/playArt.hpp"
#include "game/playGame.hpp"

namespace game {

using levels::ObjType;

namespace {
// The skyline pair is base and range: in onPlayFrame the far background grows from 0.9 with the
// whole level in view to 0.9 + 0.15 = 1.05 at scale 1. The clouds' values are the lowest row
// scale, the row spacing and whether they are drawn in front of the skyline.
constexpr PlayVariant kPlayGameVariant{
    .scene = kPlayGameScene,
    .particles = true,
    .keyPause = true,
    .flockInline = false,
    .androidShortUnlocks = false,
    .androidHighScore = false,
    .stampImpacts = false,
    .awningLanding = {{1.2, 0.8, 250}, {1.15, 0.84, 250}},
    .awningTouch = {{1.2, 0.8, 250}, {1.15, 0.85, 250}},
    .dishLanding = {24, 125},
    .dishTouch = {24, 125},
    .skyline = {0.9, 0.15},
    .clouds = {0.6, 110, false},
    .level1Help = Level1Help::TutorialImage,
};

// Here the skyline runs from 0.75 to 1.0, and the cloud rows go down to scale 0.4, which gives
// four rows where the other scene has three.
constexpr PlayVariant kPlayGameCompareVariant{
    .scene = kPlayGameCompareScene,
    .particles = false,
    .keyPause = false,
    .flockInline = true,
    .androidShortUnlocks = true,
    .androidHighScore = true,
    .stampImpacts = true,
    .awningLanding = {{1.1, 0.9, 40}, {1.06, 0.96, 40}},
    .awningTouch = {{1.1, 0.9, 40}, {1.06, 0.94, 40}},
    .dishLanding = {12, 45},
    .dishTouch = {12, 45},
    .skyline = {0.75, 0.25},
    .clouds = {0.4, 120, true},
    .level1Help = Level1Help::FingerTutorial,
};

// A scene module: its record, the values it keeps between visits, and its visit in progress.
struct PlayModule {
  // A reference to one of the two constant records above, which last as long as the program.
  const PlayVariant& variant;
  // Kept when the visit is replaced, so a new visit finds the values of the last one; the
  // constructor clears the velocity for that reason.
  PlayGameStatics statics;
  std::shared_ptr<PlayGame> visit;
};

// Both modules are made on the first call and live until the program ends, so references to them
// may be kept. Every name other than the compare scene's gives the play module, and the name must
// not be null.
PlayModule& playModule(const char* scene) {
  static PlayModule play{kPlayGameVariant, {}, nullptr};
  static PlayModule compare{kPlayGameCompareVariant, {}, nullptr};
  return std::string_view(scene) == kPlayGameCompareScene ? compare : play;
}

// The visit made last, of either scene.
std::weak_ptr<PlayGame> gLatest;

engine::Sprite* asSprite(engine::DisplayObject* o) { return dynamic_cast<engine::Sprite*>(o); }

// Does nothing for a null pointer or an object that is no sprite, so callers pass optional objects
// straight in.
void playSeq(engine::DisplayObject* o, const std::string& seq) {
  if (auto* s = asSprite(o)) {
    s->prepare(seq);
    s->play();
  }
}

// The set spans all the sheet's frames, counted from 1. Whoever makes a set also releases its
// sheet: the destructor for the visit's sets, the end of the fades for the tutorial's.
engine::SpriteSetPtr makeSet(const char* file, double w, double h, int frames) {
  auto sheet = engine::SpriteSheet::create(file, w, h, frames);
  return engine::SpriteSet::create(sheet, 1, frames);
}
}  // namespace

// Unlike playModule, this accepts null and answers null for a name that is neither play scene.
const PlayVariant* playVariant(const char* scene) {
  if (!scene) return nullptr;
  const std::string_view s(scene);
  if (s == kPlayGameScene) return &kPlayGameVariant;
  if (s == kPlayGameCompareScene) return &kPlayGameCompareVariant;
  return nullptr;
}

PlayGameStatics& playStatics(const char* scene) { return playModule(scene).statics; }

// The pointer is not owning: it holds good only while the scene module keeps the visit, so fetch
// it anew instead of storing it. It is null once the latest visit has ended.
PlayGame* currentPlayGame() { return gLatest.lock().get(); }

// A type that is not listed gives nullopt, so the result must be tested before use.
std::optional<PerchSpec> perchSpec(ObjType t) {
  switch (t) {
    case ObjType::Ledge: return PerchSpec{8, 120, true};
    case ObjType::Light: return PerchSpec{52, 120, true};
    case ObjType::SecurityCamera: return PerchSpec{23, 120, true};
    case ObjType::WindowWash: return PerchSpec{-113, 120, true};
    case ObjType::Tree: return PerchSpec{114, 90, false};
    case ObjType::Tree2: return PerchSpec{115, 90, false};
    case ObjType::BeamLZ: return PerchSpec{-175, 90, false};
    default: break;
  }
  return std::nullopt;
}

// Every name other than cat1 and cat3 takes the last value.
double catImpulseOffset(const std::string& catName) {
  if (catName == "cat1") return 2.5;
  if (catName == "cat3") return 5.5;
  return 4.5;
}

// Takes degrees from -180 to 180 with y pointing down, so negative angles lead up. Each limit
// belongs to the next range: -45 gives jumpUR, 0 gives jumpDR, 135 gives jumpDL, and exactly 180
// falls through to the last line.
const char* jumpSequenceFor(double deg) {
  if (deg < -90) return "jumpUL";
  if (deg < 0) return "jumpUR";
  if (deg < 90) return "jumpDR";
  if (deg < 180) return "jumpDL";
  return "jumpUL";  // straight to the left: the up-left leap
}

// Wraps a callback so that it runs only while life_ exists. The wrapper holds a weak handle and so
// does not prolong the visit; an empty function is ignored.
std::function<void()> PlayGame::guard(std::function<void()> fn) {
  return [w = std::weak_ptr<char>(life_), fn = std::move(fn)] {
    if (!w.expired() && fn) fn();
  };
}

void PlayGame::sound(const std::string& key, int loops, std::function<void()> onDone) {
  engine::PlayOptions o;
  o.loops = loops;
  if (onDone) {
    // A sound may end after the visit has, so the completion goes through guard.
    auto g = guard(std::move(onDone));
    o.onComplete = [g](const engine::AudioCompletion&) { g(); };
  }
  app::playSound(key, std::move(o));
}

// The larger ratio is the smallest scale at which the level still covers the screen both ways.
// With a 320 by 480 screen and a 640 by 1200 level the ratios are 0.5 and 0.4; 0.5 gives 320 by
// 600, while 0.4 would leave the sides bare. Needs a levelRecord.
double PlayGame::wholeLevelScale() const {
  return std::max(W() / levelRecord->XMax, H() / levelRecord->YMax);
}

// The order matters: the level loader is built on the physics, and the sprite sets, particle types
// and emitter hook have to be ready before buildLevel makes the level.
PlayGame::PlayGame(const PlayVariant& v) : variant(v) {
  auto& eng = engine::Engine::get();
  // Kept so that the destructor can find this scene's scope again, if it still exists, and cancel
  // its timers.
  if (auto* s = engine::Scope::current()) scope_ = s->ref();
  // 1. Whatever the shared stashes hold last is stopped.
  app::cancelAllTimers();
  app::cancelAllTransitions();
  // 2. The root group and the initial state.
  sceneGroup = eng.display().newGroup(nullptr);
  cameraAnchorX = W() / 2;
  cameraAnchorY = H() / 4;
  level = app::globals().selectedLvl;
  // The statics outlast a visit. Without this, the first frames could take the last visit's speed
  // for the cat's.
  statics().vx = statics().vy = 0;
  // 3. and 5. The physics world with the play's settings, the modules of the visit.
  physics_ = &app::modules().require<engine::Physics>("physics");
  physics_->start();
  physics_->setScale(80);
  physics_->setGravity(0, 10);
  physics_->setIterations(16, 6);
  auto& kitModule = app::modules().require<KitModule>("loadLevels");
  // A loader already held by the module is used again.
  if (!kitModule.kit) kitModule.kit = std::make_unique<levels::LoadLevels>(*physics_);
  kit_ = kitModule.kit.get();
  gameMenu();
  pausableTimers();
  // 4. The sprite sets: the title stamp's impacts where the scene has them, then the decor's.
  if (variant.stampImpacts) {
    titleImpactSpriteSet = makeSet("Sprites/Impact.png", 67, 34, 4);
    titleImpactSpriteSet->addSequence("impact", 1, 4, 400, 0);
  }
  playBirdsSpriteSet = makeSet("Sprites/Birds.png", 20, 10, 24);
  playBirdsSpriteSet->addSequence("Birds", 1, 1, 1000, 0);
  playBirdsSpriteSet->addSequence("BirdsFly", 1, 24, 2000, 0);
  dirtSpriteSet = makeSet("Sprites/Dirt.png", 55, 45, 4);
  dirtSpriteSet->addSequence("Dirt", 1, 4, 300, 1);
  sparksSpriteSet = makeSet("Sprites/Electricity.png", 50, 51, 12);
  sparksSpriteSet->addSequence("Sparks", 1, 6, 500, 0);
  // 6. The particle types, before the cat dresses its emitter. The cat dresses it in both scenes;
  // in a scene without effects no particle type is defined, so the dressing shows nothing.
  if (variant.particles) FXLibrary.Initialize();
  // The hook is global but captures nothing of the visit, so it may stay set after the visit ends.
  levels::setCatEmitterHook([](levels::CatActor& c) {
    if (c.emitter) FXLibrary.AttachCatJump(c.emitter->name);
  });
  // 7.
  lastTapTime = eng.now();
  // 8.
  buildLevel();
  // 9. The ambient loop.
  app::stopAudio(0);
  ambientKey = level >= 13 ? "ambientsound2" : "ambientsound1";
  engine::PlayOptions o;
  o.channel = 1;
  o.loops = -1;
  o.fadeInMs = 1000;
  app::playSound(ambientKey, o);
}

// The sheets are released after leave() has removed the objects that draw from them. A set that
// this scene never made is null and is skipped.
PlayGame::~PlayGame() {
  if (!leaving) leave();
  // A direct change to the other play scene ends this visit while its scene still fades out:
  // what the visit started there must not call into it any more.
  if (auto* s = engine::Scope::resolve(scope_)) s->cancelTimers();
  for (auto* set : {&titleImpactSpriteSet, &playBirdsSpriteSet, &dirtSpriteSet, &sparksSpriteSet})
    if (*set) (*set)->sheet()->release();
}

// Later children are drawn over earlier ones: the gradient, the stage picture, then skyline and
// clouds in the order the variant asks for. Levels above 24 get just the gradient and the clouds,
// and farBackground stays null.
engine::GroupPtr PlayGame::buildSky() {
  auto& d = engine::display();
  auto sky = d.newGroup(sceneGroup.get());
  auto grad = d.newRect(sky.get(), W() / 2 - 200, H() / 2 - 300, 400, 600);
  grad->setGradient(engine::Color::rgb255(24, 148, 255), engine::Color::rgb255(235, 244, 242));
  if (level >= 1 && level <= 24) {
    auto back = d.newImage(
        sky.get(), level <= 12 ? "Sprites/BackgroundStage1.png" : "Sprites/BackgroundStage2.png", 400, 600);
    back->setPosition(W() / 2, H() / 2);
  }
  // For levels from 13 on, exactly one of the two buildClouds calls runs; which one decides
  // whether the clouds pass behind or in front of the skyline.
  if (level >= 13 && !variant.clouds.inFrontOfSkyline) buildClouds(*sky);
  if (level >= 1 && level <= 24) {
    const bool s1 = level <= 12;
    farBackground = d.newImage(sky.get(), s1 ? "Sprites/Background2.png" : "Sprites/Background3.png",
                               s1 ? 750 : 540, s1 ? 325 : 419);
    // onPlayFrame rescales the skyline, and from this reference point it grows upwards while its
    // foot stays on the screen's edge.
    farBackground->setReferencePoint(engine::RefPoint::BottomCenter);
    // On the screen's bottom edge, wherever the window's size puts it.
    const double w = W();
    d.placeByScreenEdges(farBackground, [w](engine::DisplayObject& o, const engine::ScreenEdges& e) {
      o.setPosition(w / 2, e.bottom);
    });
  }
  if (level >= 13 && variant.clouds.inFrontOfSkyline) buildClouds(*sky);
  return sky;
}

// Lays rows of clouds from scale 1 downwards in steps of 0.2, smaller clouds being fainter and
// lower. With spacing 110 and lowest scale 0.6 the rows start at 0, then 110 * 0.8 = 88, then 88 +
// 110 * 0.6 = 154.
void PlayGame::buildClouds(engine::Group& sky) {
  static const struct {
    const char* file;
    double w, h;
  } kClouds[] = {{"Sprites/Cloud1.png", 187, 50},
                 {"Sprites/Cloud2.png", 160, 42},
                 {"Sprites/Cloud3.png", 168, 48},
                 {"Sprites/Cloud4.png", 168, 48}};
  auto& rnd = engine::Engine::get().random();
  double s = 1, x = -180, rowY = 0;
  int k = 0;
  // Repeated subtraction of 0.2 can end a hair below the limit; the small allowance keeps the last
  // row.
  while (s >= variant.clouds.lowestScale - 1e-9) {
    // Fills the row a little past the right edge. With W() 320 the first row has clouds at -180
    // and 120, before the random shift, and stops at 420.
    while (x + 170 < W() + 180) {
      const auto& c = kClouds[rnd.range(1, 4) - 1];
      // One shift serves both axes, so a cloud moves along a diagonal.
      const double j = static_cast<double>(rnd.range(-30, 30));
      auto img = engine::display().newImage(&sky, c.file, c.w, c.h);
      img->setReferencePoint(engine::RefPoint::TopLeft);
      img->setScale(s);
      img->setPosition(x + j, rowY + j);
      img->name = "Cloud" + std::to_string(k);
      img->setAlpha(std::min(s, 1.0));
      clouds.push_back(img);
      x += 300 * s;
      ++k;
    }
    s -= 0.2;
    x = -static_cast<double>(rnd.range(250, 300));
    rowY += variant.clouds.spacing * s;
  }
}

// Moves an anchor only where the start lies near an edge, so the callers set the defaults first.
// With H() 480, YMax 1200, YStart 1100 and scale 0.5, 50 pixels lie below the cat, less than 360,
// and the anchor becomes 480 - 50 = 430: the level's bottom meets the screen's. The top and left
// tests come last and win.
void PlayGame::anchorsFromStart(double s) {
  const auto& c = cat();
  const double XMax = levelRecord->XMax, YMax = levelRecord->YMax;
  if ((YMax - c.YStart) * s < H() - H() / 4) cameraAnchorY = H() - (YMax - c.YStart) * s;
  if ((XMax - c.XStart) * s < W() - W() / 2) cameraAnchorX = W() - (XMax - c.XStart) * s;
  if (c.YStart * s < H() / 4) cameraAnchorY = c.YStart * s;
  if (c.XStart * s < W() / 2) cameraAnchorX = c.XStart * s;
}

// Builds the scene's layers, prepares the level's objects and starts the intro camera. Play itself
// begins in startPlay, which the end of the intro, the skip or the tutorial calls.
void PlayGame::buildLevel() {
  auto& eng = engine::Engine::get();
  auto& d = eng.display();
  // 1.
  levelRecord = kit().levels(level);
  if (!levelRecord || !levelRecord->cat) {
    app::console("playGame: level " + std::to_string(level) + " could not be built");
    // With the record null, togglePause and onPlayFrame return at once, and this visit never adds
    // its frame step or a listener.
    levelRecord.reset();
    return;
  }
  // 2. to 4.
  skyGroup = buildSky();
  menu = gameMenu().newMenu();
  // The order of insertion is the order of drawing: sky, level, menu on top.
  sceneGroup->insert(skyGroup);
  sceneGroup->insert(levelRecord);
  sceneGroup->insert(menu);
  // 5. The coins' poster burst.
  if (variant.particles) {
    auto poster = engine::particles().createEmitter("Poster", W() / 2, H() / 2, 0, false, false);
    // Inside the middle layer the emitter moves and scales with the level.
    levelRecord->mg->insert(poster);
    FXLibrary.AttachPosterExplosion("Poster");
  }
  // 6. and 7.
  frameTick = 0;
  elapsedSeconds = 0;
  score = play::kStartScore;
  menu->timer_txt->setText(std::to_string(score));
  // Nothing falls or collides during the intro; startPlay sets the physics going again.
  physics().pause();
  // 8. The whole level.
  const double s0 = wholeLevelScale();
  levelRecord->setScale(s0);
  levelRecord->setPosition(0, 0);
  // 9.
  cameraAnchorX = W() / 2;
  cameraAnchorY = H() / 4;
  anchorsFromStart(s0);
  // 10.
  playSeq(menu->UIPoster.get(), cat().name + "0");
  // 11. and 12.
  const bool hd = kit().highDensity();
  const std::string coinSeq = cat().name == "cat1"   ? "CatCoin1"
                              : cat().name == "cat3" ? "CatCoin2"
                                                     : "CatCoin3";
  for (const auto& e : levelRecord->fg->entries()) {
    if (!e.record || !e.record->type) continue;
    switch (*e.record->type) {
      // The goal may stand in either layer. The middle layer is searched second, so a goal found
      // there replaces one from the front.
      case ObjType::Dumpster:
      case ObjType::Bush5:
      case ObjType::TaxiBase: goal = e.object; break;
      case ObjType::CatCoin:
        e.record->grabbed = false;
        playSeq(e.object, coinSeq);
        coinValue = cat().name == "cat1" ? 10000 : cat().name == "cat3" ? 7500 : 5000;
        if (hd) e.object->setScale(0.5);
        break;
      default: break;
    }
  }
  int wire = 1;
  for (const auto& e : levelRecord->mg->entries()) {
    if (!e.record || !e.record->type) continue;
    switch (*e.record->type) {
      case ObjType::Light:
        if (hd) e.object->setScale(0.5);
        break;
      case ObjType::Window:
      case ObjType::Window4:
        e.object->onSprite = [this](const engine::SpriteEvent& ev) { return onWindowSprite(ev); };
        break;
      case ObjType::ElecArcUpDown:
      case ObjType::ElecArcLeftRight:
        e.object->onSprite = [this](const engine::SpriteEvent& ev) { return elecArcListener(ev); };
        e.record->counter = static_cast<int>(eng.random().range(0, 4));
        break;
      case ObjType::BeamLZ:
      case ObjType::Window8: goal = e.object; break;
      case ObjType::Electricity:
        playSeq(e.object, "Electricity" + std::to_string(wire));
        // The wires take sequences 1, 2, 3 and then 1 again.
        wire = wire == 3 ? 1 : wire + 1;
        break;
      default: break;
    }
  }
  // 13. The sound buttons follow the stored setting.
  const bool on = app::db().volume().value_or(1) == 1;
  menu->soundOn->setVisible(on);
  menu->soundOff->setVisible(!on);
  // 14. and 15.
  if (app::globals().loading) app::globals().loading->setVisible(false);
  frameToken_ = eng.addEnterFrame([this](const engine::FrameEvent&) { onPlayFrame(); });
  // 16. Level 1 helps a new player and cannot be skipped.
  const bool finger = variant.level1Help == Level1Help::FingerTutorial;
  if (level == 1) {
    auto help = d.newImage(menu.get(), "Sprites/MenuAndBtns/NeedHelp.png", 171, 93);
    help->setPosition(W() / 2, finger ? H() / 6 : H() / 2);
    needHelp_.push_back(help);
    if (!finger) {
      auto tut = d.newImage(levelRecord->mg.get(), "Sprites/MenuAndBtns/TutorialPop.png", 297, 150);
      tut->setPosition(catSprite().x() - 10, catSprite().y() - 50);
    }
  } else {
    skipToken_ = eng.input().addTouchListener([this](engine::TouchEvent& e) { return onSkipIntro(e); });
  }
  // 17. The intro camera: the whole level, the goal, then the pan to the cat.
  const double cx = catSprite().x(), cy = catSprite().y();
  // The pan lasts one millisecond per unit of distance: a goal 300 across and 400 down from the
  // cat gives 500 ms. Without a goal the distance is zero.
  auto toCat = [this, cx, cy] {
    const double gx = goal ? goal->x() : cx, gy = goal ? goal->y() : cy;
    const double dist = std::hypot(gx - cx, gy - cy);
    engine::TweenParams p;
    p.time = dist;
    p.xScale = p.yScale = 1;
    p.x = -cx + cameraAnchorX;
    p.y = -cy + cameraAnchorY;
    p.onComplete = [this](engine::DisplayObject&) {
      if (level == 1 && variant.level1Help == Level1Help::FingerTutorial) {
        fingerTutorial();
        return;
      }
      for (auto& h : needHelp_) h->removeSelf();
      needHelp_.clear();
      startPlay();
    };
    app::newTransition(levelRecord, p);
  };
  // With no goal to show, the camera goes to the cat without the opening wait.
  if (!goal) {
    toCat();
    return;
  }
  const bool beam = levels::isType(*goal, ObjType::BeamLZ);
  engine::TweenParams p;
  p.delay = 1500;
  p.time = 1500;
  p.xScale = p.yScale = 1;
  p.x = -goal->x() + W() / 2;
  // Puts the goal at 85 percent of the screen's height. With H() 480 and a goal at 1000 the level
  // goes to -592 and the goal shows at 408; a BeamLZ shows 140 higher, at 268.
  p.y = -goal->y() - (beam ? 140 : 0) + 0.85 * H();
  p.onComplete = [toCat](engine::DisplayObject&) {
    // The view rests on the goal for 1200 ms before the pan to the cat.
    app::newTimer(1200, [toCat](const engine::TimerEvent&) { toCat(); });
  };
  app::newTransition(levelRecord, p);
}

bool PlayGame::onSkipIntro(engine::TouchEvent& e) {
  if (e.phase != engine::TouchPhase::Ended || playStarted) return false;
  // The intro's tween and its waiting timer must go first, or they would pull the camera away from
  // this short pan and start a second one.
  app::cancelAllTimers();
  app::cancelAllTransitions();
  engine::TweenParams p;
  p.time = 100;
  p.xScale = p.yScale = 1;
  p.x = -catSprite().x() + cameraAnchorX;
  p.y = -catSprite().y() + cameraAnchorY;
  p.onComplete = [this](engine::DisplayObject&) { startPlay(); };
  app::newTransition(levelRecord, p);
  return false;
}

// A chain of tweens, each started by the end of the one before: the finger moves to the cat,
// presses, drags back, lifts, and after a second everything fades and play starts.
void PlayGame::fingerTutorial() {
  auto fingerSet = makeSet("Sprites/MenuAndBtns/Finger.png", 118, 169, 2);
  fingerSet->addSequence("FingerUp", 1, 1, 10, 1);
  fingerSet->addSequence("FingerDown", 2, 1, 10, 1);
  auto popSet = makeSet("Sprites/MenuAndBtns/TutPop.png", 358, 358, 3);
  popSet->addSequence("one", 1, 1, 10, 1);
  popSet->addSequence("two", 2, 1, 10, 1);
  popSet->addSequence("three", 3, 1, 10, 1);
  // 1. The picture of the three steps and the finger that shows them.
  auto pop = engine::newSprite(menu.get(), popSet);
  pop->setPosition(W() / 2, H() / 2);
  pop->setScale(0.5);
  playSeq(pop.get(), "one");
  auto hand = engine::newSprite(menu.get(), fingerSet);
  hand->setPosition(W() / 2 + 150, H() / 2 + 150);
  playSeq(hand.get(), "FingerUp");
  // 3. The finger lifts, and the tutorial fades; each sheet goes with its sprite, and play starts
  // when "NeedHelp" has gone.
  auto fadeAway = [this, pop, hand](engine::DisplayObject&) {
    playSeq(hand.get(), "FingerUp");
    playSeq(pop.get(), "three");
    app::newTimer(1000, [this, pop, hand](const engine::TimerEvent&) {
      auto fade = [](std::function<void(engine::DisplayObject&)> done) {
        engine::TweenParams p;
        p.time = 200;
        p.alpha = 0;
        p.onComplete = std::move(done);
        return p;
      };
      app::newTransition(hand, fade([](engine::DisplayObject& o) {
                           // The sheet is let go when the sprite has faded out, not earlier, since
                           // it is drawn until then.
                           if (auto* s = asSprite(&o)) s->set()->sheet()->release();
                         }));
      app::newTransition(pop, fade([](engine::DisplayObject& o) {
                           if (auto* s = asSprite(&o)) s->set()->sheet()->release();
                         }));
      for (auto& h : needHelp_)
        app::newTransition(h, fade([this](engine::DisplayObject& o) {
                             o.removeSelf();
                             needHelp_.clear();
                             startPlay();
                           }));
      // With no help picture there is no fade whose end would start play, so it starts here.
      if (needHelp_.empty()) startPlay();
    });
  };
  // 2. The finger presses on the cat, then drags back to aim.
  engine::TweenParams press;
  press.time = 1250;
  press.x = W() / 2 + 5;
  press.y = H() / 2 + 45;
  press.onComplete = [this, pop, fadeAway](engine::DisplayObject& h) {
    playSeq(&h, "FingerDown");
    playSeq(pop.get(), "two");
    engine::TweenParams drag;
    // The pressed finger rests for half a second before the drag begins.
    drag.delay = 500;
    drag.time = 1250;
    drag.x = W() / 2 - 120;
    drag.y = H() / 2 - 50;
    drag.onComplete = fadeAway;
    app::newTransition(h.shared_from_this(), drag);
  };
  app::newTransition(hand, press);
}

// Several paths can lead here, so the flag lets just the first call through. The buttons, the
// level and the cat get their handlers here, which is why they do not react during the intro.
void PlayGame::startPlay() {
  if (playStarted) return;
  playStarted = true;
  app::console(std::string(variant.scene) + ": level " + std::to_string(level) + " in play");
  auto& eng = engine::Engine::get();
  // 1.
  if (skipToken_.id) {
    eng.input().removeTouchListener(skipToken_);
    skipToken_ = {};
  }
  // 2. to 5.
  menu->restart->onTouch = [this](engine::TouchEvent& e) { return onRestartButton(e); };
  menu->exit->onTouch = [this](engine::TouchEvent& e) { return onSceneButton(e); };
  if (variant.keyPause)
    keyToken_ = eng.input().addKeyListener([this](const engine::KeyEvent& e) { return onGameKey(e); });
  catSprite().onCollision = [this](const engine::CollisionEvent& e) { return onCatCollision(e); };
  catSprite().onPreCollision = [this](engine::PreCollisionEvent& e) { catPreCollision(e); };
  levelRecord->onTouch = [this](engine::TouchEvent& e) { return onLevelTouch(e); };
  wheelToken_ = eng.input().addWheelListener([this](const engine::WheelEvent& e) { return onLevelWheel(e); });
  // 6. and 7. The scenery that answers the finger; the taxi's bob.
  auto scenery = [this](engine::TouchEvent& e) { return onSceneryTouch(e); };
  for (const auto& e : levelRecord->fg->entries()) {
    if (!e.record || !e.record->type) continue;
    switch (*e.record->type) {
      case ObjType::Bush1:
      case ObjType::Bush2:
      case ObjType::Bush3:
      case ObjType::Bush4:
      case ObjType::Bush5:
      case ObjType::Tree:
      case ObjType::Tree2: e.object->onTouch = scenery; break;
      case ObjType::TaxiMain:
        // Noted before the bob begins to move the taxi, so it is the resting height.
        e.record->startY = e.object->y();
        bobTaxi(e.object->shared_from_this(), 1);
        break;
      default: break;
    }
  }
  for (const auto& e : levelRecord->mg->entries()) {
    if (!e.record || !e.record->type) continue;
    switch (*e.record->type) {
      case ObjType::Light:
      case ObjType::Bush1:
      case ObjType::Bush2:
      case ObjType::Bush3:
      case ObjType::Bush4:
      case ObjType::WireAcross:
      case ObjType::WireUp:
      case ObjType::TransBox:
      case ObjType::SatDish:
      case ObjType::SatDish2:
      case ObjType::Ivy:
      case ObjType::Awning1:
      case ObjType::Awning3:
      case ObjType::Awning4: e.object->onTouch = scenery; break;
      default: break;
    }
  }
  // 8. and 9.
  menu->timer_txt->setVisible(true);
  menu->txtbg->setVisible(true);
  // Last, so the first contacts already find the cat's collision handlers in place.
  physics().start();
}

// Registers both scenes with the same code; the module captured by reference is static and
// outlives the scene manager's callbacks.
void registerPlayGame(engine::SceneManager& scenes) {
  for (const PlayVariant* v : {&kPlayGameVariant, &kPlayGameCompareVariant}) {
    PlayModule& mod = playModule(v->scene);
    engine::SceneModule m;
    m.create = [&mod](const engine::SceneParams&) -> engine::GroupPtr {
      // A visit of either play scene ends before the next one loads the modules they share.
      playModule(kPlayGameScene).visit.reset();
      playModule(kPlayGameCompareScene).visit.reset();
      // Made after both old visits are dropped: their destructors give up the shared modules, and
      // would otherwise take them from the new visit.
      auto pg = std::make_shared<PlayGame>(mod.variant);
      mod.visit = pg;
      gLatest = pg;
      // The visit ends with its scene, however the scene goes.
      if (auto* scope = engine::Scope::current())
        scope->onEnd([&mod, w = std::weak_ptr<PlayGame>(pg)] {
          // The scope can end after a newer visit has begun, so the visit is dropped only if it is
          // still the module's own. The weak handle keeps the scope from holding it alive.
          if (auto p = w.lock(); p && p == mod.visit) mod.visit.reset();
        });
      return pg->sceneGroup;
    };
    m.clean = [&mod] {
      // Dropped before the test below, so that currentPlayGame() finds a visit only if another one
      // is in progress.
      mod.visit.reset();
      // The physics is stopped unless the other play scene has already taken it over.
      if (!currentPlayGame())
        if (auto* ph = app::modules().loaded<engine::Physics>("physics")) ph->stop();
    };
    // The level is read when the list is asked for, not at registration.
    m.images = [] { return playImages(app::globals().selectedLvl); };
    scenes.registerModule(v->scene, std::move(m));
  }
}

}  // namespace game
