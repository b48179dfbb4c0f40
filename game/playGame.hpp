#pragma once
// The play scenes "playGame" and "playGameCompare": one level played from the intro camera
// through aiming, launch and the contact rule of every object kind to a win or a loss, with the
// statistics that follow, the pause, the level resets and the way out. The two scenes are this
// one class; what sets them apart is their PlayVariant record (playVariant.hpp).
//
// One PlayGame object per visit owns the scene's state; every operation is a member function.
// The scene manager's module `new` makes it and `clean` forgets it; everything it starts (plain
// timers and tweens, frame, key and touch listeners) is recorded in the scene's scope and ends
// with the scene, and its pausable timers and tweens are cancelled when it is left. Each scene
// has its own module values (PlayGameStatics) and its own visit, so the two never share them.
//
// The source is split by concern: playGameSetup.cpp (construction, sky, level set-up, intro),
// playGameFrame.cpp (per-frame update, camera, score clock), playGameAim.cpp (touches, aim,
// launch, preview, pan and pinch), playGameContacts.cpp (falls, perches, reactions),
// playGameEnds.cpp (lose, win, statistics), playGamePause.cpp (pause, resets, leaving) and
// playGameDecor.cpp (scenery touches and decor effects).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/sprite/Sprite.hpp"
#include "game/gameMenu.hpp"
#include "game/pausableTimers.hpp"
#include "game/playVariant.hpp"
#include "levels/Kit.hpp"

namespace engine {
class SceneManager;
}

namespace game {

// Timing and rule constants of the play.
namespace play {
inline constexpr int kStartScore = 10000;
inline constexpr int kScorePerFrame = 3;
inline constexpr int kFramesPerSecond = 31;  // frameTick above 30 makes a second
inline constexpr double kDoubleTapMs = 250;
inline constexpr double kTapMove = 10;
inline constexpr double kAimMargin = 8;
inline constexpr double kFullStrength = 20;
inline constexpr double kSplatFall = 400;
inline constexpr int kPreviewPeriod = 25;
inline constexpr int kPreviewStart = 20;
inline constexpr double kLaunchDelayMs = 50;
inline constexpr double kLaunchPerchMs = 400;
inline constexpr double kLaunchLockMs = 500;
inline constexpr double kAutoRestartMs = 1750;
inline constexpr double kCatBottom = 15;
inline constexpr double kPinchMinOverWhole = 0.03;  // the closest zoom out: the whole level + 0.03
inline constexpr double kWheelZoomPerNotch = 1.1;
}  // namespace play

// Surface offset and snap of a perch type (nothing for types that are no perch).
struct PerchSpec {
  double offset;
  double snapMs;
  bool movesX;
};
std::optional<PerchSpec> perchSpec(levels::ObjType t);
// Impulse offset below the cat's centre by cat name ("cat1" 2.5, "cat2" 4.5, "cat3" 5.5).
double catImpulseOffset(const std::string& catName);
// The jump sequence for a launch angle in degrees (-180 to 180).
const char* jumpSequenceFor(double thetaDeg);

// Values of a scene module that outlive a visit, one set per play scene.
struct PlayGameStatics {
  double vx = 0, vy = 0;  // the cat's last read velocity
  double top = 0;         // surface offset of the perch snapped to last
  int windNum = 1;        // which wind sound a gust played last
  engine::TweenHandle bounceTransition;
};
PlayGameStatics& playStatics(const char* scene = kPlayGameScene);

// The level kit as a loadable module: made on first need by the play scene, destroyed by
// unloading "loadLevels".
struct KitModule {
  std::unique_ptr<levels::LoadLevels> kit;
};

class PlayGame {
 public:
  explicit PlayGame(const PlayVariant& variant);
  ~PlayGame();
  PlayGame(const PlayGame&) = delete;
  PlayGame& operator=(const PlayGame&) = delete;

