// The player's fingers on the level: double tap to pause, aim from the cat and fling it, pan
// with one finger and pinch with two; the trajectory preview and the animation lock.

#include <algorithm>
#include <cmath>

#include "engine/particles/Particles.hpp"
#include "game/FXLibrary.hpp"
#include "game/playGame.hpp"

namespace game {

using engine::TouchPhase;
using levels::ObjType;

namespace {
struct Vec {
  double x, y;
};

// The vector from the event's position to another recorded touch, and their midpoint.
std::optional<engine::TouchEvent> otherTouch(const std::map<int, engine::TouchEvent>& prev,
                                             const engine::TouchEvent& e) {
  // Takes the first entry whose id differs from the event's. The map is ordered by id, so with
  // several other fingers down the lowest id wins; with none the result is empty and callers skip
  // the pinch.
  for (const auto& [tid, ev] : prev)
    if (tid != e.id) return ev;
  return std::nullopt;
}
}  // namespace

// Keeps the scaled level covering the screen, provided it is at least as large as the screen. With
// XMax 1000, scale 0.5 and W() 480, an x of -100 puts the right edge at 400, so x becomes 480 -
// 500 = -20.
void PlayGame::clampRecord() {
  auto& r = *levelRecord;
  if (r.x() > 0)
    r.setX(0);
  else if (r.x() + r.XMax * r.xScale() < W())
    r.setX(W() - r.XMax * r.xScale());
  if (r.y() > 0)
    r.setY(0);
  else if (r.y() + r.YMax * r.yScale() < H())
    r.setY(H() - r.YMax * r.yScale());
}

void PlayGame::recordTouch(const engine::TouchEvent& e) {
  auto& r = *levelRecord;
  // Must run before the store below, which creates the entry: only a new id raises the count, so
  // numPreviousTouches stays equal to the map's size.
  if (!r.previousTouches.count(e.id)) ++r.numPreviousTouches;
  r.previousTouches[e.id] = e;
}

// Claims the touch for the aim. Until launchCat or a cancel clears readyToJump, that flag keeps
// further aims, pans and wheel zooms from starting.
void PlayGame::aimStart(engine::TouchEvent& e) {
  auto& c = cat();
  engine::Engine::get().input().setFocus(levelRecord.get(), e.id);
  id = e.id;
  c.arrow->setPosition(catSprite().x(), catSprite().y());
  c.arrow->setVisible(true);
  c.arrow->toFront();
  // Starting at 20 of 25 makes the first preview arrow appear on the fifth step at full strength;
  // later ones come every 25 steps.
  trajectoryTick = play::kPreviewStart;
  c.readyToJump = true;
  aimOffsetX = e.x - levelRecord->x();
  aimOffsetY = e.y - levelRecord->y();
}

// Compares finger and cat in screen units relative to the level's origin, so the pull needed does
// not change with the zoom.
void PlayGame::arrowUpdate(const engine::TouchEvent& e) {
  auto& r = *levelRecord;
  auto& arrow = *cat().arrow;
  const double fx = e.x - r.x(), fy = e.y - r.y();
  const double kx = catSprite().x() * r.xScale(), ky = catSprite().y() * r.yScale();
  const double d = std::ceil(std::hypot(fx - kx, fy - ky));
  const double a = std::ceil(engine::radToDeg(std::atan2(fy - ky, fx - kx))) + 90;
  // A pull of 10 gives 0.5 and one of 20 or more gives exactly 1.0. The release and the preview
  // both test the arrow's scale against 1, so this value also decides whether a fling counts.
  const double k = d < play::kFullStrength ? 0.05 * d : 1.0;
  arrow.setAlpha(k);
  arrow.setScale(k);
  // The arrow points away from the finger: a finger straight below the cat gives 90 + 90 - 180 =
  // 0, one straight to its left gives 180 + 90 - 180 = 90.
  arrow.setRotation(a - 180);
  aimOffsetX = fx;
  aimOffsetY = fy;
}

// Runs its steps in a fixed order for every phase of every finger. The tap test comes before the
// release step clears id, so letting go of an aim is never taken for a tap.
bool PlayGame::onLevelTouch(engine::TouchEvent& e) {
  if (leaving || !levelRecord) return true;
  auto& eng = engine::Engine::get();
  auto& st = statics();
  auto& r = *levelRecord;
  auto& c = cat();
  auto& spr = catSprite();
  const bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
  // 1.
  if (auto* b = catBody()) {
    const auto v = b->getLinearVelocity();
    st.vx = v.x;
    st.vy = v.y;
  }
  // Without a body the velocity read last is used. Speeds of 0.4 and 0.5 count as still, 0.6 and
  // 0.5 do not.
  const bool still = std::abs(st.vx) + std::abs(st.vy) < 1;
  // 2.
  int n = 1;
  // Fingers on the level including this one, which is not counted twice if already recorded: one
  // recorded plus a new one gives 2, and two recorded with one of them moving also gives 2.
  if (r.isFocus) n = 1 + r.numPreviousTouches - (r.previousTouches.count(e.id) ? 1 : 0);
  const bool onRestart = app::ptInsideOnScreen(*menu->restart, e.x, e.y);
  // 3. Double tap.
  if (!id && !levelOver && ends && !onRestart) {
    const double now = eng.now();
    // Times are those of the releases: after one at 1000 ms, another at 1200 toggles the pause and
    // one at 1250 does not. Only the later tap is checked for movement.
    if (now < lastTapTime + play::kDoubleTapMs && std::abs(e.x - e.xStart) < play::kTapMove &&
        std::abs(e.y - e.yStart) < play::kTapMove)
      togglePause();
    lastTapTime = now;
  }
  // 4. Aim start, pan or pinch start, or pan and pinch continuation.
  const auto b = spr.contentBounds();
  const double m = play::kAimMargin;
  // The touch's starting point is tested against the cat's on-screen box widened by 8 on each
  // side, so the target follows the zoom but the margin does not.
  if (!id && !inputFrozen && !levelOver && !c.readyToJump && still && e.phase == TouchPhase::Began &&
      b.xMin - m < e.xStart && e.xStart < b.xMax + m && b.yMin - m < e.yStart && e.yStart < b.yMax + m) {
    aimStart(e);
  } else if (!onRestart && !c.readyToJump && still && !inputFrozen && !levelOver &&
             e.phase == TouchPhase::Began && !c.arrow->isVisible()) {
    if (!r.isFocus) {
      r.isFocus = true;
      // The grip: the finger's offset from the level's origin. Subtracting it from later positions
      // keeps the same level point under the finger.
      panX0 = e.x - r.x();
      panY0 = e.y - r.y();
      r.previousTouches.clear();
      r.numPreviousTouches = 0;
      r.firstTouch = e;
    } else if (!pinchDistance && n >= 2) {
      if (auto o = otherTouch(r.previousTouches, e)) {
        const double len = std::hypot(o->x - e.x, o->y - e.y);
        // The length is the divisor of every later zoom ratio, so two fingers on one spot must not
        // start a pinch.
        if (len > 0) {
          pinchDistance = len;
          r.distance = len;
          xScaleOriginal = r.xScale();
          yScaleOriginal = r.yScale();
          // The same grip as for a pan, taken at the midpoint of the two fingers and at the
          // starting scale.
          panX0 = std::floor((o->x + e.x) / 2) - r.x();
          panY0 = std::floor((o->y + e.y) / 2) - r.y();
        }
      }
    }
    eng.input().setFocus(levelRecord.get(), e.id);
    recordTouch(e);
  } else if (r.isFocus) {
    if (e.phase == TouchPhase::Moved) {
      cameraAnchorY = spr.y() * r.yScale() + r.y();
      cameraAnchorX = spr.x() * r.xScale() + r.x();
      const bool panning = r.firstTouch && r.firstTouch->id == e.id;
      if (pinchDistance) {
        // With a third finger down the pinch holds still, since it would be unclear which pair to
        // measure.
        if (n == 2) {
          if (auto o = otherTouch(r.previousTouches, e)) {
            const double ratio = std::hypot(o->x - e.x, o->y - e.y) / *pinchDistance;
            const double s = xScaleOriginal * ratio;
            // The ratio is always against the start of the pinch, so errors do not build up:
            // fingers going from 100 to 150 apart take a scale of 0.5 to 0.75. Outside the limits
            // the whole step is dropped, movement included.
            if (ratio > 0 && zoomMin() <= s && s <= 1) {
              r.setScale(xScaleOriginal * ratio, yScaleOriginal * ratio);
              // Scaling the grip by the ratio keeps the pinched point between the fingers:
              // midpoint 240 and grip 300 at ratio 1.5 give x = 240 - 450 = -210.
              r.setPosition(std::floor((o->x + e.x) / 2) - panX0 * ratio,
                            std::floor((o->y + e.y) / 2) - panY0 * ratio);
              clampRecord();
            }
          }
        }
      } else if (panning) {
        r.setPosition(e.x - panX0, e.y - panY0);
        clampRecord();
      }
      if (panning) r.firstTouch = e;
      recordTouch(e);
    } else if (ends) {
      if (r.previousTouches.erase(e.id)) --r.numPreviousTouches;
      eng.input().setFocus(nullptr, e.id);
      // The finger left behind takes over as the panning one with a fresh grip; with the old grip
      // the level would jump at its next move.
      if (r.numPreviousTouches == 1) {
        pinchDistance.reset();
        r.distance = 0;
        const auto& left = r.previousTouches.begin()->second;
        r.firstTouch = left;
        panX0 = left.x - r.x();
        panY0 = left.y - r.y();
      } else if (r.numPreviousTouches <= 0) {
        for (const auto& [tid, ev] : r.previousTouches) eng.input().setFocus(nullptr, tid);
        r.isFocus = false;
        pinchDistance.reset();
        r.distance = 0;
        r.previousTouches.clear();
        r.numPreviousTouches = 0;
      }
    }
  }
  // 5. Release of the aiming touch: cancel or launch. A cancelled aiming touch ends the aim.
  if (ends && id && e.id == *id && c.readyToJump && c.arrow->isVisible()) {
    id.reset();
    auto& arrow = *c.arrow;
    // The arrow still has the size of the last update, as the release does not resize it. Below
    // full size, a pull under 20, the fling is called off.
    if (e.phase == TouchPhase::Cancelled || (arrow.xScale() < 1 && arrow.yScale() < 1)) {
      eng.input().setFocus(nullptr, e.id);
      arrow.setVisible(false);
      c.readyToJump = false;
    } else {
      arrow.setVisible(false);
      // Remembered separately because perch may change once the cat is off; both timers below work
      // on the perch it left.
      launchPerch = perch;
      // The event is only a reference here, so the delayed launch needs its own copy.
      const engine::TouchEvent release = e;
      app::newTimer(play::kLaunchDelayMs, [this, release](const engine::TimerEvent&) {
        if (leaving) return;
        engine::Engine::get().input().setFocus(nullptr, release.id);
        launchCat(release);
      });
      startAnimLock(play::kLaunchLockMs);
      // Counted from the release, so the perch that launchCat turns into a sensor at 50 ms is
      // solid again at 400 ms. A perch destroyed meanwhile is skipped.
      app::newTimer(play::kLaunchPerchMs, [this](const engine::TimerEvent&) {
        if (leaving) return;
        if (auto lp = launchPerch.lock()) {
          if (auto* body = engine::bodyOf(*lp)) body->setSensor(false);
          if (auto* rec = levels::placedOf(*lp)) rec->sensorBool = false;
        }
      });
    }
  }
  // 6. The arrow follows the aiming finger.
  if (c.arrow->isVisible() && id && e.id == *id) arrowUpdate(e);
  // 7.
  return true;
}

bool PlayGame::onLevelWheel(const engine::WheelEvent& e) {
  if (leaving || !levelRecord) return true;
  auto& r = *levelRecord;
  // Only when a pinch could begin: in play, the cat still, no aim, no finger on the level.
  bool still = true;
  if (auto* b = catBody()) {
    const auto v = b->getLinearVelocity();
    still = std::abs(v.x) + std::abs(v.y) < 1;
  }
  if (inputFrozen || levelOver || id || cat().readyToJump || r.isFocus || !still) return true;
  const double s = r.xScale();
  // Each notch multiplies the scale, so 0.5 becomes 0.55 after one notch in and returns to 0.5
  // after one out; 0.95 stops at 1.
  const double to = std::clamp(s * std::pow(play::kWheelZoomPerNotch, e.notches), zoomMin(), 1.0);
  if (to == s) return true;
  // The level point under the pointer stays under it.
  const double k = to / s;
  r.setScale(to, to);
  // With the pointer at 240, x at -60 and k at 1.1, the new x is 240 - 330 = -90.
  r.setPosition(e.x - (e.x - r.x()) * k, e.y - (e.y - r.y()) * k);
  // Must come before the anchors are read, as it may shift the level near a border and so move the
  // cat on screen.
  clampRecord();
  // The camera keeps the cat where the zoom leaves it, as after a pan.
  cameraAnchorX = catSprite().x() * to + r.x();
  cameraAnchorY = catSprite().y() * to + r.y();
  return true;
}

// Flings the cat away from the release point with a fixed impulse: the length of the pull plays no
// part, only its direction. Runs after the launch delay, so input may have been frozen since the
// release; then only the aim is ended.
void PlayGame::launchCat(const engine::TouchEvent& e) {
  if (!levelRecord) return;
  auto& r = *levelRecord;
  auto& c = cat();
  auto& spr = catSprite();
  const double ax = spr.x() * r.xScale() - (e.x - r.x());
  const double ay = spr.y() * r.yScale() - (e.y - r.y());
  // Finger exactly on the cat's centre: there is no direction to fling in, so the aim is simply
  // dropped.
  if (ax == 0 && ay == 0) {
    c.readyToJump = false;
    return;
  }
  const double theta = std::atan2(ay, ax);
  if (!inputFrozen) {
    // The cat may be flung while it is still carried onto its perch: it leaves from where that
    // carry ends, and the carry does not go on moving it in flight.
    auto snapping = std::move(snaps);
    // The member is emptied before the loop, so whatever a finishing tween does to snaps cannot
    // disturb the iteration.
    snaps.clear();
    for (auto h : snapping) engine::Engine::get().tweens().finish(h);
    // A cat flung while a platform lifts it leaves the platform behind.
    if (catRide) {
      catRide->cancel();
      catRide.reset();
    }
    c.animate = true;
    spr.prepare(jumpSequenceFor(engine::radToDeg(theta)));
    if (auto lp = launchPerch.lock()) {
      // As a sensor the perch still reports contacts but no longer blocks the cat on its way out.
      if (auto* body = engine::bodyOf(*lp)) body->setSensor(true);
      if (auto* rec = levels::placedOf(*lp)) rec->sensorBool = true;
    }
    // Read after the snaps are finished, so it is the height the cat really leaves from.
    c.jumpHeight = spr.y();
    ++jumpCount;
    spr.play();
    // A finger 30 left of and 40 below the cat gives cosine 0.6 and sine -0.8, hence an impulse of
    // 0.18 to the right and 0.32 upwards.
    if (auto* body = catBody())
      body->applyLinearImpulse(0.3 * std::cos(theta), 0.4 * std::sin(theta), spr.x(),
                               spr.y() + catImpulseOffset(c.name));
    if (variant.particles) {
      auto& P = engine::particles();
      P.stop("Cat");
      FXLibrary.AttachCatJump("Cat");
      if (c.emitter) c.emitter->setPosition(spr.x(), spr.y());
      P.start("Cat");
    }
  }
  // Cleared even when input was frozen, or no new aim or pan could ever begin.
  c.readyToJump = false;
}

void PlayGame::startAnimLock(double ms) {
  // An earlier lock must not end the new one: with 500 ms locks started at 0 and 300, animate
  // stays set until 800.
  if (animLock) animLock->cancel();
  cat().animate = true;
  animLock = pausableTimers().newTimer(ms, guard([this] {
                                         if (!levelRecord) return;
                                         cat().animate = false;
                                         animLock.reset();
                                       }));
}

// Sends out a ghost arrow that flies with the cat's launch impulse while the aim is at full
// strength. The exact comparison with 1 works because arrowUpdate assigns 1.0 itself.
void PlayGame::trajectoryPreviewStep() {
  auto& c = cat();
  auto& arrow = *c.arrow;
  if (!(arrow.isVisible() && arrow.xScale() == 1 && arrow.yScale() == 1)) return;
  if (++trajectoryTick < play::kPreviewPeriod) return;
  trajectoryTick = 0;
  auto& r = *levelRecord;
  auto& spr = catSprite();
  auto dyn = engine::display().newImage(r.mg.get(), "Sprites/DynArrow.png", 25, 27);
  dyn->name = "Arrow";
  dyn->setPosition(spr.x(), spr.y());
  dyn->setAlpha(0);
  dyn->toFront();
  // The same direction as in launchCat, with the finger's offset from the level taken from the
  // last aim update.
  const double theta = std::atan2(spr.y() * r.yScale() - aimOffsetY, spr.x() * r.xScale() - aimOffsetX);
  const double rot = engine::radToDeg(theta) + 90;
  dyn->setRotation(rot);
  // The cat's box, held upright in level axes whatever the image's turn.
  const auto back = engine::Affine::rotateDeg(-rot);
  // The body turns with the image, so the corners are turned back by the same angle first and the
  // two rotations cancel out.
  std::vector<engine::Point> pts;
  for (auto p :
       {engine::Point{-18, -10}, engine::Point{18, -10}, engine::Point{18, 15}, engine::Point{-18, 15}})
    pts.push_back(back.apply(p));
  auto fix = engine::FixtureDef::polygon(pts).withDensity(0.5).withFriction(1).withBounce(0).sensor();
  engine::BodyOptions opts;
  opts.angularDamping = 5;
  if (auto* body = physics().addBody(*dyn, engine::BodyType::Dynamic, {fix}, opts))
    body->applyLinearImpulse(0.3 * std::cos(theta), 0.4 * std::sin(theta), dyn->x(), dyn->y() + 2.5);
  engine::TweenParams p;
  p.time = 500;
  p.alpha = 0.7;
  app::newTransition(dyn, p);
  // A plain pointer, since a shared one held by the arrow's own listener would keep the arrow
  // alive for good.
  engine::DisplayObject* raw = dyn.get();
  dyn->onCollision = [this, raw](const engine::CollisionEvent& e) {
    return onTrajectoryArrowCollision(*raw, e);
  };
}

// Decides what ends a ghost arrow's flight. Dynamic bodies, the cat's current perch and the types
// listed below let it pass; anything else removes it.
bool PlayGame::onTrajectoryArrowCollision(engine::DisplayObject& arrow, const engine::CollisionEvent& e) {
  // One arrow can touch several things, so a contact may still arrive after an earlier one removed
  // it.
  if (arrow.isRemoved() || !e.other) return true;
  auto* other = e.other;
  auto* body = engine::bodyOf(*other);
  if (body && body->type() == engine::BodyType::Dynamic) return true;
  if (auto p = perch.lock(); p && p.get() == other) return true;
  if (auto t = levels::typeOf(*other)) {
    switch (*t) {
      case ObjType::ElecArcLeftRight:
      case ObjType::ElecArcUpDown: {
        auto* s = dynamic_cast<engine::Sprite*>(other);
        // An arc stops the arrow only while it plays the sequence named after its type; in any
        // other sequence the arrow passes.
        if (s && s->sequence() != levels::toString(*t)) return true;
        break;
      }
      case ObjType::CatCoin:
      case ObjType::Birds:
      case ObjType::Fence:
      case ObjType::Fence2:
      case ObjType::DumpsterLid:
      case ObjType::VentOut:
      case ObjType::Bush1:
      case ObjType::Bush2:
      case ObjType::Bush3:
      case ObjType::Bush4:
      case ObjType::Window:
      case ObjType::Window4:
      case ObjType::Window5:
      case ObjType::Window8:
      case ObjType::Fog1:
      case ObjType::Fog2:
      case ObjType::Fog3: return true;
      default: break;
    }
  } else if (other->name == "Arrow") {
    return true;
  }
  arrow.removeSelf();
  return true;
}

}  // namespace game
