// Pause and resume, the two level resets behind the white flash, closing the cat-lady windows,
// and leaving the scene with its full clean-up.

#include "engine/particles/Particles.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/FXLibrary.hpp"
#include "game/playGame.hpp"

namespace game {

using engine::TweenParams;
using levels::ObjType;

namespace {
// Gives null for an object that is no sprite, and for a null pointer, so each caller tests the
// result first.
engine::Sprite* asSprite(engine::DisplayObject* o) { return dynamic_cast<engine::Sprite*>(o); }

// An entry can come without a record, so the record is tested before its type is asked.
bool isArc(const levels::LayerGroup::Entry& e) {
  return e.record && (e.record->is(ObjType::ElecArcUpDown) || e.record->is(ObjType::ElecArcLeftRight));
}
}  // namespace

// The two directions are not symmetrical. A pause freezes the game at once and then fades the
// overlay in; a resume fades the overlay out first, and the end of that fade sets the game going
// again. So paused stays true through the whole fade-out, and a toggle made while the overlay is
// still moving does nothing.
void PlayGame::togglePause() {
  // A reset ends in play with the overlay hidden: a pause asked for meanwhile would be shown
  // over a running game.
  if (!levelRecord || leaving || resetting) return;
  auto& m = *menu;
  auto& pt = pausableTimers();
  if (!m.paused) {
    m.paused = true;
    for (const auto& e : levelRecord->mg->entries())
      if (isArc(e))
        if (auto* s = asSprite(e.object)) s->pause();
    // The physics is not paused here: onPlayFrame does it on each frame while this flag is set,
    // and the same flag holds the score clock and the camera follow.
    inputFrozen = true;
    // Once the level is over the cat and the pausable timers are left running. The resume makes
    // the same test, so it restarts what was stopped here.
    if (!levelOver) {
      catSprite().pause();
      pt.pauseAllTimers();
      pt.pauseAllTransitions();
      // Of the open windows just the last in the list is stopped. The handle is weak, so the
      // window may go away during the pause without being kept alive.
      if (!openWindows.empty()) {
        lastWindow = openWindows.back();
        if (auto w = lastWindow.lock())
          if (auto* s = asSprite(w.get())) s->pause();
      }
    }
    if (!m.moving) {
      m.moving = true;
      m.pauseGroup->toFront();
      TweenParams p;
      p.time = 250;
      p.alpha = 1;
      p.onComplete = [this](engine::DisplayObject&) {
        menu->moving = false;
        app::console(std::string(variant.scene) + ": paused");
      };
      // This fade goes through app::newTransition and not through pausableTimers(), whose
      // transitions have just been paused.
      app::newTransition(m.pauseGroup, p);
    }
  } else if (!m.moving) {
    m.moving = true;
    if (!levelOver) {
      // The anchors follow the cat, in level units.
      const double cx = catSprite().x(), cy = catSprite().y();
      const double XMax = levelRecord->XMax, YMax = levelRecord->YMax;
      // Close to the bottom or right edge the anchor shifts so that the view ends at the level's
      // edge. With H() 480, YMax 1000 and cy 800, 200 units lie below the cat, less than 360, so
      // the anchor becomes 480 - 200 = 280. At scale 1 the level then sits at -800 + 280 = -520,
      // which is 480 - 1000.
      if (YMax - cy < H() - H() / 4) cameraAnchorY = H() - (YMax - cy);
      if (XMax - cx < W() - W() / 2) cameraAnchorX = W() - (XMax - cx);
      // The top and left tests come last, so they win where the cat is near both opposite edges of
      // a small level.
      if (cy < H() / 4) cameraAnchorY = cy;
      if (cx < W() / 2) cameraAnchorX = cx;
    }
    TweenParams p;
    p.time = 250;
    p.alpha = 0;
    p.onComplete = [this](engine::DisplayObject&) {
      menu->moving = false;
      // The flag is cleared when the overlay has gone; before that, onPlayFrame would go on
      // pausing the physics.
      inputFrozen = false;
      menu->paused = false;
      app::console(std::string(variant.scene) + ": resumed");
      for (const auto& e : levelRecord->mg->entries())
        if (isArc(e))
          if (auto* s = asSprite(e.object)) s->play();
      if (!levelOver) {
        catSprite().play();
        pausableTimers().resumeAllTimers();
        pausableTimers().resumeAllTransitions();
        if (auto w = lastWindow.lock())
          if (auto* s = asSprite(w.get())) s->play();
        // While inVent is set the resume leaves the physics paused.
        if (!inVent) physics().start();
      }
    };
    app::newTransition(m.pauseGroup, p);
  }
}

// Both phases of the menu and back keys return true, though just the release toggles. Once the
// scene is being left they still return true, without any effect.
bool PlayGame::onGameKey(const engine::KeyEvent& e) {
  if (e.name != "menu" && e.name != "back") return false;
  if (leaving) return true;
  // A press and its release are one toggle, made on the release.
  if (e.phase == engine::KeyPhase::Up) togglePause();
  return true;
}

// Shared by the reset and by leave(). The list holds weak handles, so a window that no longer
// exists is passed over.
void PlayGame::closeOpenWindows() {
  for (auto& w : openWindows) {
    auto win = w.lock();
    if (!win) continue;
    auto* rec = levels::placedOf(*win);
    if (rec && rec->type)
      if (auto* s = asSprite(win.get())) {
        // The closed look is the sequence that bears the name of the window's own type.
        s->prepare(std::string(levels::toString(*rec->type)));
        s->play();
      }
    // Cleared for each window that has a record, even if it has no type or is no sprite.
    if (rec) rec->hit = false;
  }
  openWindows.clear();
}

void PlayGame::autoRestart() {
  if (!leaving) resetLevel(true);
}

// Turns the touch phases into one press. It returns true for a single event: an Ended inside the
// button after a Began on it. Sliding off brings the scale back to 1 and a release there returns
// false; sliding back in shrinks the button again.
bool PlayGame::buttonBehaviour(MenuButton& b, engine::TouchEvent& e) {
  auto& in = engine::Engine::get().input();
  const bool inside = app::ptInsideOnScreen(b, e.x, e.y);
  if (e.phase == engine::TouchPhase::Began) {
    b.setScale(0.95);
    b.active = true;
    // The focus keeps this finger's later events coming to the button after it slides off; without
    // it the button could stay shrunk.
    in.setFocus(&b, e.id);
    return false;
  }
  if (e.phase == engine::TouchPhase::Moved && b.active) {
    b.setScale(inside ? 0.95 : 1);
    return false;
  }
  b.setScale(1);
  in.setFocus(nullptr, e.id);
  if (e.phase == engine::TouchPhase::Ended && b.active) {
    b.active = false;
    return inside;
  }
  return false;
}

bool PlayGame::onRestartButton(engine::TouchEvent& e) {
  if (leaving || !menu) return true;
  if (buttonBehaviour(*menu->restart, e)) {
    sound("button");
    resetLevel(false);
  }
  return true;
}

// The clean-up runs at once, then the flash turns white in 250 ms, setLevelBack works behind it,
// and it clears in another 250 ms. Play goes on after a 500 ms timer, so about one second passes
// from the call to a moving cat. The automatic and the button's reset differ in when the ambient
// sound restarts and when the van is removed.
void PlayGame::resetLevel(bool automatic) {
  auto& eng = engine::Engine::get();
  // Stays true until the flash has cleared, and togglePause refuses to act meanwhile.
  resetting = true;
  // 1. and 2.
  if (highScoreBadge) {
    highScoreBadge->removeSelf();
    highScoreBadge.reset();
  }
  inVent = false;
  lastTapTime = eng.now();
  physics().pause();
  auto restartAmbient = [this] {
    // The stop has to come before the new loop is started, or it could silence that loop too.
    app::stopAudio(0);
    engine::PlayOptions o;
    o.channel = 1;
    o.loops = -1;
    o.fadeInMs = 1000;
    app::playSound(ambientKey, o);
  };
  if (automatic) restartAmbient();
  // 3. and 4.
  if (variant.particles) {
    auto& P = engine::particles();
    // The emitters are named Win0 to Win3; one that does not exist is skipped.
    for (int k = 0; k < 4; ++k) {
      const std::string name = "Win" + std::to_string(k);
      if (P.emitter(name)) {
        P.stop(name);
        P.deleteEmitter(name);
      }
    }
  }
  gameMenu().cleanWin();
  if (winScreen) {
    winScreen->removeSelf();
    winScreen.reset();
  }
  // 5. The restart button holds every touch, the mouse and each finger, until the reset ends;
  // an aim, pan or pinch under way is cancelled.
  menu->restart->onTouch = nullptr;
  // The button's handler has just been cleared, so the touches it now holds start nothing. Both
  // handler and focus are given back when the flash has cleared.
  eng.input().setFocusOfAllTouches(menu->restart.get());
  // 6. and 7.
  postersCollected = 0;
  jumpCount = 0;
  if (auto* s = menu->UIPoster.get()) {
    // The sequence is the cat's name followed by 0, so "cat10" for cat1.
    s->prepare(cat().name + "0");
    s->play();
  }
  // These calls must precede the flash: its tweens and the closing timer are made through the same
  // app functions and would be cancelled with the rest.
  app::cancelAllTimers();
  app::cancelAllTransitions();
  pausableTimers().cancelAllTimers();
  pausableTimers().cancelAllTransitions();
  animLock.reset();
  // 8. The windows close, and any aim ends.
  closeOpenWindows();
  if (id) {
    eng.input().setFocus(nullptr, *id);
    id.reset();
  }
  cat().arrow->setVisible(false);
  cat().readyToJump = false;
  // 9. The flash.
  auto flash = menu->flash;
  flash->setVisible(true);
  TweenParams white;
  white.time = 250;
  white.alpha = 1;
  white.onComplete = [this, automatic, restartAmbient](engine::DisplayObject& fl) {
    // Runs at full white, so the jump of the cat, camera and scenery to their starts is not seen.
    setLevelBack();
    TweenParams clear;
    clear.time = 250;
    clear.alpha = 0;
    clear.onComplete = [this, automatic, restartAmbient](engine::DisplayObject& f2) {
      f2.setVisible(false);
      // setLevelBack has merely hidden the van; here it is removed. The button's reset does this
      // as soon as the flash clears, the automatic one 500 ms later.
      auto releaseVan = [this] {
        kit().cleanAC();
        if (van) {
          van->removeSelf();
          van.reset();
        }
      };
      // Play goes on, unless the player has paused since the flash cleared: then the resume does.
      auto goOn = [this] {
        // Cleared even when the game is paused, because the resume reads it to decide whether the
        // cat, the timers and the physics start again.
        levelOver = false;
        if (menu->paused) return;
        inputFrozen = false;
        physics().start();
      };
      if (automatic) {
        loseStarted = false;
        app::newTimer(500, [this, releaseVan, goOn](const engine::TimerEvent&) {
          if (leaving) return;
          releaseVan();
          goOn();
        });
      } else {
        elapsedSeconds = 0;
        frameTick = 0;
        score = play::kStartScore;
        menu->timer_txt->setText(std::to_string(score));
        loseStarted = false;
        releaseVan();
        restartAmbient();
        app::newTimer(500, [this, goOn](const engine::TimerEvent&) {
          if (!leaving) goOn();
        });
      }
      menu->restart->onTouch = [this](engine::TouchEvent& e) { return onRestartButton(e); };
      engine::Engine::get().input().setFocusOfAllTouches(nullptr);
      // From here a pause is accepted again although the 500 ms timer is still to fire; goOn tests
      // menu->paused for that case.
      resetting = false;
    };
    app::newTransition(fl.shared_from_this(), clear);
  };
  app::newTransition(flash, white);
}

// Puts the existing objects back to their starting state instead of building the level again, so
// whatever play changes on an object and a new try needs fresh has to be undone here.
void PlayGame::setLevelBack() {
  const bool hd = kit().highDensity();
  // 1. The cat at its start.
  auto& c = cat();
  auto& spr = catSprite();
  spr.setVisible(true);
  if (c.shadow) c.shadow->setVisible(true);
  c.arrow->setVisible(false);
  if (c.impact) c.impact->setVisible(false);
  spr.setAlpha(1);
  spr.prepare("standing");
  spr.play();
  c.readyToJump = false;
  c.animate = false;
  spr.setScale(hd ? 0.5 : 1);
  spr.setRotation(0);
  spr.setPosition(c.XStart, c.YStart);
  if (auto* b = catBody()) {
    // Moving the sprite does not stop its body; without this the cat would carry its old motion
    // into the new try.
    b->setLinearVelocity(0, 0);
    b->setAngularVelocity(0);
  }
  // Read after the move to the start, so it holds YStart and not the height of the last leap.
  c.jumpHeight = spr.y();
  // 2. The camera at the present zoom.
  const double s = scale();
  // The defaults are set first, since anchorsFromStart changes an anchor only where the start lies
  // near an edge.
  cameraAnchorX = W() / 2;
  cameraAnchorY = H() / 4;
  anchorsFromStart(s);
  // Places the cat at the anchor on the screen. With y 900, scale 0.5 and anchor 120 the level
  // goes to -450 + 120 = -330, and the cat shows at 450 - 330 = 120.
  levelRecord->setY(-spr.y() * s + cameraAnchorY);
  levelRecord->setX(-spr.x() * s + cameraAnchorX);
  // 3. and 4. The menu and the score clock.
  menu->tumbix->setVisible(false);
  menu->tumbix->setScale(3.5);
  menu->tumbix->setRotation(0);
  menu->pauseGroup->setAlpha(0);
  // The reset cancelled any running overlay fade together with its onComplete, so moving and
  // paused are cleared by hand; a moving left true would block the resume.
  menu->moving = false;
  menu->paused = false;
  elapsedSeconds = 0;
  frameTick = 0;
  score = play::kStartScore;
  menu->timer_txt->setText(std::to_string(score));
  menu->timer_txt->setVisible(true);
  menu->txtbg->setVisible(true);
  menu->UIPoster->setVisible(true);
  // 5. The middle layer.
  for (const auto& e : levelRecord->mg->entries()) {
    if (!e.record || !e.record->type) continue;
    auto* o = e.object;
    auto* body = engine::bodyOf(*o);
    const ObjType t = *e.record->type;
    auto toStart = [&] {
      // An object without both recorded start coordinates stays where it is.
      if (e.record->xStart && e.record->yStart) o->setPosition(*e.record->xStart, *e.record->yStart);
    };
    switch (t) {
      case ObjType::ElecArcUpDown:
      case ObjType::ElecArcLeftRight:
        if (auto* s2 = asSprite(o)) s2->play();
        break;
      case ObjType::DumpsterLid:
        if (auto* s2 = asSprite(o)) {
          s2->prepare("DumpsterLid");
          s2->play();
        }
        break;
      case ObjType::Ledge:
      case ObjType::Light:
      case ObjType::SecurityCamera:
      case ObjType::WindowWash:
      case ObjType::Beam:
        // A sensor reports contacts but lets bodies through, so clearing it makes the object solid
        // again.
        if (body) body->setSensor(false);
        e.record->sensorBool = false;
        if (t == ObjType::WindowWash) {
          toStart();
          e.record->fallen = false;
        }
        break;
      case ObjType::BeamLZ: toStart(); break;
      default: break;
    }
    // Birds are named apart because they go back whether or not they have a dynamic body; other
    // types need one.
    if (t == ObjType::Birds || (body && body->type() == engine::BodyType::Dynamic)) {
      if (body) body->setLinearVelocity(0, 0);
      toStart();
      o->setRotation(0);
      if (t == ObjType::Birds)
        if (auto* s2 = asSprite(o)) {
          s2->prepare("Birds");
          s2->play();
        }
    }
  }
  // 6. The front layer.
  for (const auto& e : levelRecord->fg->entries()) {
    if (!e.record || !e.record->type) continue;
    if (e.record->is(ObjType::Tree) || e.record->is(ObjType::Tree2)) {
      if (auto* b = engine::bodyOf(*e.object)) b->setSensor(false);
      e.record->sensorBool = false;
    } else if (e.record->is(ObjType::CatCoin)) {
      e.record->grabbed = false;
      e.object->setScale(hd ? 0.5 : 1);
      e.object->setVisible(true);
    }
  }
  // 7.
  if (van) van->setVisible(false);
}

bool PlayGame::onSceneButton(engine::TouchEvent& e) {
  if (leaving) return true;
  auto* b = dynamic_cast<MenuButton*>(e.target);
  if (!b || !buttonBehaviour(*b, e)) return true;
  sound("button");
  // A button that names no scene only sounds.
  if (b->scene.empty()) return true;
  // Set before anything else happens, so a second press during the 100 ms wait is ignored.
  leaving = true;
  auto& g = app::globals();
  // The level is raised before the target is chosen. From level 36, changeLevel makes it 37 and
  // the target becomes showCredits; levelSelectTransition keeps its own name at any level.
  if (b->scene == "changeLevel") ++g.selectedLvl;
  const std::string target = b->scene == "levelSelectTransition" ? b->scene
                             : g.selectedLvl == 37               ? std::string("showCredits")
                                                                 : b->scene;
  // The target is copied before this call, which lets go of the menu and its buttons. The timer
  // below must be made after it, since leave() cancels all timers; it captures no part of the
  // visit.
  leave();
  app::newTimer(100, [target](const engine::TimerEvent&) {
    app::stopAudio(0);
    if (auto* sm = app::globals().scenes.get()) sm->gotoScene(target, engine::Effect::Fade);
  });
  return true;
}

// Runs once per visit, either from a scene button or from the destructor, which skips it when
// leaving is already set. Things are stopped first, then removed, and the modules are given up
// last.
void PlayGame::leave() {
  leaving = true;
  auto* eng = engine::Engine::instance();
  // Timers and tweens of this visit, the shared and decor stashes' last handles included.
  app::cancelAllTimers();
  app::cancelAllTransitions();
  app::cancelAllTimers(sceneTimerStash);
  app::cancelAllTransitions(sceneTransitionStash);
  pausableTimers().cancelAllTimers();
  pausableTimers().cancelAllTransitions();
  animLock.reset();
  // Must come while the level's objects still exist, since their records are changed.
  closeOpenWindows();
  removeStampImpacts();
  if (highScoreBadge) {
    highScoreBadge->removeSelf();
    highScoreBadge.reset();
  }
  if (eng) {
    // An id of zero means the listener was never added: level 1 has no skip listener, for
    // instance, and a scene without keyPause has no key listener.
    if (frameToken_.id) eng->removeEnterFrame(frameToken_);
    if (keyToken_.id) eng->input().removeKeyListener(keyToken_);
    if (skipToken_.id) eng->input().removeTouchListener(skipToken_);
    if (wheelToken_.id) eng->input().removeWheelListener(wheelToken_);
    if (id) eng->input().setFocus(nullptr, *id);
    engine::cancelTween(statics().bounceTransition);
    engine::particles().cleanUp();
  }
  frameToken_ = keyToken_ = skipToken_ = wheelToken_ = {};
  id.reset();
  if (variant.particles) FXLibrary.CleanUp();
  // The modules may already be gone when the whole game shuts down.
  if (auto* km = app::modules().loaded<KitModule>("loadLevels"); km && km->kit) {
    km->kit->cleanAC();
    km->kit->cleanLevel();
  }
  if (auto* gm = app::modules().loaded<GameMenuModule>(kGameMenuModule)) {
    gm->cleanMenu();
    gm->cleanWin();
  }
  // The list holds its own shared handles, so each object lives through its removal. Some may
  // already have been removed by the clean-ups above, hence the isRemoved test.
  for (engine::DisplayPtr o :
       {engine::DisplayPtr(van), engine::DisplayPtr(winScreen), engine::DisplayPtr(skyGroup),
        engine::DisplayPtr(levelRecord), engine::DisplayPtr(menu)})
    if (o && !o->isRemoved()) o->removeSelf();
  van.reset();
  winScreen.reset();
  skyGroup.reset();
  levelRecord.reset();
  menu.reset();
  clouds.clear();
  farBackground.reset();
  // A plain pointer into the level just released, so it must not outlive it.
  goal = nullptr;
  app::unrequire("loadLevels");
  app::unrequire(kGameMenuModule);
  app::unrequire("physics");
  app::unrequire("cat");
  // These two point into modules that have just been given up.
  kit_ = nullptr;
  physics_ = nullptr;
}

}  // namespace game