  // What this scene does differently, and its module values.
  const PlayVariant& variant;
  PlayGameStatics& statics() const { return playStatics(variant.scene); }

  // ---- scene state ----
  engine::GroupPtr sceneGroup;
  levels::LevelRecordPtr levelRecord;
  engine::GroupPtr skyGroup;
  MenuGroupPtr menu;
  bool inputFrozen = false;
  bool levelOver = false;
  bool loseStarted = false;
  engine::DisplayObject* goal = nullptr;
  int score = 0;
  int coinValue = 5000;
  int postersCollected = 0;
  int jumpCount = 0;
  int elapsedSeconds = 0;
  int frameTick = 0;
  std::weak_ptr<engine::DisplayObject> perch;
  std::weak_ptr<engine::DisplayObject> launchPerch;
  PausableTimerPtr animLock;
  // A rising window-washer platform carries the cat up with it; a fling ends that carry.
  PausableTransitionPtr catRide;
  // The snaps onto perches in progress: a launch completes them before the cat leaves.
  std::vector<engine::TweenHandle> snaps;
  bool inVent = false;
  std::vector<std::weak_ptr<engine::DisplayObject>> openWindows;
  std::weak_ptr<engine::DisplayObject> lastWindow;
  levels::VanPtr van;
  WinScreenPtr winScreen;
  engine::GroupPtr highScoreBadge;
  std::shared_ptr<engine::Image> farBackground;
  std::vector<std::shared_ptr<engine::Image>> clouds;  // "Cloud0", "Cloud1", ... of the sky
  double cameraAnchorX = 0, cameraAnchorY = 0;
  double aimOffsetX = 0, aimOffsetY = 0;
  int trajectoryTick = play::kPreviewStart;
  double lastTapTime = 0;
  int lastGrunt = 1, lastBounce = 1;
  bool gruntPlaying = false, birdSoundPlaying = false, splatSoundPlaying = false;
  bool birdsFlying = false, leavesFalling = false;
  std::string ambientKey = "ambientsound1";
  app::TimerStash sceneTimerStash;
  app::TransitionStash sceneTransitionStash;
  engine::SpriteSetPtr titleImpactSpriteSet, playBirdsSpriteSet, dirtSpriteSet, sparksSpriteSet;
  // The impact sprites around the landed title stamp, until their 450 ms are over.
  std::vector<engine::SpritePtr> stampImpacts;
  // The aiming touch (none while no aim runs).
  std::optional<int> id;
  // Pan and pinch, beside the record's own fields.
  double panX0 = 0, panY0 = 0;
  std::optional<double> pinchDistance;
  double xScaleOriginal = 1, yScaleOriginal = 1;
  // A button of this scene has started leaving it: every handler returns at once.
  bool leaving = false;
  // A level reset runs, from its start until the flash has cleared.
  bool resetting = false;
  bool playStarted = false;
  int level = 0;

  // ---- facilities of the visit ----
  engine::Physics& physics() { return *physics_; }
  levels::LoadLevels& kit() { return *kit_; }
  levels::CatActor& cat() { return *levelRecord->cat; }
  engine::Sprite& catSprite() { return *levelRecord->cat->sprite; }
  engine::Body* catBody() { return engine::bodyOf(*levelRecord->cat->sprite); }
  double W() const { return app::globals().contentW; }
  double H() const { return app::globals().contentH; }
  double scale() const { return levelRecord->xScale(); }
  double wholeLevelScale() const;

  // ---- construction and intro ----
  engine::GroupPtr buildSky();
  void buildLevel();
  bool onSkipIntro(engine::TouchEvent& e);
  void fingerTutorial();
  void startPlay();
  void anchorsFromStart(double s);

  // ---- frame ----
  void onPlayFrame();

