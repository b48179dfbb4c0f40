// The cat's contacts: which count, how a fall is measured, splats, perch snaps and one-way
// perches, then the reaction of every object kind, and the lose triggers they start.

#include <cmath>

#include "app/config.hpp"
#include "app/network.hpp"
#include "engine/particles/Particles.hpp"
#include "game/FXLibrary.hpp"
#include "game/playGame.hpp"

namespace game {

using engine::TweenParams;
using levels::ObjType;

namespace {
// Turns the cat's contacts into launches, rides, pickups, wins and losses. onCatCollision filters
// a contact, measures the fall from jumpHeight, applies the landing rules, and hands what survives
// to react, which switches on the object's type. catPreCollision works ahead of that, making a
// perch solid from above and open from below. The losing paths share loseStarted, set just before
// loseSequence so a later trigger finds it taken, while inputFrozen and levelOver mark a cat
// already caught. Work put off by timers or tweens often tests leaving and locks weak pointers,
// because the scene may have changed by then.
engine::Sprite* asSprite(engine::DisplayObject* o) { return dynamic_cast<engine::Sprite*>(o); }
void playSeq(engine::DisplayObject* o, const std::string& seq) {
  if (auto* s = asSprite(o)) {
    s->prepare(seq);
    s->play();
  }
}
engine::DisplayPtr ptr(engine::DisplayObject& o) { return o.shared_from_this(); }

// Lets onCatCollision excuse a long fall from one gutter to another, so a cat sliding down a chain
// of them is not splatted.
bool isGutter(ObjType t) {
  return t == ObjType::GutterLg || t == ObjType::GutterMed || t == ObjType::GutterSm;
}

// Types whose contact after a short fall moves the fall origin to the cat.
bool resetsFallOrigin(ObjType t) {
  // These objects throw, slide or carry the cat, so the next fall is measured from here and not
  // from the jump before. A type left out keeps the older, higher origin, and its fall goes on
  // adding up across contacts.
  switch (t) {
    case ObjType::WindGustRight:
    case ObjType::WindGustLeft:
    case ObjType::Awning1:
    case ObjType::Awning3:
    case ObjType::Awning4:
    case ObjType::SatDish:
    case ObjType::SatDish2:
    case ObjType::GutterLg:
    case ObjType::GutterMed:
    case ObjType::GutterSm:
    case ObjType::HouseRoof: return true;
    default: return false;
  }
}

// Types that never splat the cat, whatever the fall.
bool neverSplats(ObjType t) {
  // A splat returns before react runs. Ground, Border, TransBox and the wires start losses of
  // their own there, and gusts, vents, coins and the sewer must still work at speed, so a type
  // with a reaction that has to survive a long fall belongs in this list.
  switch (t) {
    case ObjType::ElecArcLeftRight:
    case ObjType::ElecArcUpDown:
    case ObjType::TaxiMain:
    case ObjType::Border:
    case ObjType::Fog1:
    case ObjType::Fog2:
    case ObjType::Fog3:
    case ObjType::VentIn:
    case ObjType::VentOut:
    case ObjType::CatCoin:
    case ObjType::WindGustRight:
    case ObjType::WindGustLeft:
    case ObjType::Sewer:
    case ObjType::Ground:
    case ObjType::TransBox:
    case ObjType::Electricity:
    case ObjType::WireAcross:
    case ObjType::WireUp: return true;
    default: return false;
  }
}

// Read after the splat test, so the grunt belongs to landings the cat survives. Sewer, BeamLZ and
// the dishes grunt from react instead, and adding them here would play it twice.
bool gruntsOnLanding(ObjType t) {
  switch (t) {
    case ObjType::Ledge:
    case ObjType::Light:
    case ObjType::HouseRoof:
    case ObjType::SecurityCamera:
    case ObjType::WindowWash:
    case ObjType::DumpsterFloor: return true;
    default: return false;
  }
}

// A tween there and one back, filed in the scene's decor stash.
void thereAndBack(app::TransitionStash& stash, const engine::DisplayPtr& obj, TweenParams out,
                  TweenParams back) {
  // The stash is held by reference and must outlive the first tween, while the return leg is
  // copied. The second tween is made when the first ends, so it starts from the scale the first
  // one reached.
  out.onComplete = [&stash, back](engine::DisplayObject& o) {
    app::newTransition(stash, o.shared_from_this(), back);
  };
  app::newTransition(stash, obj, out);
}

// Sets both scales, so a caller that wants to change one axis passes the object's present value
// for the other, as Ivy does with xScale.
TweenParams scaleTo(double ms, double xs, double ys) {
  TweenParams p;
  p.time = ms;
  p.xScale = xs;
  p.yScale = ys;
  return p;
}
}  // namespace

// Decides per contact whether a perch is solid. Types without a perchSpec are left as they are, as
// is everything once the scene is leaving.
void PlayGame::catPreCollision(engine::PreCollisionEvent& e) {
  if (!e.other || leaving) return;
  auto t = levels::typeOf(*e.other);
  if (!t) return;
  auto spec = perchSpec(*t);
  if (!spec) return;
  // Y grows downwards, so a positive offset puts the surface above the object's centre. With a
  // perch at y 500 and an offset of 30 the surface is at 470: a cat whose bottom is at 480 passes
  // through, and one at 460 lands. At exactly 470 neither branch runs and the body keeps its last
  // state.
  const double surface = e.other->y() - spec->offset;
  const double bottom = catSprite().y() + play::kCatBottom;
  auto* body = engine::bodyOf(*e.other);
  if (!body) return;
  if (bottom > surface) {
    body->setSensor(true);
    // The sensor flag alone may come too late for the contact already in hand, so that one is
    // disabled as well when the event offers a way to do it.
    if (e.disableContact) e.disableContact();
  } else if (bottom < surface) {
    body->setSensor(false);
  }
}

// Adds one loss to the level's column and reports the achievement once the returned sum reaches
// 50. A sum of 49 returns early; 50 and each later loss report again, so the reporting call has to
// tolerate repeats. A closed database or an empty sum ends it quietly, with the loss sequence
// unaffected.
void PlayGame::countLose(app::LevelColumn column, const std::string& achievement) {
  auto& db = app::db();
  if (!db.isOpen()) return;
  auto sum = db.countLoss(level, column);
  if (!sum || *sum <= 49) return;
  const bool android = app::globals().isAndroid();
  // Off Android the ordinary report is made. On Android nothing is sent unless the variant has
  // androidShortUnlocks, and then through the bare call.
  const bool sent = !android && app::reportAchievement(achievement);
  if (!sent && android && variant.androidShortUnlocks) app::reportAchievementBare(achievement);
}

// The loss for a fall that was too long. It marks the level over at once, which also keeps
// animalControlCatch from catching the same cat, but leaves the lose sequence to a timer so the
// impact can be seen first.
void PlayGame::splat() {
  auto& c = cat();
  auto& spr = catSprite();
  // Moving the fall origin to the cat makes the next contact at this height measure a fall of 0,
  // so touching a neighbouring object does not splat it again.
  c.jumpHeight = spr.y();
  c.animate = true;
  levelOver = true;
  if (c.impact) {
    c.impact->setPosition(spr.x(), spr.y() + 10);
    c.impact->setVisible(true);
    c.impact->prepare("impact");
    c.impact->play();
  }
  spr.prepare("splat");
  spr.play();
  // The flag is shared with the Ground reaction and cleared when the sound ends, so hits close
  // together play one thud.
  if (!splatSoundPlaying) {
    splatSoundPlaying = true;
    sound("hitground", 0, [this] { splatSoundPlaying = false; });
  }
  countLose(app::LevelColumn::Splat, app::config().achievementIds.splat50X);
  app::newTimer(400, [this](const engine::TimerEvent&) {
    if (leaving) return;
    if (cat().impact) cat().impact->setVisible(false);
  });
  // Runs before the 400 ms timer above, so the lose sequence is already under way when the impact
  // sprite is hidden. loseStarted is tested here and not at the call, since another loss may begin
  // within these 200 ms.
  app::newTimer(200, [this](const engine::TimerEvent&) {
    if (leaving) return;
    if (!loseStarted) {
      loseStarted = true;
      loseSequence();
    }
  });
}

// Order matters throughout: birds come before the phase test, the fall origin moves before the
// fall is measured, and the splat test comes before the perch is replaced. It returns true on
// every path, so the result of react does not reach the caller.
bool PlayGame::onCatCollision(const engine::CollisionEvent& e) {
  if (leaving || !e.other || !levelRecord) return true;
  auto& other = *e.other;
  const auto t = levels::typeOf(other);
  if (!t) return true;
  // 1. The flock flies off on any phase.
  if (*t == ObjType::Birds) {
    flockReaction(other);
    return true;
  }
  // 2.
  if (e.phase != engine::CollisionPhase::Began) return true;
  // Objects with a dynamic body are passed over, so neither the landing rules nor react ever see
  // them.
  if (auto* b = engine::bodyOf(other); b && b->type() == engine::BodyType::Dynamic) return true;
  auto& c = cat();
  auto& spr = catSprite();
  auto* rec = levels::placedOf(other);
  // 3. Landing rules.
  const bool isPerch = perch.lock().get() == &other;
  // Windows and vents leave the perch and the fall origin alone, and touching the present perch
  // again is no new landing. All of these still go on to react.
  if (*t != ObjType::Window && *t != ObjType::Window4 && *t != ObjType::VentIn && *t != ObjType::VentOut &&
      !isPerch) {
    // A short fall restarts the measure; a fall of exactly kSplatFall neither restarts it nor
    // splats. Dishes set the origin 100 above the cat: at y 700 it becomes 600, so react is given
    // a fall of 100 and later falls count 100 longer than from other objects.
    if (spr.y() - c.jumpHeight < play::kSplatFall && resetsFallOrigin(*t))
      c.jumpHeight = (*t == ObjType::SatDish || *t == ObjType::SatDish2) ? spr.y() - 100 : spr.y();
    const double fall = spr.y() - c.jumpHeight;
    // The perch is read before it is overwritten below, because the gutter exception compares the
    // object the cat comes from with the one it meets.
    auto cur = perch.lock();
    const bool gutterToGutter =
        isGutter(*t) && cur && levels::typeOf(*cur) && isGutter(*levels::typeOf(*cur));
    if (fall > play::kSplatFall && !neverSplats(*t) && !gutterToGutter) {
      splat();
      return true;
    }
    auto spec = perchSpec(*t);
    // A perch whose record has sensorBool set gets no snap, yet it still becomes the current perch
    // and gets its reaction.
    if (spec && !(rec && rec->sensorBool)) {
      statics().top = spec->offset;
      TweenParams p;
      p.time = spec->snapMs;
      // The cat's centre ends 20 above the perch's surface, and it falls the last units onto it.
      p.y = other.y() - spec->offset - 20;
      p.rotation = other.rotation();
      if (spec->movesX) p.x = other.x();
      std::weak_ptr<engine::DisplayObject> wp = ptr(other);
      const bool light = *t == ObjType::Light;
      // The body may have gathered speed during the tween, so its velocity is cleared before the
      // cat is released. The perch is then made solid, undoing a sensor state left by
      // catPreCollision, or the cat would drop through. The perch is held weakly because it can be
      // removed while the cat is still moving.
      p.onComplete = [this, wp, light](engine::DisplayObject&) {
        if (auto* b = catBody()) b->setLinearVelocity(0, 0);
        auto po = wp.lock();
        if (!po) return;
        if (auto* pb = engine::bodyOf(*po)) pb->setSensor(false);
        if (light)
          if (auto* s = asSprite(po.get())) {
            // Each landing toggles the lamp: "Light" becomes "LightOn" and anything else goes back
            // to "Light". The sequence name is also the sound name, so both need to stay in step.
            const std::string next = s->sequence() == "Light" ? "LightOn" : "Light";
            s->prepare(next);
            s->play();
            sound(next);
          }
      };
      // Finished tweens are dropped before the new one is added, so the list holds live snaps and
      // does not grow with every landing.
      std::erase_if(snaps, [](engine::TweenHandle h) { return !engine::Engine::get().tweens().isActive(h); });
      snaps.push_back(engine::transitionTo(spr.shared_from_this(), p));
    }
    // Runs for any type that got through the landing rules, not just those with a perchSpec, so a
    // coin or a gust also becomes the current perch.
    c.animate = false;
    perch = ptr(other);
    if (gruntsOnLanding(*t)) playGrunt();
  }
  // 4. The reaction of the object's kind.
  react(other, *t, spr.y() - c.jumpHeight);
  return true;
}

namespace {
// Applies a preset to an emitter, moves and turns it, and starts it: in a scene with effects.
void dressEmitter(const PlayVariant& v, engine::Emitter* em, const std::string& name,
                  void (ParticleEffects::*preset)(const std::string&), double x, double y,
                  std::optional<double> rot = std::nullopt, bool burst = false) {
  // Without particles nothing is touched, so callers may pass a null emitter. With particles a
  // null emitter skips the placing, but the preset is still applied and started by name.
  if (!v.particles) return;
  (FXLibrary.*preset)(name);
  if (em) {
    em->setPosition(x, y);
    if (rot) em->setRotation(*rot);
  }
  engine::particles().start(name, burst);
}
}  // namespace

// Runs one object's effect and returns whether it took place; false means a condition was not met
// or the type has no reaction. The fall is measured after the landing rules, so it may already be
// counted from a new origin.
bool PlayGame::react(engine::DisplayObject& other, ObjType t, double fall) {
  auto& c = cat();
  auto& spr = catSprite();
  auto sprPtr = spr.shared_from_this();
  auto* rec = levels::placedOf(other);
  auto* body = catBody();
  auto stopCat = [this] {
    if (auto* b = catBody()) b->setLinearVelocity(0, 0);
  };
  const double off = catImpulseOffset(c.name);
  std::weak_ptr<engine::DisplayObject> wo = ptr(other);
  auto& rnd = engine::Engine::get().random();
  switch (t) {
    case ObjType::Sewer: {
      // The sewer is exempt from splats, so a long fall reaches this point and simply gets no
      // updraft.
      if (fall >= play::kSplatFall) return false;
      playGrunt();
      sound("wind2");
      dressEmitter(variant, c.emitter.get(), "Cat", &ParticleEffects::AttachWindUp, other.x(), other.y());
      if (body) {
        const double a = body->getLinearVelocity().x;
        // Clearing the vertical speed first makes the upward impulse give the same launch however
        // fast the cat fell, while its sideways speed is kept.
        body->setLinearVelocity(a == 0 ? 0.1 : a, 0);
        body->applyLinearImpulse(0, -0.45, spr.x(), spr.y());
      }
      startAnimLock(500);
      spr.prepare("cartwheel");
      spr.play();
      return true;
    }
    case ObjType::TaxiBase: {
      TweenParams p;
      p.time = 50;
      p.x = other.x();
      p.y = other.y();
      app::newTransition(sprPtr, p);
      winSequence();
      return true;
    }
    case ObjType::DumpsterFloor:
      sound("dumpster");
      winSequence();
      return true;
    case ObjType::BeamLZ:
      playGrunt();
      // The win waits 50 ms, and leaving is tested again because the scene can be left in between.
      app::newTimer(50, [this](const engine::TimerEvent&) {
        if (leaving) return;
        winSequence();
      });
      return true;
    case ObjType::Window8: winSequence(); return true;
    case ObjType::Bush5: {
      dropLeaves(other.x(), other.y() - 10);
      flushBirds(spr.x(), other.y());
      // The cat stops in the bush and the win starts at once, while it settles in: the street
      // lies just under the bush, and a cat carried on at its falling speed would reach it, and
      // be caught by the van, before a 200 ms move into the bush had ended.
      stopCat();
      winSequence();
      TweenParams p;
      p.time = 200;
      p.rotation = 0;
      p.x = other.x();
      p.y = other.y() + 10;
      app::newTransition(sprPtr, p);
      return true;
    }
    case ObjType::Ground: {
      TweenParams p;
      p.time = 50;
      p.y = other.y() - 140;
      app::newTransition(sprPtr, p);
      // Starts alongside the 50 ms tween above, and its own 50 ms timer then turns the cat into a
      // splat. If the cat was already frozen or splatted, this does little more than show the van.
      animalControlCatch();
      if (!splatSoundPlaying) {
        splatSoundPlaying = true;
        sound("hitground", 0, [this] { splatSoundPlaying = false; });
      }
      return true;
    }
    case ObjType::Ivy: {
      // A cat that is already losing must not be launched again by the climb.
      if (loseStarted) return false;
      stopCat();
      thereAndBack(sceneTransitionStash, ptr(other), scaleTo(35, other.xScale(), 0.94),
                   scaleTo(35, other.xScale(), 1));
      // The ivy is locked afresh and the cat's height is read inside the timer, since both may
      // have changed in these 50 ms.
      app::newTimer(50, [this, wo](const engine::TimerEvent&) {
        if (leaving) return;
        auto ivy = wo.lock();
        if (!ivy || !levelRecord) return;
        auto& s = catSprite();
        const double top = ivy->y() - ivy->height() / 2;
        const double h = s.y() - top;
        // The climb takes 4 ms per unit and the lock lasts 400 ms longer, covering the hop at the
        // top. With the cat 200 below the top edge, the climb is 800 ms and the lock 1200 ms.
        startAnimLock(4 * (h + 100));
        s.setRotation(0);
        s.prepare("climbing");
        s.play();
        TweenParams px;
        px.time = 50;
        px.x = ivy->x();
        pausableTimers().newTransition(s.shared_from_this(), px);
        TweenParams py;
        // A cat already above the top edge gives a negative height, which is clamped so the move
        // takes no time and the hop follows.
        py.time = std::max(0.0, 4 * h);
        py.y = top;
        py.onComplete = [this](engine::DisplayObject&) {
          if (auto* b = catBody()) {
            // Speed gathered during the climb is cleared first, so the hop has the same strength
            // after a short climb as after a long one.
            b->setLinearVelocity(0, 0);
            b->applyLinearImpulse(0, -0.4, catSprite().x(), catSprite().y() + 2.5);
          }
        };
        pausableTimers().newTransition(s.shared_from_this(), py);
      });
      dropLeaves(other.x(), other.y(), 190);
      return true;
    }
    case ObjType::GutterLg:
    case ObjType::GutterMed:
    case ObjType::GutterSm:
      app::newTimer(50, [this, wo](const engine::TimerEvent&) {
        if (leaving) return;
        auto g = wo.lock();
        if (!g || !levelRecord) return;
        auto& s = catSprite();
        startAnimLock(400);
        sound(engine::Engine::get().random().range(1, 2) == 1 ? "gutter1" : "gutter2");
        // The slope picks the slide: a negative rotation plays "slideR", zero or more "slideL".
        // The cat and its water effect then take the gutter's own angle.
        s.prepare(g->rotation() < 0 ? "slideR" : "slideL");
        s.play();
        s.setRotation(g->rotation());
        dressEmitter(variant, cat().emitter.get(), "Cat", &ParticleEffects::AttachGutterWater, s.x(), s.y(),
                     g->rotation());
      });
      return true;
    case ObjType::HouseRoof:
      // Contact by a cat below the roof's lower edge is ignored, so brushing the underside starts
      // no slide.
      if (!(spr.y() < other.y() + other.height() / 2)) return false;
      app::newTimer(50, [this, wo](const engine::TimerEvent&) {
        if (leaving) return;
        auto roof = wo.lock();
        if (!roof || !levelRecord) return;
        auto& s = catSprite();
        playGrunt();
        startAnimLock(400);
        // The roof is one object with two slopes, so the side comes from the cat's position: left
        // of the centre it tilts to -45, otherwise to 45. It is read after the delay, from where
        // the cat is by then.
        const bool left = s.x() < roof->x();
        s.setRotation(left ? -45 : 45);
        s.prepare(left ? "slideR" : "slideL");
        s.play();
      });
      return true;
    case ObjType::VentIn: {
      // A vent without an exit in its record lets the cat out where it went in.
      const double outX = rec && rec->outX ? *rec->outX : other.x();
      const double outY = rec && rec->outY ? *rec->outY : other.y();
      const double entryRot = other.rotation();
      dressEmitter(variant, c.emitter.get(), "Cat", &ParticleEffects::AttachSuckIn, other.x(), other.y(),
                   entryRot);
      startAnimLock(500);
      spr.prepare("cartwheel");
      spr.play();
      sound("woosh");
      TweenParams in;
      in.time = 150;
      in.x = other.x();
      in.y = other.y();
      // The trip has two legs: 150 ms into the vent, then 1000 ms hidden to the exit. What the
      // second leg needs is copied, so the vent itself need not last that long.
      in.onComplete = [this, outX, outY, entryRot](engine::DisplayObject&) {
        auto& s = catSprite();
        s.setVisible(false);
        if (cat().shadow) cat().shadow->setVisible(false);
        inVent = true;
        // Physics stops for the whole second so that gravity and contacts cannot disturb the
        // hidden cat. It must be started again in the exit callback, together with clearing
        // inVent.
        physics().pause();
        // The next fall is measured from the exit; otherwise an exit far below the entry could
        // splat the cat on its first landing.
        cat().jumpHeight = outY;
        TweenParams out;
        out.time = 1000;
        out.x = outX;
        out.y = outY;
        out.onComplete = [this, outX, outY, entryRot](engine::DisplayObject&) {
          auto& s2 = catSprite();
          // Cleared before physics restarts, so the cat does not leave the vent with the speed it
          // had when it entered.
          if (auto* b = catBody()) b->setLinearVelocity(0, 0);
          sound("woosh");
          s2.setVisible(true);
          if (cat().shadow) cat().shadow->setVisible(true);
          inVent = false;
          physics().start();
          s2.setRotation(0);
          startAnimLock(250);
          dressEmitter(variant, cat().emitter.get(), "Cat", &ParticleEffects::AttachBlowOut, outX, outY,
                       entryRot);
          s2.prepare("cartwheel");
          s2.play();
        };
        pausableTimers().newTransition(s.shared_from_this(), out);
      };
      pausableTimers().newTransition(sprPtr, in);
      return true;
    }
    case ObjType::ElecArcLeftRight:
    case ObjType::ElecArcUpDown: {
      auto* s = asSprite(&other);
      // An arc is live only while it plays the sequence named after its type. In its "Off" phase,
      // timed by elecArcListener, the cat passes unharmed.
      if (!s || s->sequence() != levels::toString(t)) return false;
      stopCat();
      electrocute();
      return true;
    }
    case ObjType::TransBox:
    case ObjType::WireAcross:
    case ObjType::WireUp:
      stopCat();
      electrocute();
      return true;
    case ObjType::Window:
    case ObjType::Window4: {
      // A window already opening ignores further contact until onWindowSprite, or the opening of
      // another window, clears hit.
      if (!rec || rec->hit) return false;
      rec->hit = true;
      openWindows.push_back(wo);
      if (openWindows.size() > 1) {
        auto prev = openWindows[openWindows.size() - 2].lock();
        // Opening a second window shuts the one before it: after A then B, A returns to its closed
        // sequence and can be hit again. The same window met twice running is excluded, because
        // this would clear the hit flag just set.
        if (prev && prev.get() != &other) {
          if (auto pt = levels::typeOf(*prev)) playSeq(prev.get(), std::string(levels::toString(*pt)));
          if (auto* pr = levels::placedOf(*prev)) pr->hit = false;
        }
      }
      playSeq(&other, "WindowOpen");
      return true;
    }
    case ObjType::Awning1:
    case ObjType::Awning3:
    case ObjType::Awning4: {
      squash(other, variant.awningLanding[t == ObjType::Awning1 ? 0 : 1]);
      startAnimLock(500);
      spr.prepare("cartwheel");
      spr.play();
      int n = lastBounce;
      while (n == lastBounce) n = static_cast<int>(rnd.range(1, 3));
      lastBounce = n;
      sound("bounce" + std::to_string(n));
      return true;
    }
    case ObjType::SatDish:
    case ObjType::SatDish2: {
      const bool left = t == ObjType::SatDish;
      playGrunt();
      sound(rnd.range(1, 2) == 1 ? "satdish1" : "satdish2");
      stopCat();
      if (spr.sequence() != "splat") {
        TweenParams p;
        p.time = 50;
        p.x = other.x();
        p.y = other.y() - 20;
        // The launch waits for the 50 ms move, so it starts from the same point over the dish
        // wherever the cat touched it. The left dish throws to the left, the right one to the
        // right.
        p.onComplete = [this, left, off](engine::DisplayObject&) {
          if (auto* b = catBody()) {
            b->setLinearVelocity(0, 0);
            b->applyLinearImpulse(left ? -0.2 : 0.2, -0.44, catSprite().x(), catSprite().y() + off);
          }
        };
        app::newTransition(sprPtr, p);
        wobble(other, variant.dishLanding);
        startAnimLock(500);
        spr.prepare("cartwheel");
        spr.play();
      } else {
        // A splatted cat is not launched. The dish is solid for 100 ms and then becomes a sensor
        // again.
        if (auto* db = engine::bodyOf(other)) db->setSensor(false);
        app::newTimer(100, [wo](const engine::TimerEvent&) {
          if (auto d = wo.lock())
            if (auto* db = engine::bodyOf(*d)) db->setSensor(true);
        });
      }
      return true;
    }
    case ObjType::WindowWash: {
      if (!rec || !rec->fallHeight) return false;
      pausableTimers().newTimer(300, guard([this, wo] {
                                  auto plat = wo.lock();
                                  if (!plat) return;
                                  auto* r = levels::placedOf(*plat);
                                  // Checked again inside the timer, because several landings
                                  // within 300 ms can each queue a drop, and the first one sets
                                  // fallen.
                                  if (!r || r->fallen || !r->fallHeight) return;
                                  const double fh = *r->fallHeight;
                                  sound("pulley", static_cast<int>(std::floor(std::abs(fh) / 100)));
                                  TweenParams p;
                                  // Travel takes 3 ms per unit: with the platform at y 500 and a
                                  // fallHeight of -200 it reaches 300 in 600 ms.
                                  p.time = std::abs(3 * fh);
                                  p.y = plat->y() + fh;
                                  pausableTimers().newTransition(plat, p);
                                  // A negative height means the platform rises. The cat is then
                                  // tweened for the same time to 93 below the platform's end
                                  // point, 393 in that example, and the handle is kept in catRide.
                                  // On the way down no ride tween is made.
                                  if (fh < 0) {
                                    TweenParams q;
                                    q.time = std::abs(3 * fh);
                                    q.y = plat->y() + fh + 93;
                                    catRide =
                                        pausableTimers().newTransition(catSprite().shared_from_this(), q);
                                  }
                                  r->fallen = true;
                                }));
      return true;
    }
    case ObjType::Tree:
    case ObjType::Tree2: {
      // The resting position is captured once and every leg has an absolute target, so the last
      // one brings the tree back exactly where it began.
      const double x0 = other.x();
      TweenParams a, b, d;
      a.time = b.time = d.time = 25;
      a.x = x0 - 5;
      b.x = x0 + 5;
      d.x = x0;
      auto& stash = sceneTransitionStash;
      b.onComplete = [&stash, d](engine::DisplayObject& o) {
        app::newTransition(stash, o.shared_from_this(), d);
      };
      a.onComplete = [&stash, b](engine::DisplayObject& o) {
        app::newTransition(stash, o.shared_from_this(), b);
      };
      app::newTransition(stash, ptr(other), a);
      dropLeaves(spr.x(), spr.y() + 100, 150);
      flushBirds(spr.x(), other.y());
      return true;
    }
    case ObjType::Ledge: {
      auto puff = engine::newSprite(levelRecord->mg.get(), dirtSpriteSet);
      puff->setPosition(other.x(), other.y() + 15);
      puff->prepare("Dirt");
      puff->play();
      // The layer owns the puff and the timer only watches it, so nothing happens if the layer is
      // gone after 300 ms.
      std::weak_ptr<engine::DisplayObject> wp = puff;
      app::newTimer(sceneTimerStash, 300, [wp](const engine::TimerEvent&) {
        if (auto p = wp.lock()) p->removeSelf();
      });
      return true;
    }
    case ObjType::CatCoin: {
      if (!rec || rec->grabbed) return false;
      // Set before anything else, since the poster stays visible for another 350 ms and could be
      // touched again.
      rec->grabbed = true;
      auto txt = app::newScaledText(std::to_string(coinValue), other.x(), other.y() - 40, "Alfredo Heavy", 30,
                                    levelRecord->fg.get());
      txt->toFront();
      txt->setFillColor(engine::Color::rgb255(255, 255, 255));
      txt->setRotation(static_cast<double>(rnd.range(-30, 30)));
      TweenParams fade;
      fade.time = 500;
      fade.alpha = 0;
      fade.onComplete = [](engine::DisplayObject& o) { o.removeSelf(); };
      app::newTransition(sceneTransitionStash, txt, fade);
      ++postersCollected;
      auto* poster = variant.particles ? engine::particles().emitter("Poster") : nullptr;
      // The third poster gets the larger explosion, started as a burst.
      if (postersCollected == 3)
        dressEmitter(variant, poster, "Poster", &ParticleEffects::AttachPosterExplosionGrande, other.x(),
                     other.y(), std::nullopt, true);
      else
        dressEmitter(variant, poster, "Poster", &ParticleEffects::AttachPosterExplosion, other.x(),
                     other.y());
      playSeq(menu->UIPoster.get(), c.name + std::to_string(postersCollected));
      sound("paper");
      TweenParams flip2;
      flip2.time = 175;
      // The scales are read now, before the first flip shrinks the height to a tenth, so the
      // second flip can restore the full height while narrowing the width.
      flip2.yScale = other.yScale();
      flip2.xScale = 0.1 * other.xScale();
      flip2.onComplete = [this](engine::DisplayObject& o) {
        // The score rises when the flips end, 350 ms after the touch, although postersCollected
        // went up at once. Code that reads both in between sees them differ.
        score += coinValue;
        o.setVisible(false);
      };
      TweenParams flip1;
      flip1.time = 175;
      flip1.yScale = 0.1 * other.yScale();
      flip1.onComplete = [flip2](engine::DisplayObject& o) {
        app::newTransition(o.shared_from_this(), flip2);
      };
      app::newTransition(ptr(other), flip1);
      return true;
    }
    case ObjType::WindGustRight:
    case ObjType::WindGustLeft: {
      if (loseStarted) return false;
      stopCat();
      const bool right = t == ObjType::WindGustRight;
      const double p = rec ? rec->powerOr1() : 1.0;
      // Strength fades along the wind's direction. In a right gust at x 500, a cat at 413 gets
      // 174/175, about 0.99, one at 500 gets about 0.5, and one at 587 gets 0, which the clamp
      // raises to 0.2 so there is some push everywhere.
      double k = right ? (other.x() + 87 - spr.x()) / 175 : (spr.x() - (other.x() - 87)) / 175;
      k = std::clamp(k, 0.2, 1.0);
      dressEmitter(variant, c.emitter.get(), "Cat", &ParticleEffects::AttachWindAcross, spr.x(), spr.y(),
                   right ? 90 : -90);
      // The weaker half of the range plays "wind2", the stronger "wind1".
      statics().windNum = k <= 0.5 ? 2 : 1;
      sound("wind" + std::to_string(statics().windNum));
      TweenParams tw;
      tw.time = 50;
      tw.y = other.y();
      const double ix = right ? p * k : -p * k;
      // The sideways push comes after the cat has been drawn to the gust's height, and as its
      // speed was cleared above, the push does not depend on how it arrived.
      tw.onComplete = [this, ix, off](engine::DisplayObject&) {
        if (auto* b = catBody()) b->applyLinearImpulse(ix, 0, catSprite().x(), catSprite().y() + off);
      };
      app::newTransition(sprPtr, tw);
      startAnimLock(500);
      spr.prepare("cartwheel");
      spr.play();
      return true;
    }
    case ObjType::Border:
      fallOffLevel();
      // Leaving the level counts in the same column, and towards the same achievement, as a splat.
      countLose(app::LevelColumn::Splat, app::config().achievementIds.splat50X);
      return true;
    default: return false;
  }
}

// Sends the flock up and away to a random side. It runs inline or after 10 ms, depending on the
// variant; the delayed form is why the flock is held weakly and leaving is tested inside.
void PlayGame::flockReaction(engine::DisplayObject& flock) {
  std::weak_ptr<engine::DisplayObject> wf = ptr(flock);
  auto flyOff = [this, wf] {
    if (leaving) return;
    auto f = wf.lock();
    if (!f) return;
    // Inside a contact event the body's change of kind waits for the step to end.
    auto* b = engine::bodyOf(*f);
    if (b) b->setType(engine::BodyType::Kinematic);
    playSeq(f.get(), "BirdsFly");
    if (!birdSoundPlaying) {
      birdSoundPlaying = true;
      sound("birds", 0, [this] { birdSoundPlaying = false; });
    }
    // An even draw gives 1 and an odd one -1, so both sides are equally likely. The same sign
    // mirrors the sprite and steers the flight, keeping the birds facing the way they move.
    const double s = (engine::Engine::get().random().range(1, 4) % 2 == 0) ? 1 : -1;
    f->setXScale(s);
    if (b) b->setLinearVelocity(150 * s, -200);
  };
  if (variant.flockInline)
    flyOff();
  else
    app::newTimer(10, [flyOff](const engine::TimerEvent&) { flyOff(); });
}

bool PlayGame::electrocute() {
  auto& spr = catSprite();
  // The first shock wins. Wires and arcs can touch the cat repeatedly, and without this test each
  // contact would count another loss and restart the lose sequence.
  if (inputFrozen || spr.sequence() == "shocked" || loseStarted) return true;
  loseStarted = true;
  sound("zap", 1);
  dressEmitter(variant, cat().emitter.get(), "Cat", &ParticleEffects::AttachElectricity, spr.x(), spr.y());
  spr.prepare("shocked");
  spr.play();
  if (cat().shadow) cat().shadow->setVisible(false);
  countLose(app::LevelColumn::Electricity, app::config().achievementIds.elec50X);
  loseSequence();
  return true;
}

// Catches a cat that is past a border without having touched it, by building a Began contact and
// sending it down the usual path. levelRecord must be loaded, as it is used without a test.
void PlayGame::meetBorderBeyond() {
  // A border met already has frozen the input, and with it the cat, until the level restarts.
  if (inputFrozen) return;
  auto& spr = catSprite();
  auto* border = levelRecord->borderBeyond(spr.x(), spr.y());
  if (!border) return;
  engine::CollisionEvent e;
  e.phase = engine::CollisionPhase::Began;
  e.self = &spr;
  e.other = border;
  onCatCollision(e);
}

// Freezes input at once and starts losing 50 ms later. The early return on inputFrozen keeps
// repeated border contacts from queuing more timers.
bool PlayGame::fallOffLevel() {
  if (inputFrozen) return true;
  inputFrozen = true;
  app::newTimer(50, [this](const engine::TimerEvent&) {
    if (leaving) return;
    if (!loseStarted) {
      loseStarted = true;
      loseSequence();
    }
  });
  return true;
}

// Runs when a window's opening animation ends, and decides from where the cat is then whether it
// is grabbed. A cat that has moved on in time gets away, and the window closes and can be hit
// again.
bool PlayGame::onWindowSprite(const engine::SpriteEvent& e) {
  auto* win = asSprite(e.target);
  if (!win || leaving || e.phase != engine::SpritePhase::End || win->sequence() != "WindowOpen") return false;
  auto* rec = levels::placedOf(*win);
  const std::string closed = rec && rec->type ? std::string(levels::toString(*rec->type)) : "Window";
  auto& spr = catSprite();
  // For a window 80 wide and 100 high, the cat is caught within 60 to either side of the centre
  // and 50 above or below it.
  const bool inFront =
      std::abs(spr.x() - win->x()) < 0.75 * win->width() && std::abs(spr.y() - win->y()) < win->height() / 2;
  if (!loseStarted && inFront) {
    if (inputFrozen) return true;
    sound("woosh");
    sound(cat().name + "grunt2");
    win->prepare("WindowClose");
    win->play();
    TweenParams p;
    p.time = 250;
    p.x = win->x();
    p.y = win->y() + 20;
    app::newTransition(spr.shared_from_this(), p);
    spr.prepare("grabbed");
    spr.play();
    std::weak_ptr<engine::DisplayObject> ww = win->shared_from_this();
    // The cat is hidden after the 250 ms pull into the window is over. Only then does the window
    // return to its closed look and accept a hit again.
    app::newTimer(500, [this, ww, closed](const engine::TimerEvent&) {
      if (leaving) return;
      catSprite().prepare("invisible");
      catSprite().play();
      if (cat().shadow) cat().shadow->setVisible(false);
      if (auto w = ww.lock()) {
        playSeq(w.get(), closed);
        if (auto* r = levels::placedOf(*w)) r->hit = false;
      }
    });
    countLose(app::LevelColumn::CatLady, app::config().achievementIds.catLady50X);
    if (!loseStarted) {
      loseStarted = true;
      loseSequence();
    }
  } else {
    win->prepare(closed);
    win->play();
    if (rec) rec->hit = false;
  }
  return true;
}

// Keeps an arc cycling by replaying a sequence each time one ends, with the record's counter
// counting the runs. It plays live five times, then "Off" three times: the fifth live ending
// switches it off, the third "Off" ending switches it on, and each switch resets the counter.
bool PlayGame::elecArcListener(const engine::SpriteEvent& e) {
  auto* arc = asSprite(e.target);
  if (!arc || e.phase != engine::SpritePhase::End) return false;
  auto* rec = levels::placedOf(*arc);
  if (!rec || !rec->type) return false;
  const std::string on(levels::toString(*rec->type));
  if (arc->sequence() == on) {
    ++rec->counter;
    if (rec->counter == 5) {
      playSeq(arc, "Off");
      rec->counter = 0;
    } else {
      playSeq(arc, on);
    }
  } else if (arc->sequence() == "Off") {
    ++rec->counter;
    if (rec->counter == 3) {
      playSeq(arc, on);
      rec->counter = 0;
    } else {
      playSeq(arc, "Off");
    }
  }
  return true;
}

// Stages the street loss: the cat is flattened, the camera moves to it, and then the van drives up
// and brakes. The van is created once and reused on later calls.
bool PlayGame::animalControlCatch() {
  auto& r = *levelRecord;
  if (!van) {
    van = kit().createAnimalControl(r);
    r.insert(van);
  }
  van->setVisible(true);
  // A cat already frozen or splatted has a loss of its own under way, so no second loss is counted
  // and the camera stays put.
  if (inputFrozen || levelOver) return true;
  levelOver = true;
  inputFrozen = true;
  app::newTimer(50, [this](const engine::TimerEvent&) {
    if (leaving) return;
    auto& s = catSprite();
    if (variant.particles) {
      auto em = engine::particles().createEmitter("Impact5", W() / 2, H() / 2, 0, false, false);
      levelRecord->fg->insert(em);
      dressEmitter(variant, em.get(), "Impact5", &ParticleEffects::AttachCatJump, s.x(), s.y());
    }
    if (auto& imp = cat().impact) {
      imp->setPosition(s.x(), s.y() + 10);
      imp->setVisible(true);
      imp->prepare("impact");
      imp->play();
    }
    s.prepare("splat");
    s.play();
    s.setRotation(0);
    countLose(app::LevelColumn::AnimalControl, app::config().achievementIds.animalControl50X);
  });
  const double s = r.xScale(), cx = catSprite().x();
  // Chooses where on screen the cat should end so that the view stays inside the level. With scale
  // 1 and an anchor of 240, a cat at x 100 takes anchor 100, giving a camera x of 0, the level's
  // left edge. In a level ending at 2000, a cat at 1900 puts the right edge at the screen's right.
  // Elsewhere the cat is centred.
  if (cx * s < cameraAnchorX)
    cameraAnchorX = cx * s;
  else if (r.XMax * s - cx * s < cameraAnchorX)
    cameraAnchorX = W() - (r.XMax * s - cx * s);
  else
    cameraAnchorX = W() / 2;
  // Converts the screen's right edge to level units and adds the van's width and a margin, so the
  // van starts out of view. The minimum of 900 gives it a run-up even when the view is narrow.
  double vanX = cx + (W() - cameraAnchorX) / s + van->width() + 20;
  if (vanX < cx + 900) vanX = cx + 900;
  van->setX(vanX);
  app::newTimer(450, [this](const engine::TimerEvent&) {
    if (leaving) return;
    if (cat().impact) cat().impact->setVisible(false);
  });
  TweenParams cam;
  cam.time = 500;
  cam.x = -cx * s + cameraAnchorX;
  // The van's moves are queued when the camera arrives, so the drive is not missed off screen. If
  // nothing else has started the lose sequence by then, it starts here.
  cam.onComplete = [this, cx](engine::DisplayObject&) {
    if (!loseStarted) {
      loseStarted = true;
      loseSequence();
    }
    sound("driveby");
    if (van) {
      TweenParams in;
      in.time = 1000;
      in.x = cx + 120;
      in.onComplete = [this](engine::DisplayObject&) {
        if (!van) return;
        van->FScreetch->setVisible(true);
        van->BScreetch->setVisible(true);
        sound("carbreak");
      };
      app::newTransition(van, in);
    }
    if (van) {
      TweenParams stopAt;
      stopAt.time = 300;
      // The delay equals the drive-in time, so braking over the last 120 units takes over as the
      // drive ends. The body's tilt has the same delay and easing to match it.
      stopAt.delay = 1000;
      stopAt.easing = engine::easing::outExpo;
      stopAt.x = cx;
      app::newTransition(van, stopAt);
    }
    if (van) {
      // The body rocks forward as the van brakes, and the siren bar on its roof with it.
      auto tiltBody = [this](TweenParams p) {
        TweenParams bar = p;
        // The tween must carry a rotation, since it is read without a test here. Callers also make
        // sure that van is set.
        const auto at = levels::sirenOnRoof(*p.rotation);
        bar.x = at.x;
        bar.y = at.y;
        // The completion stays with the vehicle's tween alone; left on the copy as well, it would
        // run twice.
        bar.onComplete = nullptr;
        engine::transitionTo(van->Siren, bar);
        app::newTransition(van->Vehicle, std::move(p));
      };
      TweenParams tilt;
      tilt.time = 300;
      tilt.delay = 1000;
      tilt.easing = engine::easing::outExpo;
      tilt.rotation = -10;
      // Ends about 1300 ms after the camera's arrival: the screech marks go, the body levels out
      // in 100 ms, and then the wheels stop. Each step tests van again, as it may have been
      // dropped in the meantime.
      tilt.onComplete = [this, tiltBody](engine::DisplayObject&) {
        if (!van) return;
        van->FScreetch->setVisible(false);
        van->BScreetch->setVisible(false);
        TweenParams back;
        back.time = 100;
        back.rotation = 0;
        back.onComplete = [this](engine::DisplayObject&) {
          if (!van) return;
          van->FWheel->pause();
          van->BWheel->pause();
        };
        tiltBody(back);
      };
      tiltBody(tilt);
    }
  };
  app::newTransition(levelRecord, cam);
  return true;
}

}  // namespace game