  // ---- aim, launch, pan ----
  bool onLevelTouch(engine::TouchEvent& e);
  // The mouse wheel zooms the level about the pointer as a pinch would, and does nothing else.
  bool onLevelWheel(const engine::WheelEvent& e);
  double zoomMin() const { return wholeLevelScale() + play::kPinchMinOverWhole; }
  void launchCat(const engine::TouchEvent& e);
  void startAnimLock(double ms);
  void trajectoryPreviewStep();
  bool onTrajectoryArrowCollision(engine::DisplayObject& arrow, const engine::CollisionEvent& e);
  void clampRecord();

  // ---- contacts and reactions ----
  bool onCatCollision(const engine::CollisionEvent& e);
  void catPreCollision(engine::PreCollisionEvent& e);
  void countLose(app::LevelColumn column, const std::string& achievement);
  bool react(engine::DisplayObject& other, levels::ObjType t, double fall);
  bool electrocute();
  bool fallOffLevel();
  // A cat that has slipped through a gap between the borders meets the border of the side it
  // left by, once, as if it had touched it.
  void meetBorderBeyond();
  bool onWindowSprite(const engine::SpriteEvent& e);
  bool elecArcListener(const engine::SpriteEvent& e);
  bool animalControlCatch();
  void flockReaction(engine::DisplayObject& flock);
  void splat();

  // ---- lose and win ----
  void loseSequence();
  bool winSequence();
  void recordWin();
  void checkProgressAchievements();
  // The identifiers of the progress achievements whose test holds, in the order of the tests.
  std::vector<std::string> progressAchievementsEarned() const;

  // ---- pause, resets, leaving ----
  void togglePause();
  bool onGameKey(const engine::KeyEvent& e);
  void autoRestart();
  bool onRestartButton(engine::TouchEvent& e);
  void closeOpenWindows();
  bool onSceneButton(engine::TouchEvent& e);
  void leave();  // the clean-up part of leaving, without the scene change
  void resetLevel(bool automatic);
  void setLevelBack();

  // ---- scenery and decor ----
  bool onSceneryTouch(engine::TouchEvent& e);
  void dropLeaves(double x, double y, double fall = 70);
  void flushBirds(double x, double y);
  void playGrunt();
  void bobTaxi(const std::shared_ptr<engine::DisplayObject>& obj, double step);

  // ---- helpers ----
  // Plays a sound of the bank; the completion runs only while this visit lives.
  void sound(const std::string& key, int loops = 0, std::function<void()> onDone = {});
  // A callback that does nothing once this visit is gone.
  std::function<void()> guard(std::function<void()> fn);
  engine::ListenerToken frameToken() const { return frameToken_; }
  bool keyRegistered() const { return keyToken_.id != 0; }
  bool skipRegistered() const { return skipToken_.id != 0; }

 private:
  friend struct PlayGameAccess;
  void buildClouds(engine::Group& sky);
  // An awning's squash and a dish's wobble, each step a tween in the decor stash.
  void squash(engine::DisplayObject& awning, const Squash& sq);
  void wobble(engine::DisplayObject& dish, const Wobble& w);
  void removeStampImpacts();
  void aimStart(engine::TouchEvent& e);
  void arrowUpdate(const engine::TouchEvent& e);
  void recordTouch(const engine::TouchEvent& e);
  bool buttonBehaviour(MenuButton& b, engine::TouchEvent& e);  // true when it acts
  void winScreenSteps(bool newHighScore, int posters);
  void countUp(int k, int posters);

  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  // The scope of the scene this visit was built in.
  engine::Scope::Ref scope_;
  engine::Physics* physics_ = nullptr;
  levels::LoadLevels* kit_ = nullptr;
  engine::ListenerToken frameToken_, keyToken_, skipToken_, wheelToken_;
  std::vector<std::shared_ptr<engine::DisplayObject>> needHelp_;
};

// Registers both play scenes, "playGame" and "playGameCompare", with the scene manager (module
// `new` and `clean` of each).
void registerPlayGame(engine::SceneManager& scenes);
// The visit of a play scene made last and still in progress (null when neither is shown).
PlayGame* currentPlayGame();

}  // namespace game
